#pragma once
// Event<Args...>: a multicast callback list. Handlers may add or remove themselves (or others)
// while the event is being raised: a handler removed during a raise is not called afterwards,
// one added during a raise is called from the next raise on. A handler whose owning runtime
// object has been destroyed is skipped and dropped, so a forgotten Remove cannot call into a
// dead component.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <utility>

#include "engine/core/object.h"

namespace engine {

namespace detail {
struct EventStateBase {
    virtual ~EventStateBase() = default;
    virtual void RemoveId(uint64_t id) = 0;
};
}  // namespace detail

/// Removes its handler when it is destroyed (or reset). Safe if the event died first.
class Subscription {
public:
    Subscription() = default;
    Subscription(std::weak_ptr<detail::EventStateBase> state, uint64_t id)
        : state_(std::move(state)), id_(id) {}
    Subscription(Subscription&& other) noexcept { *this = std::move(other); }
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            state_ = std::move(other.state_);
            id_ = std::exchange(other.id_, 0);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    void Reset() {
        if (auto state = state_.lock()) state->RemoveId(id_);
        state_.reset();
        id_ = 0;
    }

private:
    std::weak_ptr<detail::EventStateBase> state_;
    uint64_t id_ = 0;
};

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() : state_(std::make_shared<State>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    /// Adds a handler owned by `owner` (any address: used by Remove(owner)).
    void Add(const void* owner, Handler handler) { state_->Push(owner, ObjectHandle{}, std::move(handler)); }
    /// Adds a handler owned by a runtime object; it is skipped once that object is destroyed.
    void Add(const Object& owner, Handler handler) {
        state_->Push(&owner, owner.Handle(), std::move(handler));
    }
    /// Removes every handler of `owner`.
    void Remove(const void* owner) { state_->RemoveOwner(owner); }
    void Remove(const Object& owner) { state_->RemoveOwner(&owner); }
    /// Adds a handler that lives as long as the returned subscription.
    [[nodiscard]] Subscription Subscribe(Handler handler) {
        uint64_t id = state_->Push(nullptr, ObjectHandle{}, std::move(handler));
        return Subscription(state_, id);
    }

    template <class... A>
    void Raise(A&&... args) {
        State& state = *state_;
        auto keepAlive = state_;  // a handler may destroy the event's owner
        ++state.raising;
        const size_t count = state.entries.size();
        for (size_t i = 0; i < count; ++i) {
            Entry& entry = state.entries[i];  // deque: references survive push_back
            if (entry.removed) continue;
            if (entry.ownerHandle.generation != 0 && !Object::IsLive(entry.ownerHandle)) {
                entry.removed = true;
                state.dirty = true;
                continue;
            }
            entry.handler(args...);
        }
        --state.raising;
        state.Compact();
    }

    bool HasHandlers() const { return state_->LiveCount() > 0; }
    int HandlerCount() const { return state_->LiveCount(); }
    void Clear() { state_->RemoveAll(); }

private:
    struct Entry {
        uint64_t id;
        const void* owner;
        ObjectHandle ownerHandle;
        Handler handler;
        bool removed = false;
    };
    struct State : detail::EventStateBase {
        std::deque<Entry> entries;
        uint64_t nextId = 1;
        int raising = 0;
        bool dirty = false;

        uint64_t Push(const void* owner, ObjectHandle handle, Handler handler) {
            uint64_t id = nextId++;
            entries.push_back(Entry{id, owner, handle, std::move(handler)});
            return id;
        }
        void RemoveIf(const auto& match) {
            for (auto& entry : entries) {
                if (!entry.removed && match(entry)) {
                    entry.removed = true;
                    dirty = true;
                }
            }
            Compact();
        }
        void RemoveId(uint64_t id) override {
            RemoveIf([id](const Entry& e) { return e.id == id; });
        }
        void RemoveOwner(const void* owner) {
            RemoveIf([owner](const Entry& e) { return e.owner == owner; });
        }
        void RemoveAll() {
            RemoveIf([](const Entry&) { return true; });
        }
        void Compact() {
            if (raising > 0 || !dirty) return;
            std::erase_if(entries, [](const Entry& e) { return e.removed; });
            dirty = false;
        }
        int LiveCount() const {
            int n = 0;
            for (const auto& entry : entries) {
                if (!entry.removed &&
                    (entry.ownerHandle.generation == 0 || Object::IsLive(entry.ownerHandle))) {
                    ++n;
                }
            }
            return n;
        }
    };

    std::shared_ptr<State> state_;
};

}  // namespace engine
