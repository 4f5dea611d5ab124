/*
 * Keeps a tree of objects and sends its behaviours their lifecycle and frame messages. Trees come
 * in through Attach or AttachRoots, get a place in scene order, and are then activated; activation
 * runs OnCreate and OnActivate and queues the behaviour for OnFirstFrame, which must have run
 * before Broadcast reaches it. Messages can add, disable or destroy objects, so the code sets
 * flags before calling out, walks copies of lists, and checks the state again after a call.
 * Destroyed objects and components leave the tree at once but stay in memory until
 * ProcessDestroyQueue or Clear frees them.
 */
#include "engine/core/scene.h"

#include <algorithm>
#include <limits>

#include "engine/log/check.h"
#include "engine/loop/world.h"

namespace engine {

namespace {

// Returns a copy, so a message that adds or removes components cannot upset the caller's loop. A
// behaviour destroyed meanwhile is still in the copy, which is why the callers test IsAlive before
// they use each one.
std::vector<Behaviour*> BehavioursOf(const SceneObject& object) {
    std::vector<Behaviour*> behaviours;
    for (const auto& component : object.Components()) {
        if (Behaviour* behaviour = AsBehaviour(*component)) behaviours.push_back(behaviour);
    }
    return behaviours;
}

}  // namespace

Scene::Scene(World* world) : world_(world) {}

Scene::~Scene() {
    Clear();
}

SceneObject& Scene::CreateObject(std::string name, SceneObject* parent) {
    return Attach(SceneObject::Create(std::move(name)), parent);
}

// The world pose is read before the parent is set, since afterwards it would be computed through
// the new parent. The tree is linked and placed first and activated last, so its messages already
// see it in its final position.
SceneObject& Scene::Attach(std::unique_ptr<SceneObject> root, SceneObject* parent, bool keepWorldPose) {
    ENGINE_CHECK(root && !root->scene_ && !root->parent_, "only a detached root can be attached");
    ENGINE_CHECK(!parent || parent->scene_ == this, "the parent must be in this scene");
    SceneObject& ref = *root;
    Vec3 position = ref.transform_->Position();
    Quat rotation = ref.transform_->Rotation();
    ref.SetSceneRecursive(this);
    if (parent) {
        ref.parent_ = parent;
        parent->children_.push_back(std::move(root));
    } else {
        roots_.push_back(std::move(root));
    }
    // The tree was just appended, so its index is the last one among its siblings.
    PlaceTree(ref, ref.Siblings()->size() - 1);
    ref.transform_->ForceWorldDirty();
    if (keepWorldPose && parent) ref.transform_->SetPose(position, rotation);
    // Under an inactive parent nothing starts now; the tree is activated when the parent is.
    if (ref.activeSelf_ && (!parent || parent->activeInScene_)) ActivateTree(ref);
    return ref;
}

void Scene::AttachRoots(std::vector<std::unique_ptr<SceneObject>> roots) {
    std::vector<SceneObject*> attached;
    for (auto& root : roots) {
        ENGINE_CHECK(root && !root->scene_ && !root->parent_, "only detached roots can be attached");
        root->SetSceneRecursive(this);
        root->transform_->ForceWorldDirty();
        // The plain pointer is taken before the move. It stays good while roots_ grows, because
        // the vector moves only the owning pointers and not the objects.
        attached.push_back(root.get());
        roots_.push_back(std::move(root));
        PlaceTree(*attached.back(), roots_.size() - 1);
    }
    ActivateTrees(attached);
}

// Walks depth-first and tests an object before its children. Unless inactive objects are asked
// for, an inactive one hides its whole subtree, and the first match ends the walk.
SceneObject* Scene::FindObject(std::string_view name, bool includeInactive) const {
    SceneObject* found = nullptr;
    auto visit = [&](auto& self, SceneObject& object) -> bool {
        if (!includeInactive && !object.activeInScene_) return false;
        if (object.name_ == name) {
            found = &object;
            return true;
        }
        for (const auto& child : object.children_) {
            if (self(self, *child)) return true;
        }
        return false;
    };
    for (const auto& root : roots_) {
        if (visit(visit, *root)) break;
    }
    return found;
}

// Splits off the root's name and leaves the rest to SceneObject::Find: "A/B/C" looks for "B/C"
// below a root named "A". Roots may share a name, so a root without the rest of the path does not
// end the search. Inactive objects are found too.
SceneObject* Scene::Find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    for (const auto& root : roots_) {
        if (root->name_ != rootName) continue;
        if (slash == std::string_view::npos) return root.get();
        if (SceneObject* found = root->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

void Scene::ForEachObject(const std::function<void(SceneObject&)>& visit, bool includeInactive) const {
    auto walk = [&](auto& self, SceneObject& object) -> void {
        if (!includeInactive && !object.activeInScene_) return;
        visit(object);
        for (const auto& child : object.children_)
            self(self, *child);
    };
    for (const auto& root : roots_)
        walk(walk, *root);
}

// Counts inactive objects as well, since ForEachObject includes them by default.
int Scene::ObjectCount() const {
    int count = 0;
    ForEachObject([&](SceneObject&) { ++count; });
    return count;
}

// ---- lifecycle -------------------------------------------------------------------------------

void Scene::QueueFirstFrame(Behaviour& behaviour) {
    // The done flag limits OnFirstFrame to once in a behaviour's life. The pending flag prevents a
    // second entry when a behaviour is disabled and enabled again before the queue runs.
    if (behaviour.firstFrameDone_ || behaviour.firstFramePending_) return;
    behaviour.firstFramePending_ = true;
    pendingFirstFrame_.emplace_back(&behaviour);
}

void Scene::Activate(Behaviour& behaviour) {
    // Set before the message, so a behaviour that disables itself in OnActivate counts as
    // activated and gets its OnDeactivate.
    behaviour.activated_ = true;
    QueueFirstFrame(behaviour);
    behaviour.OnActivate();
}

void Scene::ActivateTree(SceneObject& root) {
    ActivateTrees({&root});
}

void Scene::ActivateTrees(const std::vector<SceneObject*>& roots) {
    // Flags first, so that every object of the trees reads as active during the messages.
    std::vector<SceneObject*> changed;
    auto collect = [&](auto& self, SceneObject& object) -> void {
        // Stopping at an object that is already active is enough, as its subtree was handled when
        // it became active. An object switched off itself keeps everything below it inactive.
        if (!object.activeSelf_ || object.activeInScene_) return;
        object.activeInScene_ = true;
        changed.push_back(&object);
        for (const auto& child : object.children_)
            self(self, *child);
    };
    for (SceneObject* root : roots)
        collect(collect, *root);
    for (SceneObject* object : changed) {
        for (Behaviour* behaviour : BehavioursOf(*object)) {
            // An earlier message may have destroyed or deactivated this object; its remaining
            // behaviours then get nothing here.
            if (!object->IsAlive() || !object->activeInScene_) break;
            if (!behaviour->IsAlive()) continue;
            // OnCreate runs once and does not depend on the enabled flag, so a disabled behaviour
            // on an active object is created but not activated.
            if (!behaviour->created_) {
                behaviour->created_ = true;
                behaviour->OnCreate();
            }
            // Everything is tested again because OnCreate may have destroyed, disabled or
            // deactivated the behaviour. It may also have switched it off and on, which activates
            // it through OnBehaviourEnabledChanged; activated_ then prevents a second OnActivate.
            if (behaviour->IsAlive() && behaviour->enabled_ && !behaviour->activated_ &&
                object->activeInScene_) {
                Activate(*behaviour);
            }
        }
    }
}

// Clears the flags of the whole tree before the first message, so every OnDeactivate sees all of
// it as inactive. Routines stop for disabled behaviours too, while OnDeactivate goes only to
// activated ones.
void Scene::DeactivateTree(SceneObject& root) {
    std::vector<SceneObject*> changed;
    auto collect = [&](auto& self, SceneObject& object) -> void {
        if (!object.activeInScene_) return;
        object.activeInScene_ = false;
        changed.push_back(&object);
        for (const auto& child : object.children_)
            self(self, *child);
    };
    collect(collect, root);
    for (SceneObject* object : changed) {
        for (Behaviour* behaviour : BehavioursOf(*object)) {
            if (!behaviour->IsAlive()) continue;
            behaviour->StopAllRoutines();
            // The object's flag is read again because an earlier message may have activated the
            // object once more.
            if (behaviour->activated_ && !object->activeInScene_) {
                behaviour->activated_ = false;
                behaviour->OnDeactivate();
            }
        }
    }
}

// An object switched on under an inactive parent matches neither branch: only its own flag has
// changed, and ActivateTrees picks it up when the parent becomes active.
void Scene::OnActiveChanged(SceneObject& object) {
    bool parentActive = !object.parent_ || object.parent_->activeInScene_;
    if (object.activeSelf_ && parentActive) {
        ActivateTree(object);
    } else if (!object.activeSelf_ && object.activeInScene_) {
        DeactivateTree(object);
    }
}

void Scene::OnBehaviourEnabledChanged(Behaviour& behaviour) {
    if (behaviour.enabled_) {
        // A behaviour that has not had OnCreate is left alone here; ActivateTrees or
        // OnComponentAdded activates it after creating it.
        if (behaviour.Owner().activeInScene_ && behaviour.created_ && !behaviour.activated_)
            Activate(behaviour);
    } else if (behaviour.activated_) {
        behaviour.activated_ = false;
        behaviour.OnDeactivate();
    }
}

void Scene::OnComponentAdded(Component& component) {
    Behaviour* behaviour = AsBehaviour(component);
    if (!behaviour) return;
    // A behaviour's place on its object is its index there, which removals shift: the object's
    // behaviours take their places again together with the new one.
    for (const auto& sibling : component.Owner().components_) {
        if (Behaviour* listed = AsBehaviour(*sibling)) QueueForLists(*listed);
    }
    // On an inactive object created_ stays false, so OnCreate waits for ActivateTrees.
    if (!component.Owner().activeInScene_) return;
    behaviour->created_ = true;
    behaviour->OnCreate();
    if (behaviour->IsAlive() && behaviour->enabled_ && !behaviour->activated_ &&
        component.Owner().activeInScene_) {
        Activate(*behaviour);
    }
}

// ---- destruction -----------------------------------------------------------------------------

void Scene::Destroy(SceneObject& object, float delaySeconds) {
    // Minus infinity is due at any game time, so an undelayed request runs in the next
    // ProcessDestroyQueue. Without a world there is no clock and a delay counts as none. With
    // gameTime 10 and a delay of 2.5 the entry is due at 12.5: a call at 12.4 keeps it, one at
    // 12.5 runs it.
    double due = -std::numeric_limits<double>::infinity();
    if (delaySeconds > 0 && world_) due = world_->GetClock().gameTime + delaySeconds;
    // Held through a Ref, so a target destroyed in the meantime, or queued twice, reads as null
    // later and is skipped.
    destroyQueue_.push_back({Ref<Object>(&object), due});
}

void Scene::Destroy(Component& component, float delaySeconds) {
    ENGINE_CHECK(!dynamic_cast<Transform*>(&component), "a Transform goes with its object");
    double due = -std::numeric_limits<double>::infinity();
    if (delaySeconds > 0 && world_) due = world_->GetClock().gameTime + delaySeconds;
    destroyQueue_.push_back({Ref<Object>(&component), due});
}

void Scene::Bury(std::unique_ptr<SceneObject> object) {
    if (object) buriedObjects_.push_back(std::move(object));
}

// Works in phases over the whole tree: mark, deactivate, send OnDestroyed, mark as destroyed,
// unlink. Every behaviour therefore gets its OnDestroyed while the objects around it are still
// alive and linked.
void Scene::DestroyNow(SceneObject& object) {
    // The destroying_ flag stops a message from starting a second destruction of this object or of
    // one below it.
    if (!object.IsAlive() || object.destroying_) return;
    std::vector<SceneObject*> tree;
    CollectTree(object, tree);
    for (SceneObject* o : tree)
        o->destroying_ = true;

    for (SceneObject* o : tree) {
        bool wasActive = o->activeInScene_;
        o->activeInScene_ = false;
        for (Behaviour* behaviour : BehavioursOf(*o)) {
            if (!behaviour->IsAlive()) continue;
            behaviour->StopAllRoutines();
            if (wasActive && behaviour->activated_) {
                behaviour->activated_ = false;
                behaviour->OnDeactivate();
            }
        }
    }
    for (SceneObject* o : tree) {
        for (Behaviour* behaviour : BehavioursOf(*o)) {
            // A behaviour on an object that was never active had no OnCreate, so it gets no
            // OnDestroyed.
            if (behaviour->IsAlive() && behaviour->created_) behaviour->OnDestroyed();
        }
    }
    // Objects attached below during the messages go with the tree too.
    std::vector<SceneObject*> leaving;
    CollectTree(object, leaving);
    tree.insert(tree.end(), leaving.begin(), leaving.end());
    for (SceneObject* o : tree) {
        // Objects gathered by both collections appear twice; the second time they are no longer
        // alive and are skipped.
        if (!o->IsAlive()) continue;
        for (const auto& component : o->components_) {
            // The lists hold plain pointers, so a behaviour must leave them before its memory is
            // freed.
            if (Behaviour* behaviour = AsBehaviour(*component)) Unlist(*behaviour);
            component->MarkDestroyed();
        }
        o->MarkDestroyed();
    }
    // Ownership moves to the buried list instead of ending here, because callers further up the
    // stack may still be running code of these objects.
    Bury(object.DetachFromParent());
}

void Scene::DestroyNow(Component& component) {
    if (!component.IsAlive()) return;
    ENGINE_CHECK(!dynamic_cast<Transform*>(&component), "a Transform goes with its object");
    if (Behaviour* behaviour = AsBehaviour(component)) {
        behaviour->StopAllRoutines();
        if (behaviour->activated_) {
            behaviour->activated_ = false;
            behaviour->OnDeactivate();
        }
        if (behaviour->created_ && behaviour->IsAlive()) behaviour->OnDestroyed();
    }
    // The messages above may have destroyed the component already, by themselves or along with its
    // object.
    if (!component.IsAlive()) return;
    if (Behaviour* behaviour = AsBehaviour(component)) Unlist(*behaviour);
    component.MarkDestroyed();
    auto& components = component.Owner().components_;
    // Searched for only now, since the messages may have shifted the component's index.
    auto it = std::find_if(components.begin(), components.end(),
                           [&](const auto& c) { return c.get() == &component; });
    if (it != components.end()) {
        buriedComponents_.push_back(std::move(*it));
        components.erase(it);
    }
}

// Call this when no message of a destroyed object is still running, because it ends by freeing
// their memory. Entries still due after 64 passes stay queued for the next call, which bounds a
// chain of destructions that keep queueing others.
void Scene::ProcessDestroyQueue(double gameTime) {
    // A destruction may queue others; those due now run in the same pass.
    for (int pass = 0; pass < 64 && !destroyQueue_.empty(); ++pass) {
        std::vector<PendingDestroy> due;
        std::vector<PendingDestroy> later;
        for (auto& entry : destroyQueue_)
            (entry.dueAt <= gameTime ? due : later).push_back(std::move(entry));
        // The queue is replaced before any message runs, so new requests go into a vector that
        // nobody is walking.
        destroyQueue_ = std::move(later);
        if (due.empty()) break;
        for (auto& entry : due) {
            Object* target = entry.target.Get();
            if (!target) continue;
            if (auto* object = dynamic_cast<SceneObject*>(target)) {
                DestroyNow(*object);
            } else {
                // The two Destroy overloads queue only scene objects and components, so what is
                // not an object is a component.
                DestroyNow(*static_cast<Component*>(target));
            }
        }
    }
    buriedComponents_.clear();
    buriedObjects_.clear();
}

// Each DestroyNow takes its root out of roots_, and the loop also catches roots that the messages
// add. The queues are emptied afterwards because those messages can still fill them.
void Scene::Clear() {
    while (!roots_.empty())
        DestroyNow(*roots_.back());
    destroyQueue_.clear();
    pendingFirstFrame_.clear();
    listQueue_.clear();  // every queued behaviour is gone
    buriedComponents_.clear();
    buriedObjects_.clear();
}

// ---- per-frame messages ----------------------------------------------------------------------

void Scene::RunPendingFirstFrames() {
    // Behaviours activated by an OnFirstFrame get theirs in the same pass.
    for (int pass = 0; pass < 64 && !pendingFirstFrame_.empty(); ++pass) {
        // Taken out of the member first, since OnFirstFrame can activate behaviours and so append
        // to the queue.
        std::vector<Ref<Behaviour>> pending = std::move(pendingFirstFrame_);
        pendingFirstFrame_.clear();
        for (const Ref<Behaviour>& ref : pending) {
            Behaviour* behaviour = ref.Get();
            if (!behaviour) continue;
            // Cleared even if the message is not sent now, or QueueFirstFrame would refuse the
            // behaviour from then on.
            behaviour->firstFramePending_ = false;
            if (behaviour->firstFrameDone_ || !behaviour->activated_) continue;  // queued again when enabled
            behaviour->firstFrameDone_ = true;
            behaviour->OnFirstFrame();
        }
    }
}

void Scene::Broadcast(Message message) {
    // A broadcast sent from within a message must not rebuild the lists, as the outer pass is
    // still walking one by index.
    if (broadcasting_ == 0) RefreshLists();
    int m = static_cast<int>(message);
    // The list does not move during the pass: newcomers wait in the queue, leavers leave a null,
    // and destroyed behaviours stay in memory until the frame ends.
    const std::vector<Behaviour*>& items = lists_[m].items;
    ++broadcasting_;
    for (size_t i = 0; i < items.size(); ++i) {
        Behaviour* b = items[i];
        // A null is the place of a behaviour that left. The flags are read at the moment of the
        // call, so one disabled by an earlier behaviour in this pass is passed over.
        if (!b || !b->enabled_ || !b->firstFrameDone_ || !b->Owner().activeInScene_) continue;
        switch (message) {
            case Message::PhysicsStep:
                b->OnPhysicsStep();
                break;
            case Message::Frame:
                b->OnFrame();
                break;
            case Message::AfterFrame:
                b->OnAfterFrame();
                break;
            case Message::AfterRender:
                b->OnAfterRender();
                break;
        }
        // Drops the behaviour from this message's list only; its places in the others remain.
        if (b->Skips(m)) Unlist(*b, m);
    }
    --broadcasting_;
}

// ---- free helpers ----------------------------------------------------------------------------

void Destroy(SceneObject& object, float delaySeconds) {
    // Does nothing for an object outside a scene, which has no queue to wait in.
    if (Scene* scene = object.GetScene()) scene->Destroy(object, delaySeconds);
}

void Destroy(Component& component, float delaySeconds) {
    if (Scene* scene = component.Owner().GetScene()) scene->Destroy(component, delaySeconds);
}

void DestroyNow(SceneObject& object) {
    if (Scene* scene = object.GetScene()) {
        scene->DestroyNow(object);
        return;
    }
    // A detached tree (a template being edited): no lifecycle, remove it from its parent.
    if (object.Parent()) {
        // This frees the object on the spot, so the reference is dead afterwards. A detached root
        // is left alone because its holder owns it.
        std::erase_if(object.Parent()->children_, [&](const auto& c) { return c.get() == &object; });
    }
}

void DestroyNow(Component& component) {
    if (Scene* scene = component.Owner().GetScene()) {
        scene->DestroyNow(component);
        return;
    }
    // Outside a scene there is no burial: the component is freed here and gets no messages.
    std::erase_if(component.Owner().components_, [&](const auto& c) { return c.get() == &component; });
}

}  // namespace engine
