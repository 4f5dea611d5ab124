#pragma once
// SceneObject: a named node of the scene tree with an active flag, a layer, one Transform and an
// ordered list of components that it owns. It owns its children too.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace engine {

class Scene;
class World;

class SceneObject final : public Object {
public:
    /// A detached object (not in any scene): a template, or a tree being built.
    explicit SceneObject(std::string name = "Object");
    ~SceneObject() override;

    static std::unique_ptr<SceneObject> Create(std::string name) {
        return std::make_unique<SceneObject>(std::move(name));
    }

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    bool ActiveSelf() const { return activeSelf_; }
    /// Activation runs OnCreate/OnActivate below it; deactivation runs OnDeactivate and stops the
    /// routines of its behaviours.
    void SetActive(bool active);
    /// True when this object and all its ancestors are active and it is in a scene.
    bool IsActiveInScene() const { return activeInScene_; }
    int Layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }

    Transform& GetTransform() const { return *transform_; }
    Scene* GetScene() const { return scene_; }
    World* GetWorld() const;

    // ---- hierarchy ----
    SceneObject* Parent() const { return parent_; }
    const std::vector<std::unique_ptr<SceneObject>>& Children() const { return children_; }
    int ChildCount() const { return static_cast<int>(children_.size()); }
    SceneObject& Child(int index) const { return *children_.at(index); }
    /// Moves this object under `parent` (null: a scene root), keeping its world pose by default.
    void SetParent(SceneObject* parent, bool keepWorldPose = true);
    /// Takes a detached tree as the last child; in a scene, its lifecycle starts now.
    SceneObject& AdoptChild(std::unique_ptr<SceneObject> child, bool keepWorldPose = false);
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    /// Descendant by a "a/b/c" path of names, or null.
    SceneObject* Find(std::string_view path) const;
    /// Names from the root down, joined with '/'.
    std::string Path() const;
    bool IsDescendantOf(const SceneObject& ancestor) const;

    // ---- components ----
    template <class T, class... Args>
    T& Add(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        AddComponent(std::move(component));
        return ref;
    }
    /// Appends a component; on an object active in a scene its OnCreate/OnActivate run now.
    Component& AddComponent(std::unique_ptr<Component> component);
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    /// First component of T (base classes match), or null.
    template <class T>
    T* Get() const {
        for (const auto& c : components_) {
            if (auto* typed = dynamic_cast<T*>(c.get())) return typed;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetAll() const {
        std::vector<T*> found;
        for (const auto& c : components_) {
            if (auto* typed = dynamic_cast<T*>(c.get())) found.push_back(typed);
        }
        return found;
    }
    /// First T on this object or below it in scene order; inactive objects only on request.
    template <class T>
    T* GetInChildren(bool includeInactive = false) const {
        if (!includeInactive && !IsActiveOrDetached()) return nullptr;
        if (T* own = Get<T>()) return own;
        for (const auto& child : children_) {
            if (T* found = child->GetInChildren<T>(includeInactive)) return found;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetAllInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        CollectInChildren<T>(found, includeInactive);
        return found;
    }
    /// First T on this object or an ancestor.
    template <class T>
    T* GetInParent() const {
        for (const SceneObject* o = this; o; o = o->parent_) {
            if (T* found = o->Get<T>()) return found;
        }
        return nullptr;
    }

private:
    friend class Scene;
    friend class Transform;
    friend void DestroyNow(SceneObject& object);
    friend void DestroyNow(Component& component);

    template <class T>
    void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
        if (!includeInactive && !IsActiveOrDetached()) return;
        for (const auto& c : components_) {
            if (auto* typed = dynamic_cast<T*>(c.get())) found.push_back(typed);
        }
        for (const auto& child : children_)
            child->CollectInChildren<T>(found, includeInactive);
    }
    // Detached trees (templates) count their own active flags only.
    bool IsActiveOrDetached() const;
    std::unique_ptr<SceneObject> DetachFromParent();
    void SetSceneRecursive(Scene* scene);
    // The vector that holds this object (its parent's children or the scene's roots), or null for
    // a detached root.
    std::vector<std::unique_ptr<SceneObject>>* Siblings() const;
    size_t SiblingPosition() const;

    std::string name_;
    std::string tag_;
    bool activeSelf_ = true;
    bool activeInScene_ = false;
    bool destroying_ = false;
    int layer_ = 0;
    Transform* transform_ = nullptr;
    Scene* scene_ = nullptr;
    SceneObject* parent_ = nullptr;
    // In a scene, keys grow in scene order (depth-first, children in order); see Scene.
    uint64_t orderKey_ = 0;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<SceneObject>> children_;
};

template <class T>
T* Component::Get() const {
    return owner_->Get<T>();
}

}  // namespace engine
