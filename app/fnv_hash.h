#pragma once
// 64-bit FNV-1a: a small, stable hash for replay files (content identity, state digests). It
// only has to tell states and files apart, not resist anyone.

#include <cstdint>
#include <cstring>
#include <string_view>

namespace sniper::app {

class Fnv1a {
public:
    void Add(std::string_view bytes) {
        for (const char c : bytes) {
            hash_ ^= static_cast<uint8_t>(c);
            hash_ *= kPrime;
        }
    }
    void Add(uint64_t value) {
        for (int i = 0; i < 8; ++i) {
            hash_ ^= (value >> (8 * i)) & 0xff;
            hash_ *= kPrime;
        }
    }
    void Add(int64_t value) { Add(static_cast<uint64_t>(value)); }
    void Add(int value) { Add(static_cast<uint64_t>(static_cast<int64_t>(value))); }
    void Add(float value) {
        uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        Add(static_cast<uint64_t>(bits));
    }
    uint64_t Value() const { return hash_; }

private:
    static constexpr uint64_t kPrime = 1099511628211ull;
    uint64_t hash_ = 14695981039346656037ull;
};

}  // namespace sniper::app
