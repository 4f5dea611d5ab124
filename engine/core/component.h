#pragma once
// Component: a part of a scene object that the object owns. Components list their
// designer-set fields in Reflect, which serves loading, copying and the plain-record writer.

#include <string_view>

#include "engine/core/object.h"

namespace engine {

class Fields;
class SceneObject;
class Transform;
class World;

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    /// The scene object that owns this component.
    SceneObject& Owner() const { return *owner_; }
    Transform& GetTransform() const;
    /// The world this component's scene object lives in (null for templates).
    World* GetWorld() const;

    /// The first component of type T on the same object (base classes match too).
    template <class T>
    T* Get() const;

    /// Lists the designer-set fields, in declaration order, with their names in data files.
    virtual void Reflect(Fields& fields);

    bool IsBehaviour() const { return isBehaviour_; }

private:
    friend class SceneObject;
    friend class Behaviour;
    struct BehaviourTag {};
    explicit Component(BehaviourTag) : isBehaviour_(true) {}

    // Set by Behaviour, so the scene tells behaviours apart without a cast per component. First,
    // so that it sits in the padding at the end of Object.
    bool isBehaviour_ = false;
    SceneObject* owner_ = nullptr;
};

}  // namespace engine

// Component::Get<T> is defined with SceneObject; every user of a component gets it.
#include "engine/core/scene_object.h"
