#pragma once
// Scene: owns the root objects of the running world and drives their lifecycle: activation,
// deactivation, deferred destruction, and the ordered behaviour lists the frame loop walks.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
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
    enum class Message { PhysicsStep, Frame, AfterFrame, AfterRender };
    /// Sends a per-frame message to every active, enabled behaviour in scene order. Objects
    /// created during the pass receive it from the next pass on.
    void Broadcast(Message message);
    /// Behaviours of the scene in scene order (rebuilt after structural changes).
    const std::vector<Behaviour*>& AllBehaviours();
    int ObjectCount() const;

    // ---- used by SceneObject and Behaviour ----
    void OnActiveChanged(SceneObject& object);
    void OnBehaviourEnabledChanged(Behaviour& behaviour);
    void OnComponentAdded(Component& component);
    void MarkStructureChanged() { structureDirty_ = true; }
    void AdoptRoot(std::unique_ptr<SceneObject> root);
    std::unique_ptr<SceneObject> ReleaseRoot(SceneObject& root);
    void ActivateTree(SceneObject& root);
    void ActivateTrees(const std::vector<SceneObject*>& roots);
    void DeactivateTree(SceneObject& root);

private:
    void Activate(Behaviour& behaviour);
    void QueueFirstFrame(Behaviour& behaviour);
    void RebuildLists();
    void Bury(std::unique_ptr<SceneObject> object);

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
    bool structureDirty_ = true;
    bool listsDirty_[4] = {true, true, true, true};
    std::vector<Behaviour*> allBehaviours_;
    std::vector<Behaviour*> lists_[4];
    int broadcasting_ = 0;

    friend class SceneObject;
};

/// Destroy helpers that find the object's own scene.
void Destroy(SceneObject& object, float delaySeconds = 0);
void Destroy(Component& component, float delaySeconds = 0);
void DestroyNow(SceneObject& object);
void DestroyNow(Component& component);

}  // namespace engine
