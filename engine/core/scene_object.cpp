/*
 * Builds and rearranges the object tree, in a scene or detached from one. Each object is owned by
 * its parent's children, by the scene's roots, or by whoever holds a detached root, and moving it
 * means handing that ownership on. In a scene, a change of place must be followed by PlaceTree,
 * because sibling lookup relies on the order keys, and changes of active state go to the Scene,
 * which sends the messages. Detached trees use the same methods without keys or lifecycle.
 */
#include "engine/core/scene_object.h"

#include <algorithm>
#include <cstddef>

#include "engine/core/scene.h"
#include "engine/log/check.h"

namespace engine {

// The Transform is put in first and AddComponent only appends, so it stays at the front of
// components_. transform_ is a plain pointer to it; the list owns it.
SceneObject::SceneObject(std::string name) : name_(std::move(name)) {
    auto transform = std::make_unique<Transform>();
    transform->owner_ = this;
    transform_ = transform.get();
    components_.push_back(std::move(transform));
}

SceneObject::~SceneObject() {
    // Children first, then components in reverse order of addition.
    children_.clear();
    // Popping from the back destroys the Transform last, so the destructors of other components
    // still find it.
    while (!components_.empty())
        components_.pop_back();
}

World* SceneObject::GetWorld() const {
    return scene_ ? scene_->GetWorld() : nullptr;
}

// Detached objects never have activeInScene_ set, so their own flags are followed up to the root
// instead.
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
    // Outside a scene only the flag changes; it takes effect when the tree is attached.
    if (scene_) scene_->OnActiveChanged(*this);
}

void SceneObject::SetSceneRecursive(Scene* scene) {
    scene_ = scene;
    for (const auto& child : children_)
        child->SetSceneRecursive(scene);
}

std::vector<std::unique_ptr<SceneObject>>* SceneObject::Siblings() const {
    if (parent_) return &parent_->children_;
    if (scene_) return &scene_->roots_;
    return nullptr;
}

size_t SceneObject::SiblingPosition() const {
    // The caller must make sure that the object has siblings to be found in; for a detached root
    // Siblings returns null.
    const auto& siblings = *Siblings();
    if (scene_) {
        // In a scene, siblings are in key order.
        auto it =
            std::lower_bound(siblings.begin(), siblings.end(), orderKey_,
                             [](const auto& sibling, uint64_t key) { return sibling->orderKey_ < key; });
        ENGINE_CHECK(it != siblings.end() && it->get() == this,
                     "an object is out of its place among its siblings");
        return static_cast<size_t>(it - siblings.begin());
    }
    // Keys are not maintained outside a scene, so the object is searched for by address.
    auto it =
        std::find_if(siblings.begin(), siblings.end(), [this](const auto& c) { return c.get() == this; });
    ENGINE_CHECK(it != siblings.end(), "an object is missing from its parent's children");
    return static_cast<size_t>(it - siblings.begin());
}

std::unique_ptr<SceneObject> SceneObject::DetachFromParent() {
    auto* siblings = Siblings();
    if (!siblings) return nullptr;  // a detached root: its owner holds it
    // The position is looked up while parent_ is still set, since Siblings depends on it. scene_
    // is left as it is, so SetParent can go on using it after the detach.
    auto it = siblings->begin() + static_cast<std::ptrdiff_t>(SiblingPosition());
    std::unique_ptr<SceneObject> self = std::move(*it);
    siblings->erase(it);
    parent_ = nullptr;
    return self;
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorldPose) {
    if (parent == parent_ || !IsAlive()) return;
    // A tree hung below itself would own itself and be cut off from the roots. IsDescendantOf does
    // not count the object itself, hence the separate comparison.
    ENGINE_CHECK(parent != this && !(parent && parent->IsDescendantOf(*this)), "a parent cycle");
    ENGINE_CHECK(!parent || parent->scene_ == scene_, "objects move between trees of one scene only");
    // A detached root is owned by a pointer outside the tree, so there is nothing here to move;
    // AdoptChild takes that pointer over.
    if (!ENGINE_GUARD(parent_ || scene_, "a detached root cannot be given a parent this way; use AdoptChild"))
        return;
    if (!ENGINE_GUARD(parent || scene_, "outside a scene a child has no roots to move to")) return;
    // Pose and active state are taken before the move, while they still reflect the old parent.
    Vec3 position = transform_->Position();
    Quat rotation = transform_->Rotation();
    bool wasActive = activeInScene_;
    std::unique_ptr<SceneObject> self = DetachFromParent();
    if (parent) {
        parent_ = parent;
        parent->children_.push_back(std::move(self));
    } else {
        scene_->roots_.push_back(std::move(self));
    }
    transform_->ForceWorldDirty();
    if (keepWorldPose) transform_->SetPose(position, rotation);
    if (scene_) {
        // Gives the tree its new keys before any message can ask for its sibling position.
        scene_->PlaceTree(*this, Siblings()->size() - 1);
        // Messages go out only if the move changes the state: from an active parent to an inactive
        // one deactivates the tree, between two active parents nothing is sent.
        bool nowActive = activeSelf_ && (!parent_ || parent_->activeInScene_);
        if (nowActive && !wasActive) scene_->ActivateTree(*this);
        if (!nowActive && wasActive) scene_->DeactivateTree(*this);
    }
}

SceneObject& SceneObject::AdoptChild(std::unique_ptr<SceneObject> child, bool keepWorldPose) {
    ENGINE_CHECK(child && !child->parent_ && !child->scene_, "only a detached root can be adopted");
    // In a scene, Attach does the linking as well, because the tree also needs keys and
    // activation.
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
    if ((!parent_ && !scene_) || !IsAlive()) return 0;
    return static_cast<int>(SiblingPosition());
}

// The index is the place in the finished order and is clamped: among four siblings, 9 becomes 3
// and -1 becomes 0.
void SceneObject::SetSiblingIndex(int index) {
    auto* siblings = Siblings();
    if (!siblings || !IsAlive()) return;
    int current = SiblingIndex();
    index = std::clamp(index, 0, static_cast<int>(siblings->size()) - 1);
    if (index == current) return;
    auto self = std::move((*siblings)[current]);
    siblings->erase(siblings->begin() + current);
    // Inserting after the removal makes the index come out right: moving A to 2 in A, B, C, D
    // leaves B, C, D and then gives B, C, A, D.
    siblings->insert(siblings->begin() + index, std::move(self));
    // Without new keys the binary search in SiblingPosition would fail its check.
    if (scene_) scene_->PlaceTree(*this, static_cast<size_t>(index));
}

// Takes the first child with each name and does not go back to try a namesake. Empty parts are
// skipped, so "a//b" equals "a/b", and an empty path gives this object.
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
    // The owner is set and the component listed before the scene hears of it, as OnComponentAdded
    // goes through the owner's components and may run OnCreate at once.
    component->owner_ = this;
    Component& ref = *component;
    components_.push_back(std::move(component));
    if (scene_) scene_->OnComponentAdded(ref);
    return ref;
}

}  // namespace engine
