/*
 * Gives each test its own world with a physics module, plus helpers that fill the scene, advance
 * it and record messages. Object places a scene object, Box and Sphere build on it to add a
 * collider, and Body adds a rigid body to a collider's owner. Steps then drives the world's clock,
 * which delivers trigger and collision messages to any MessageLog added to an object. Tests
 * compare the recorded lines as a whole, so order and repeats count.
 */
#pragma once
// Shared set-up of the physics tests: a headless world with physics, and scene builders.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/contact.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "tests/support/test_world.h"

namespace sniper::testing {

/// Writes every trigger and collision message it receives as "enter X", "exit X", "hit X".
class MessageLog : public engine::Behaviour {
public:
    void OnTriggerEntered(engine::Collider& other) override {
        lines.push_back("enter " + other.Owner().Name());
    }
    void OnTriggerExited(engine::Collider& other) override {
        lines.push_back("exit " + other.Owner().Name());
    }
    void OnCollision(const engine::Contact& contact) override {
        lines.push_back("hit " + contact.collider->Owner().Name());
        contacts.push_back(contact);
        // Replaces the points of the previous collision, while the other two lists keep growing,
        // so this one holds the latest contact only.
        points.assign(contact.points.begin(), contact.points.end());
    }
    int Count(const std::string& line) const {
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }

    std::vector<std::string> lines;
    std::vector<engine::Contact> contacts;
    std::vector<engine::ContactPoint> points;
};

class PhysicsTest : public ::testing::Test {
public:
    PhysicsTest() : physics(tw.World().AddModule<engine::PhysicsWorld>()) {}

    engine::Scene& Scene() { return tw.Scene(); }

    engine::SceneObject& Object(const std::string& name, engine::Vec3 position,
                                engine::SceneObject* parent = nullptr) {
        engine::SceneObject& object = Scene().CreateObject(name, parent);
        // Set after the parent is in place and in world space, so a child's position is not
        // relative to its parent.
        object.GetTransform().SetPosition(position);
        return object;
    }
    engine::BoxCollider& Box(const std::string& name, engine::Vec3 position, engine::Vec3 size,
                             bool trigger = false, engine::SceneObject* parent = nullptr) {
        auto& box = Object(name, position, parent).Add<engine::BoxCollider>();
        box.SetSize(size);
        box.SetTrigger(trigger);
        return box;
    }
    engine::SphereCollider& Sphere(const std::string& name, engine::Vec3 position, float radius,
                                   bool trigger = false, engine::SceneObject* parent = nullptr) {
        auto& sphere = Object(name, position, parent).Add<engine::SphereCollider>();
        sphere.SetRadius(radius);
        sphere.SetTrigger(trigger);
        return sphere;
    }
    engine::RigidBody& Body(engine::Collider& collider, bool kinematic, bool gravity = true) {
        auto& body = collider.Owner().Add<engine::RigidBody>();
        body.SetKinematic(kinematic);
        body.SetUseGravity(gravity);
        return body;
    }
    /// Runs whole frames until `steps` more physics steps have run.
    void Steps(int steps) {
        // The target is an absolute step number, so a frame that runs no physics step just leads
        // to another frame. If one frame runs several steps, the count can go past the target.
        int64_t until = tw.Clock().physicsStepNumber + steps;
        while (tw.Clock().physicsStepNumber < until)
            tw.Frames(1);
    }

    TestWorld tw;
    // Must stay declared after the world: the constructor obtains this reference from it, and
    // members are initialised in order of declaration.
    engine::PhysicsWorld& physics;
};

}  // namespace sniper::testing
