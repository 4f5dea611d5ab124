// Scene order without walking the scene. Every object in a scene has a key, and keys grow in
// scene order (depth-first, children in order); a behaviour sorts by its object's key, then by
// its index among the object's components. A tree that comes in or moves takes keys from the gap between its
// neighbours, and the per-message lists take its behaviours in by one merge before the next
// pass. Only when a gap runs out is the whole scene numbered again.

#include <algorithm>
#include <limits>

#include "engine/core/scene.h"
#include "engine/log/check.h"

namespace engine {

namespace {

// Steps between the keys of objects placed one after another. A tree placed at the end of the
// scene takes wide steps, which leaves room for children added later; a tree placed between two
// objects takes narrow ones, so one place in the middle takes tens of thousands of trees before
// its gap runs out. Renumbering spreads the scene over half the key range.
constexpr uint64_t kStepAtEnd = uint64_t{1} << 32;
constexpr uint64_t kStepBetween = uint64_t{1} << 16;

SceneObject& LastInTree(SceneObject& object) {
    SceneObject* last = &object;
    while (!last->Children().empty())
        last = last->Children().back().get();
    return *last;
}

}  // namespace

void Scene::CollectTree(SceneObject& top, std::vector<SceneObject*>& out) {
    out.push_back(&top);
    for (const auto& child : top.children_)
        CollectTree(*child, out);
}

Scene::ListKey Scene::KeyOf(const Behaviour& behaviour) {
    const auto& components = behaviour.Owner().components_;
    uint32_t index = 0;
    while (components[index].get() != &behaviour)
        ++index;
    return {behaviour.Owner().orderKey_, index};
}

void Scene::PlaceTree(SceneObject& top, size_t index) {
    const auto& siblings = *top.Siblings();
    ENGINE_CHECK(index < siblings.size() && siblings[index].get() == &top, "a tree is placed where it is");
    uint64_t before = 0;
    if (index > 0) {
        before = LastInTree(*siblings[index - 1]).orderKey_;
    } else if (top.parent_) {
        before = top.parent_->orderKey_;
    }
    uint64_t after = std::numeric_limits<uint64_t>::max();
    if (index + 1 < siblings.size()) {
        after = siblings[index + 1]->orderKey_;
    } else {
        for (SceneObject* up = top.parent_; up; up = up->parent_) {
            const auto& upSiblings = *up->Siblings();
            size_t at = up->SiblingPosition();
            if (at + 1 < upSiblings.size()) {
                after = upSiblings[at + 1]->orderKey_;
                break;
            }
        }
    }
    ENGINE_CHECK(before < after, "scene order keys out of order");

    std::vector<SceneObject*>& tree = treeScratch_;
    tree.clear();
    CollectTree(top, tree);
    uint64_t widest = after == std::numeric_limits<uint64_t>::max() ? kStepAtEnd : kStepBetween;
    uint64_t step = std::min(widest, (after - before) / (tree.size() + 1));
    if (step == 0) {
        Renumber();
    } else {
        for (size_t i = 0; i < tree.size(); ++i)
            tree[i]->orderKey_ = before + step * (i + 1);
    }
    for (SceneObject* object : tree) {
        for (const auto& component : object->components_) {
            if (Behaviour* behaviour = AsBehaviour(*component)) QueueForLists(*behaviour);
        }
    }
}

void Scene::Renumber() {
    std::vector<SceneObject*> order;
    for (const auto& root : roots_)
        CollectTree(*root, order);
    const uint64_t spacing = (uint64_t{1} << 63) / (order.size() + 1);
    for (size_t i = 0; i < order.size(); ++i)
        order[i]->orderKey_ = spacing * (i + 1);
    // Order is kept, so the lists stay sorted; only the keys they hold change. A behaviour that
    // moved keeps its old entry until the queue is taken in, which unlists it first.
    for (BehaviourList& list : lists_) {
        for (size_t i = 0; i < list.items.size(); ++i) {
            if (list.items[i]) list.keys[i] = KeyOf(*list.items[i]);
        }
    }
}

void Scene::QueueForLists(Behaviour& behaviour) {
    if (behaviour.queuedForLists_) return;
    behaviour.queuedForLists_ = true;
    listQueue_.push_back({&behaviour, behaviour.Handle()});
}

void Scene::Unlist(Behaviour& behaviour) {
    for (int m = 0; m < kFrameMessageCount; ++m)
        Unlist(behaviour, m);
}

void Scene::Unlist(Behaviour& behaviour, int message) {
    if (behaviour.listPlaces_ < 0) return;
    ListPlaces& places = listPlaces_[static_cast<size_t>(behaviour.listPlaces_)];
    int& slot = places.slots[message];
    if (slot < 0) return;
    BehaviourList& list = lists_[message];
    ENGINE_CHECK(list.items[static_cast<size_t>(slot)] == &behaviour,
                 "a behaviour's place in a list is out of date");
    list.items[static_cast<size_t>(slot)] = nullptr;
    ++list.holes;
    slot = -1;
    if (std::all_of(std::begin(places.slots), std::end(places.slots), [](int s) { return s < 0; })) {
        freeListPlaces_.push_back(behaviour.listPlaces_);
        behaviour.listPlaces_ = -1;
    }
}

void Scene::SetSlot(Behaviour& behaviour, int message, size_t slot) {
    if (behaviour.listPlaces_ < 0) {
        if (freeListPlaces_.empty()) {
            behaviour.listPlaces_ = static_cast<int>(listPlaces_.size());
            listPlaces_.emplace_back();
        } else {
            behaviour.listPlaces_ = freeListPlaces_.back();
            freeListPlaces_.pop_back();
        }
        ListPlaces& fresh = listPlaces_[static_cast<size_t>(behaviour.listPlaces_)];
        std::fill(std::begin(fresh.slots), std::end(fresh.slots), -1);
    }
    listPlaces_[static_cast<size_t>(behaviour.listPlaces_)].slots[message] = static_cast<int>(slot);
}

void Scene::RefreshLists() {
    if (!listQueue_.empty()) {
        auto& sorted = sortScratch_;
        sorted.clear();
        for (const Queued& queued : listQueue_) {
            if (!Object::IsLive(queued.handle)) continue;
            Behaviour& behaviour = *queued.behaviour;
            behaviour.queuedForLists_ = false;
            Unlist(behaviour);  // one that moved leaves its old place
            sorted.emplace_back(KeyOf(behaviour), &behaviour);
        }
        listQueue_.clear();
        std::sort(sorted.begin(), sorted.end());
        for (int m = 0; m < kFrameMessageCount; ++m)
            Insert(lists_[m], m, sorted);
    }
    for (int m = 0; m < kFrameMessageCount; ++m) {
        BehaviourList& list = lists_[m];
        if (list.holes > 0 && list.holes * 4 >= list.items.size()) Compact(list, m);
    }
}

void Scene::Insert(BehaviourList& list, int message,
                   const std::vector<std::pair<ListKey, Behaviour*>>& sorted) {
    auto wanted = [message](Behaviour* behaviour) { return !behaviour->Skips(message); };
    auto first =
        std::find_if(sorted.begin(), sorted.end(), [&](const auto& entry) { return wanted(entry.second); });
    if (first == sorted.end()) return;
    while (!list.items.empty() && !list.items.back()) {
        list.items.pop_back();
        list.keys.pop_back();
        --list.holes;
    }
    auto append = [&](const ListKey& key, Behaviour* behaviour) {
        SetSlot(*behaviour, message, list.items.size());
        list.items.push_back(behaviour);
        list.keys.push_back(key);
    };
    if (list.items.empty() || list.keys.back() < first->first) {
        // Everything new comes after the listed ones: the common case of objects made as roots.
        for (auto it = first; it != sorted.end(); ++it) {
            if (wanted(it->second)) append(it->first, it->second);
        }
        return;
    }
    BehaviourList merged;
    merged.items.swap(mergeItems_);
    merged.keys.swap(mergeKeys_);
    merged.items.clear();
    merged.keys.clear();
    std::swap(list, merged);  // `list` is now the empty target, `merged` the old contents
    size_t i = 0;
    auto it = first;
    while (i < merged.items.size() || it != sorted.end()) {
        if (i < merged.items.size() && !merged.items[i]) {
            ++i;
        } else if (it != sorted.end() && !wanted(it->second)) {
            ++it;
        } else if (it == sorted.end() || (i < merged.items.size() && merged.keys[i] < it->first)) {
            append(merged.keys[i], merged.items[i]);
            ++i;
        } else {
            append(it->first, it->second);
            ++it;
        }
    }
    mergeItems_.swap(merged.items);
    mergeKeys_.swap(merged.keys);
}

void Scene::Compact(BehaviourList& list, int message) {
    size_t kept = 0;
    for (size_t i = 0; i < list.items.size(); ++i) {
        Behaviour* behaviour = list.items[i];
        if (!behaviour) continue;
        SetSlot(*behaviour, message, kept);
        list.items[kept] = behaviour;
        list.keys[kept] = list.keys[i];
        ++kept;
    }
    list.items.resize(kept);
    list.keys.resize(kept);
    list.holes = 0;
}

}  // namespace engine
