#pragma once
// ActiveList<T>: the components of a kind that are active in a world, in the order they became
// active. Adding and removing take constant time (each item keeps its slot), so a level of
// thousands of renderers or animators comes and goes without a quadratic walk; removal leaves a
// hole that the next read closes, keeping the order.

#include <cstddef>
#include <vector>

#include "engine/core/object.h"

namespace engine {

template <class T>
class ActiveList {
public:
    /// `slot` is a field of the item, -1 while the item is not listed.
    void Add(T& item, int& slot) {
        if (slot >= 0) return;
        slot = static_cast<int>(items_.size());
        items_.push_back(&item);
        entries_.push_back({item.Handle(), &slot});
    }
    void Remove(int& slot) {
        if (slot < 0 || slot >= static_cast<int>(items_.size())) return;
        items_[slot] = nullptr;
        entries_[slot].slot = nullptr;
        slot = -1;
        ++holes_;
    }
    /// The listed items in order, without holes.
    const std::vector<T*>& Items() {
        if (holes_ > 0) Compact();
        return items_;
    }
    size_t Count() const { return items_.size() - holes_; }

private:
    struct Entry {
        ObjectHandle handle;
        int* slot;
    };
    void Compact() {
        size_t kept = 0;
        for (size_t i = 0; i < items_.size(); ++i) {
            // An item destroyed without being removed is dropped without touching its memory.
            if (!items_[i] || !Object::IsLive(entries_[i].handle)) continue;
            *entries_[i].slot = static_cast<int>(kept);
            items_[kept] = items_[i];
            entries_[kept] = entries_[i];
            ++kept;
        }
        items_.resize(kept);
        entries_.resize(kept);
        holes_ = 0;
    }

    std::vector<T*> items_;
    std::vector<Entry> entries_;
    size_t holes_ = 0;
};

}  // namespace engine
