#include "engine/core/scene.h"

#include <algorithm>
#include <limits>

#include "engine/log/check.h"
#include "engine/loop/world.h"

namespace engine {

namespace {

void CollectPreOrder(SceneObject& object, std::vector<SceneObject*>& out) {
    out.push_back(&object);
    for (const auto& child : object.Children())
        CollectPreOrder(*child, out);
}

std::vector<Behaviour*> BehavioursOf(const SceneObject& object) {
    std::vector<Behaviour*> behaviours;
    for (const auto& component : object.Components()) {
        if (auto* behaviour = dynamic_cast<Behaviour*>(component.get())) behaviours.push_back(behaviour);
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
    ref.transform_->ForceWorldDirty();
    if (keepWorldPose && parent) ref.transform_->SetPose(position, rotation);
    structureDirty_ = true;
    if (ref.activeSelf_ && (!parent || parent->activeInScene_)) ActivateTree(ref);
    return ref;
}

void Scene::AttachRoots(std::vector<std::unique_ptr<SceneObject>> roots) {
    std::vector<SceneObject*> attached;
    for (auto& root : roots) {
        ENGINE_CHECK(root && !root->scene_ && !root->parent_, "only detached roots can be attached");
        root->SetSceneRecursive(this);
        root->transform_->ForceWorldDirty();
        attached.push_back(root.get());
        roots_.push_back(std::move(root));
    }
    structureDirty_ = true;
    ActivateTrees(attached);
}

void Scene::AdoptRoot(std::unique_ptr<SceneObject> root) {
    root->parent_ = nullptr;
    roots_.push_back(std::move(root));
    structureDirty_ = true;
}

std::unique_ptr<SceneObject> Scene::ReleaseRoot(SceneObject& root) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](const auto& r) { return r.get() == &root; });
    if (it == roots_.end()) return nullptr;
    std::unique_ptr<SceneObject> owned = std::move(*it);
    roots_.erase(it);
    structureDirty_ = true;
    return owned;
}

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

int Scene::ObjectCount() const {
    int count = 0;
    ForEachObject([&](SceneObject&) { ++count; });
    return count;
}

// ---- lifecycle -------------------------------------------------------------------------------

void Scene::QueueFirstFrame(Behaviour& behaviour) {
    if (behaviour.firstFrameDone_ || behaviour.firstFramePending_) return;
    behaviour.firstFramePending_ = true;
    pendingFirstFrame_.emplace_back(&behaviour);
}

void Scene::Activate(Behaviour& behaviour) {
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
            if (!object->IsAlive() || !object->activeInScene_) break;
            if (!behaviour->IsAlive()) continue;
            if (!behaviour->created_) {
                behaviour->created_ = true;
                behaviour->OnCreate();
            }
            if (behaviour->IsAlive() && behaviour->enabled_ && !behaviour->activated_ &&
                object->activeInScene_) {
                Activate(*behaviour);
            }
        }
    }
}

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
            if (behaviour->activated_ && !object->activeInScene_) {
                behaviour->activated_ = false;
                behaviour->OnDeactivate();
            }
        }
    }
}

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
        if (behaviour.Owner().activeInScene_ && behaviour.created_ && !behaviour.activated_)
            Activate(behaviour);
    } else if (behaviour.activated_) {
        behaviour.activated_ = false;
        behaviour.OnDeactivate();
    }
}

void Scene::OnComponentAdded(Component& component) {
    structureDirty_ = true;
    auto* behaviour = dynamic_cast<Behaviour*>(&component);
    if (!behaviour || !component.Owner().activeInScene_) return;
    behaviour->created_ = true;
    behaviour->OnCreate();
    if (behaviour->IsAlive() && behaviour->enabled_ && !behaviour->activated_ &&
        component.Owner().activeInScene_) {
        Activate(*behaviour);
    }
}

// ---- destruction -----------------------------------------------------------------------------

void Scene::Destroy(SceneObject& object, float delaySeconds) {
    double due = -std::numeric_limits<double>::infinity();
    if (delaySeconds > 0 && world_) due = world_->GetClock().gameTime + delaySeconds;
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

void Scene::DestroyNow(SceneObject& object) {
    if (!object.IsAlive() || object.destroying_) return;
    std::vector<SceneObject*> tree;
    CollectPreOrder(object, tree);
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
            if (behaviour->IsAlive() && behaviour->created_) behaviour->OnDestroyed();
        }
    }
    for (SceneObject* o : tree) {
        for (const auto& component : o->components_)
            component->MarkDestroyed();
        o->MarkDestroyed();
    }
    Bury(object.DetachFromParent());
    structureDirty_ = true;
}

void Scene::DestroyNow(Component& component) {
    if (!component.IsAlive()) return;
    ENGINE_CHECK(!dynamic_cast<Transform*>(&component), "a Transform goes with its object");
    if (auto* behaviour = dynamic_cast<Behaviour*>(&component)) {
        behaviour->StopAllRoutines();
        if (behaviour->activated_) {
            behaviour->activated_ = false;
            behaviour->OnDeactivate();
        }
        if (behaviour->created_ && behaviour->IsAlive()) behaviour->OnDestroyed();
    }
    if (!component.IsAlive()) return;
    component.MarkDestroyed();
    auto& components = component.Owner().components_;
    auto it = std::find_if(components.begin(), components.end(),
                           [&](const auto& c) { return c.get() == &component; });
    if (it != components.end()) {
        buriedComponents_.push_back(std::move(*it));
        components.erase(it);
    }
    structureDirty_ = true;
}

void Scene::ProcessDestroyQueue(double gameTime) {
    // A destruction may queue others; those due now run in the same pass.
    for (int pass = 0; pass < 64 && !destroyQueue_.empty(); ++pass) {
        std::vector<PendingDestroy> due;
        std::vector<PendingDestroy> later;
        for (auto& entry : destroyQueue_)
            (entry.dueAt <= gameTime ? due : later).push_back(std::move(entry));
        destroyQueue_ = std::move(later);
        if (due.empty()) break;
        for (auto& entry : due) {
            Object* target = entry.target.Get();
            if (!target) continue;
            if (auto* object = dynamic_cast<SceneObject*>(target)) {
                DestroyNow(*object);
            } else {
                DestroyNow(*static_cast<Component*>(target));
            }
        }
    }
    buriedComponents_.clear();
    buriedObjects_.clear();
}

void Scene::Clear() {
    while (!roots_.empty())
        DestroyNow(*roots_.back());
    destroyQueue_.clear();
    pendingFirstFrame_.clear();
    buriedComponents_.clear();
    buriedObjects_.clear();
    structureDirty_ = true;
}

// ---- per-frame messages ----------------------------------------------------------------------

void Scene::RunPendingFirstFrames() {
    // Behaviours activated by an OnFirstFrame get theirs in the same pass.
    for (int pass = 0; pass < 64 && !pendingFirstFrame_.empty(); ++pass) {
        std::vector<Ref<Behaviour>> pending = std::move(pendingFirstFrame_);
        pendingFirstFrame_.clear();
        for (const Ref<Behaviour>& ref : pending) {
            Behaviour* behaviour = ref.Get();
            if (!behaviour) continue;
            behaviour->firstFramePending_ = false;
            if (behaviour->firstFrameDone_ || !behaviour->activated_) continue;  // queued again when enabled
            behaviour->firstFrameDone_ = true;
            behaviour->OnFirstFrame();
        }
    }
}

void Scene::RebuildLists() {
    if (structureDirty_) {
        allBehaviours_.clear();
        auto walk = [&](auto& self, SceneObject& object) -> void {
            for (const auto& component : object.components_) {
                if (auto* behaviour = dynamic_cast<Behaviour*>(component.get()))
                    allBehaviours_.push_back(behaviour);
            }
            for (const auto& child : object.children_)
                self(self, *child);
        };
        for (const auto& root : roots_)
            walk(walk, *root);
        structureDirty_ = false;
        std::fill(std::begin(listsDirty_), std::end(listsDirty_), true);
    }
    for (int m = 0; m < 4; ++m) {
        if (!listsDirty_[m]) continue;
        auto& list = lists_[m];
        list.clear();
        for (Behaviour* b : allBehaviours_) {
            bool skip = m == 0   ? b->skipPhysicsStep_
                        : m == 1 ? b->skipFrame_
                        : m == 2 ? b->skipAfterFrame_
                                 : b->skipAfterRender_;
            if (!skip) list.push_back(b);
        }
        listsDirty_[m] = false;
    }
}

const std::vector<Behaviour*>& Scene::AllBehaviours() {
    if (broadcasting_ == 0) RebuildLists();
    return allBehaviours_;
}

void Scene::Broadcast(Message message) {
    if (broadcasting_ == 0) RebuildLists();
    int m = static_cast<int>(message);
    const std::vector<Behaviour*>& list = lists_[m];
    ++broadcasting_;
    // The list is not rebuilt during the pass; destroyed behaviours stay in memory until the
    // frame ends, so the pointers stay valid and IsAlive tells.
    for (size_t i = 0; i < list.size(); ++i) {
        Behaviour* b = list[i];
        if (!b->enabled_ || !b->firstFrameDone_ || !b->IsAlive() || !b->Owner().activeInScene_) continue;
        switch (message) {
            case Message::PhysicsStep:
                b->OnPhysicsStep();
                if (b->skipPhysicsStep_) listsDirty_[m] = true;
                break;
            case Message::Frame:
                b->OnFrame();
                if (b->skipFrame_) listsDirty_[m] = true;
                break;
            case Message::AfterFrame:
                b->OnAfterFrame();
                if (b->skipAfterFrame_) listsDirty_[m] = true;
                break;
            case Message::AfterRender:
                b->OnAfterRender();
                if (b->skipAfterRender_) listsDirty_[m] = true;
                break;
        }
    }
    --broadcasting_;
}

// ---- free helpers ----------------------------------------------------------------------------

void Destroy(SceneObject& object, float delaySeconds) {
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
        std::erase_if(object.Parent()->children_, [&](const auto& c) { return c.get() == &object; });
    }
}

void DestroyNow(Component& component) {
    if (Scene* scene = component.Owner().GetScene()) {
        scene->DestroyNow(component);
        return;
    }
    std::erase_if(component.Owner().components_, [&](const auto& c) { return c.get() == &component; });
}

}  // namespace engine
