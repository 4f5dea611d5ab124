#pragma once
// Scene: owns the root objects of the running world and drives their lifecycle: activation,
// deactivation, deferred destruction, and the ordered behaviour lists the frame loop walks.

#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

namespace engine {

class World;

class Scene {
public:
    explicit Scene(World* world = nullptr);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    World* GetWorld() const { return world_; }

    /// A new empty active object (a root when `parent` is null).
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    /// Puts a detached tree into the scene (under `parent`, or as a root) and starts its
    /// lifecycle: OnCreate/OnActivate run now for its active objects, in scene order.
    SceneObject& Attach(std::unique_ptr<SceneObject> root, SceneObject* parent = nullptr,
                        bool keepWorldPose = false);
    /// Puts several detached trees in as roots, in order, and starts their lifecycle together:
    /// every object reads as active before the first OnCreate, so a file's objects find each other.
    void AttachRoots(std::vector<std::unique_ptr<SceneObject>> roots);
    const std::vector<std::unique_ptr<SceneObject>>& Roots() const { return roots_; }

    /// First component of T in scene order (base classes match) on an active object.
    template <class T>
    T* FindFirst(bool includeInactive = false) const {
        for (const auto& root : roots_) {
            if (T* found = root->GetInChildren<T>(includeInactive)) return found;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindAll(bool includeInactive = false) const {
        std::vector<T*> found;
        for (const auto& root : roots_)
            root->CollectInChildren<T>(found, includeInactive);
        return found;
    }
    /// First active object with this name in scene order, or null.
    SceneObject* FindObject(std::string_view name, bool includeInactive = false) const;
    /// Object by a "Root/child/grandchild" path from a root, or null.
    SceneObject* Find(std::string_view path) const;
    /// Visits every object in scene order (depth-first, children in order).
    void ForEachObject(const std::function<void(SceneObject&)>& visit, bool includeInactive = true) const;

    /// Destroys at the end of the frame (or after `delaySeconds` of game time).
    void Destroy(SceneObject& object, float delaySeconds = 0);
    void Destroy(Component& component, float delaySeconds = 0);
    /// Destroys now: messages run and Refs turn null at once; memory is kept to the frame's end.
    void DestroyNow(SceneObject& object);
    void DestroyNow(Component& component);
    /// Destroys every object now (scene unload).
    void Clear();

    // ---- used by the frame loop ----
    /// Runs the pending destructions that are due at `gameTime`; frees the destroyed objects.
    void ProcessDestroyQueue(double gameTime);
    /// Runs OnFirstFrame for behaviours that became active and enabled and have not had it.
    void RunPendingFirstFrames();
    using Message = FrameMessage;
    /// Sends a per-frame message to every active, enabled behaviour in scene order, the order as
    /// it stood when the pass began: a behaviour that comes in during the pass gets the message
    /// from the next pass on, one that moves keeps its old place for this pass, and a destroyed
    /// one is not called afterwards.
    void Broadcast(Message message);
    int ObjectCount() const;

    // ---- used by SceneObject and Behaviour ----
    void OnActiveChanged(SceneObject& object);
    void OnBehaviourEnabledChanged(Behaviour& behaviour);
    void OnComponentAdded(Component& component);
    void ActivateTree(SceneObject& root);
    void ActivateTrees(const std::vector<SceneObject*>& roots);
    void DeactivateTree(SceneObject& root);

private:
    void Activate(Behaviour& behaviour);
    void QueueFirstFrame(Behaviour& behaviour);
    void Bury(std::unique_ptr<SceneObject> object);

    // ---- scene order (scene_order.cpp) ----
    // Every object in the scene has a key; keys grow in scene order. A tree that comes in or
    // moves gets keys between its neighbours, and its behaviours are queued for the lists.
    void PlaceTree(SceneObject& top, size_t index);
    static void CollectTree(SceneObject& top, std::vector<SceneObject*>& out);
    void Renumber();
    void QueueForLists(Behaviour& behaviour);
    void Unlist(Behaviour& behaviour);
    void Unlist(Behaviour& behaviour, int message);
    // Puts the queued behaviours into the lists in order; run between passes only.
    void RefreshLists();

    struct ListKey {
        uint64_t object = 0;
        uint32_t component = 0;
        auto operator<=>(const ListKey&) const = default;
    };
    static ListKey KeyOf(const Behaviour& behaviour);
    // The behaviours that may want one message, in scene order; null where one left.
    struct BehaviourList {
        std::vector<Behaviour*> items;
        std::vector<ListKey> keys;
        size_t holes = 0;
    };
    void Insert(BehaviourList& list, int message, const std::vector<std::pair<ListKey, Behaviour*>>& sorted);
    void Compact(BehaviourList& list, int message);
    void SetSlot(Behaviour& behaviour, int message, size_t slot);

    World* world_;
    std::vector<std::unique_ptr<SceneObject>> roots_;

    struct PendingDestroy {
        Ref<Object> target;
        double dueAt;
    };
    std::vector<PendingDestroy> destroyQueue_;
    std::vector<std::unique_ptr<SceneObject>> buriedObjects_;
    std::vector<std::unique_ptr<Component>> buriedComponents_;

    std::vector<Ref<Behaviour>> pendingFirstFrame_;
    struct Queued {
        Behaviour* behaviour;
        ObjectHandle handle;  // a behaviour destroyed while queued is never touched
    };
    std::vector<Queued> listQueue_;
    BehaviourList lists_[kFrameMessageCount];
    // Where each listed behaviour stands in each list (-1: not there), kept here rather than in
    // every behaviour.
    struct ListPlaces {
        int slots[kFrameMessageCount];
    };
    std::vector<ListPlaces> listPlaces_;
    std::vector<int> freeListPlaces_;
    std::vector<std::pair<ListKey, Behaviour*>> sortScratch_;
    std::vector<Behaviour*> mergeItems_;
    std::vector<ListKey> mergeKeys_;
    std::vector<SceneObject*> treeScratch_;
    int broadcasting_ = 0;

    friend class SceneObject;
};

/// Destroy helpers that find the object's own scene.
void Destroy(SceneObject& object, float delaySeconds = 0);
void Destroy(Component& component, float delaySeconds = 0);
void DestroyNow(SceneObject& object);
void DestroyNow(Component& component);

}  // namespace engine
