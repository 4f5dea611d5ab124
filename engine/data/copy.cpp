/*
 * Copies object trees in two stages: a cloner builds a detached tree and fills in its fields, then
 * the copy is renamed, posed and put under a parent or into a scene. The cloner's table of source
 * and copy addresses links its two passes, since the field copier calls back into it for each
 * non-null object reference. The pose has to be set before placing, because attaching may convert
 * it and starts the lifecycle messages.
 */
#include "engine/data/copy.h"

#include <algorithm>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/scene.h"
#include "engine/data/component_registry.h"
#include "engine/data/field_copy.h"
#include "engine/log/log.h"
#include "engine/loop/world.h"

namespace engine {

namespace {

// Two passes: the structure first (objects and components, with a source -> copy table of every
// object), then the field values, so that a reference to an object later in the tree finds
// its copy. The buffers are kept between copies.
class TreeCloner {
public:
    std::unique_ptr<SceneObject> Clone(const SceneObject& source) {
        inUse_ = true;
        copies_.clear();
        components_.clear();
        std::unique_ptr<SceneObject> root = CloneStructure(source);
        // Remap does a binary search on source addresses, so the table must be sorted after the
        // structure is complete and before the first field is copied. std::less gives a total
        // order even for pointers to unrelated objects.
        std::sort(copies_.begin(), copies_.end(),
                  [](const auto& a, const auto& b) { return std::less<const Object*>{}(a.first, b.first); });
        copier_.SetRemap(&Remap, this);
        for (const auto& [from, to] : components_)
            copier_.CopyComponent(*from, *to);
        inUse_ = false;
        return root;
    }

    bool InUse() const { return inUse_; }

private:
    // Builds one object with its components, then calls itself for the children, filling both
    // tables on the way. Component fields still hold their constructed values when this returns;
    // only name, flags, layer, tag, transform and enabled state are carried over here.
    std::unique_ptr<SceneObject> CloneStructure(const SceneObject& source) {
        const ComponentRegistry& registry = ComponentRegistry::Global();
        auto copy = std::make_unique<SceneObject>(source.Name());
        copy->SetActive(source.ActiveSelf());
        copy->SetLayer(source.Layer());
        copy->SetTag(source.Tag());
        const Transform& from = source.GetTransform();
        Transform& to = copy->GetTransform();
        to.SetLocalPose(from.LocalPosition(), from.LocalRotation());
        to.SetLocalScale(from.LocalScale());
        copies_.emplace_back(&source, copy.get());
        // The new object already has its Transform, so the pair is recorded here instead of in the
        // loop below; without it, references to a Transform inside the tree would keep pointing at
        // the source's.
        copies_.emplace_back(&from, &to);

        for (const auto& component : source.Components()) {
            // The transform was handled above, and the registry would not create one. Components
            // no longer alive get no copy and no table entry.
            if (component.get() == &from || !component->IsAlive()) continue;
            // Reset for each component, because CreateLike leaves it untouched when it returns
            // null.
            bool isBehaviour = false;
            std::unique_ptr<Component> made = registry.CreateLike(*component, isBehaviour);
            if (!made) {
                Log::Error("copy of \"{}\": component class {} is not registered; left out", source.Path(),
                           typeid(*component).name());
                continue;
            }
            Component& added = copy->AddComponent(std::move(made));
            // The flag is set once the component has its owner (setting it consults the scene).
            if (isBehaviour) {
                static_cast<Behaviour&>(added).SetEnabled(
                    static_cast<const Behaviour&>(*component).Enabled());
            }
            copies_.emplace_back(component.get(), &added);
            components_.emplace_back(component.get(), &added);
        }
        for (const auto& child : source.Children()) {
            if (child->IsAlive()) copy->AdoptChild(CloneStructure(*child));
        }
        return copy;
    }

    // Finds the copy for a referenced object. A target that is not in the table, such as an object
    // outside the copied tree, is returned unchanged.
    static Object* Remap(const void* context, Object* target) {
        const auto& copies = static_cast<const TreeCloner*>(context)->copies_;
        auto it =
            std::lower_bound(copies.begin(), copies.end(), target, [](const auto& entry, const Object* key) {
                return std::less<const Object*>{}(entry.first, key);
            });
        return it != copies.end() && it->first == target ? it->second : target;
    }

    std::vector<std::pair<const Object*, Object*>> copies_;
    std::vector<std::pair<Component*, Component*>> components_;
    FieldCopier copier_;
    bool inUse_ = false;
};

// A parent decides the destination and the scene argument is then ignored; under a parent that is
// in no scene, the copy stays detached as well. Without a parent the copy becomes a root of the
// given scene, or of the current world's scene when that is null.
SceneObject& Place(std::unique_ptr<SceneObject> root, Scene* scene, SceneObject* parent, bool keepWorldPose) {
    if (parent) {
        if (Scene* parentScene = parent->GetScene())
            return parentScene->Attach(std::move(root), parent, keepWorldPose);
        return parent->AdoptChild(std::move(root), keepWorldPose);
    }
    if (!scene) scene = &World::Current().GetScene();
    return scene->Attach(std::move(root));
}

std::unique_ptr<SceneObject> CloneNamed(const SceneObject& source) {
    std::unique_ptr<SceneObject> root = CloneTree(source);
    // Only the root is renamed; the children keep their names, and copying a copy adds the suffix
    // again.
    root->SetName(source.Name() + "(Clone)");
    return root;
}

}  // namespace

std::unique_ptr<SceneObject> CloneTree(const SceneObject& source) {
    // One cloner per thread, so its buffers are reused without locking.
    thread_local TreeCloner shared;
    // A component constructor that copies something itself gets a cloner of its own.
    if (shared.InUse()) return TreeCloner().Clone(source);
    return shared.Clone(source);
}

SceneObject& CreateCopy(const Template& source, SceneObject* parent) {
    return Place(CloneNamed(source.Root()), nullptr, parent, false);
}

SceneObject& CreateCopy(const Template& source, SceneObject* parent, Vec3 position, Quat rotation) {
    std::unique_ptr<SceneObject> root = CloneNamed(source.Root());
    // Detached, the root's local pose is its world pose; attaching converts it under the parent.
    root->GetTransform().SetLocalPose(position, rotation);
    return Place(std::move(root), nullptr, parent, true);
}

SceneObject& CreateCopy(const SceneObject& source, SceneObject* parent) {
    std::unique_ptr<SceneObject> root = CloneNamed(source);
    if (!parent) {
        const Transform& from = source.GetTransform();
        // Without a parent the local pose becomes the world pose, so the source's world values are
        // written in. With no rotation or scaling, a source at local (1,0,0) under a parent at
        // (10,0,0) gives a root at (11,0,0), where the cloned local pose would put it at (1,0,0).
        root->GetTransform().SetLocalPose(from.Position(), from.Rotation());
        root->GetTransform().SetLocalScale(from.LossyScale());
    }
    return Place(std::move(root), source.GetScene(), parent, false);
}

SceneObject& CreateCopy(const SceneObject& source, SceneObject* parent, Vec3 position, Quat rotation) {
    std::unique_ptr<SceneObject> root = CloneNamed(source);
    // Replaces position and rotation only; the scale is still the source's local scale from the
    // clone.
    root->GetTransform().SetLocalPose(position, rotation);
    return Place(std::move(root), source.GetScene(), parent, true);
}

}  // namespace engine
