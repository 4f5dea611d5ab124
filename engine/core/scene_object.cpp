#include "engine/core/scene_object.h"

#include <algorithm>

#include "engine/core/scene.h"
#include "engine/log/check.h"

namespace engine {

SceneObject::SceneObject(std::string name) : name_(std::move(name)) {
    auto transform = std::make_unique<Transform>();
    transform->owner_ = this;
    transform_ = transform.get();
    components_.push_back(std::move(transform));
}

SceneObject::~SceneObject() {
    // Children first, then components in reverse order of addition.
    children_.clear();
    while (!components_.empty())
        components_.pop_back();
}

World* SceneObject::GetWorld() const {
    return scene_ ? scene_->GetWorld() : nullptr;
}

bool SceneObject::IsActiveOrDetached() const {
    if (scene_) return activeInScene_;
    for (const SceneObject* o = this; o; o = o->parent_) {
        if (!o->activeSelf_) return false;
    }
    return true;
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    if (scene_) scene_->OnActiveChanged(*this);
}

void SceneObject::SetSceneRecursive(Scene* scene) {
    scene_ = scene;
    for (const auto& child : children_)
        child->SetSceneRecursive(scene);
}

std::unique_ptr<SceneObject> SceneObject::DetachFromParent() {
    if (parent_) {
        auto& siblings = parent_->children_;
        auto it =
            std::find_if(siblings.begin(), siblings.end(), [this](const auto& c) { return c.get() == this; });
        ENGINE_CHECK(it != siblings.end(), "an object is missing from its parent's children");
        std::unique_ptr<SceneObject> self = std::move(*it);
        siblings.erase(it);
        parent_ = nullptr;
        return self;
    }
    if (scene_) return scene_->ReleaseRoot(*this);
    return nullptr;  // a detached root: its owner holds it
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorldPose) {
    if (parent == parent_) return;
    ENGINE_CHECK(parent != this && !(parent && parent->IsDescendantOf(*this)), "a parent cycle");
    ENGINE_CHECK(!parent || parent->scene_ == scene_, "objects move between trees of one scene only");
    Vec3 position = transform_->Position();
    Quat rotation = transform_->Rotation();
    bool wasActive = activeInScene_;
    std::unique_ptr<SceneObject> self = DetachFromParent();
    if (!ENGINE_GUARD(self, "a detached root cannot be given a parent this way; use AdoptChild")) return;
    if (parent) {
        parent_ = parent;
        parent->children_.push_back(std::move(self));
    } else {
        scene_->AdoptRoot(std::move(self));
    }
    transform_->ForceWorldDirty();
    if (keepWorldPose) transform_->SetPose(position, rotation);
    if (scene_) {
        scene_->MarkStructureChanged();
        bool nowActive = activeSelf_ && (!parent_ || parent_->activeInScene_);
        if (nowActive && !wasActive) scene_->ActivateTree(*this);
        if (!nowActive && wasActive) scene_->DeactivateTree(*this);
    }
}

SceneObject& SceneObject::AdoptChild(std::unique_ptr<SceneObject> child, bool keepWorldPose) {
    ENGINE_CHECK(child && !child->parent_ && !child->scene_, "only a detached root can be adopted");
    if (scene_) return scene_->Attach(std::move(child), this, keepWorldPose);
    Vec3 position = child->transform_->Position();
    Quat rotation = child->transform_->Rotation();
    SceneObject& ref = *child;
    child->parent_ = this;
    children_.push_back(std::move(child));
    ref.transform_->ForceWorldDirty();
    if (keepWorldPose) ref.transform_->SetPose(position, rotation);
    return ref;
}

int SceneObject::SiblingIndex() const {
    const auto& siblings = parent_ ? parent_->children_ : (scene_ ? scene_->Roots() : children_);
    for (size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == this) return static_cast<int>(i);
    }
    return 0;
}

void SceneObject::SetSiblingIndex(int index) {
    std::vector<std::unique_ptr<SceneObject>>* siblings = nullptr;
    if (parent_) {
        siblings = &parent_->children_;
    } else if (scene_) {
        siblings = &scene_->roots_;
    } else {
        return;
    }
    int current = SiblingIndex();
    index = std::clamp(index, 0, static_cast<int>(siblings->size()) - 1);
    if (index == current) return;
    auto self = std::move((*siblings)[current]);
    siblings->erase(siblings->begin() + current);
    siblings->insert(siblings->begin() + index, std::move(self));
    if (scene_) scene_->MarkStructureChanged();
}

SceneObject* SceneObject::Find(std::string_view path) const {
    const SceneObject* node = this;
    while (!path.empty() && node) {
        size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (name.empty()) continue;
        const SceneObject* next = nullptr;
        for (const auto& child : node->children_) {
            if (child->name_ == name) {
                next = child.get();
                break;
            }
        }
        node = next;
    }
    return const_cast<SceneObject*>(node);
}

std::string SceneObject::Path() const {
    std::string path = name_;
    for (const SceneObject* o = parent_; o; o = o->parent_)
        path = o->name_ + "/" + path;
    return path;
}

bool SceneObject::IsDescendantOf(const SceneObject& ancestor) const {
    for (const SceneObject* o = parent_; o; o = o->parent_) {
        if (o == &ancestor) return true;
    }
    return false;
}

Component& SceneObject::AddComponent(std::unique_ptr<Component> component) {
    ENGINE_CHECK(component && !dynamic_cast<Transform*>(component.get()),
                 "an object has exactly one Transform");
    component->owner_ = this;
    Component& ref = *component;
    components_.push_back(std::move(component));
    if (scene_) scene_->OnComponentAdded(ref);
    return ref;
}

}  // namespace engine
