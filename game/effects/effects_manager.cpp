/*
 * Spawns effects from templates: money numbers, single coins, shines and a coin burst that gathers
 * at one point. The simple ones are copied, placed and handed to their own script, or straight to
 * EffectCopies to book their end. The burst works differently: SpawnMoneyEffect3D switches the
 * canvas to the camera, creates the coins and starts CoinBurstRoutine, which moves them, destroys
 * the burst and puts the canvas back to overlay. A call whose main template is not set creates
 * nothing.
 */
#include "game/effects/effects_manager.h"

#include <algorithm>
#include <utility>

#include "engine/core/fields.h"
#include "engine/core/scene_object.h"
#include "engine/core/single_instance.h"
#include "engine/data/copy.h"
#include "engine/loop/world.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/render/camera.h"
#include "game/effects/coin_entity_3d.h"
#include "game/effects/earning_item.h"
#include "game/effects/effect_copies.h"
#include "game/effects/effects_script.h"
#include "game/foundation/coroutine_actions.h"

namespace sniper {

namespace {

using Single = engine::SingleInstance<EffectsManager>;

// Null for an empty reference, so a copy can still be made, just without a parent.
engine::SceneObject* ObjectOf(const engine::Ref<engine::Transform>& transform) {
    engine::Transform* t = transform.Get();
    return t ? &t->Owner() : nullptr;
}

float FrameTime() {
    return engine::World::Current().GetClock().frameTime;
}

}  // namespace

EffectsManager* EffectsManager::Instance() {
    return Single::Get([](EffectsManager& manager) { manager.Initialize(); });
}

void EffectsManager::Initialize() {
    SetEnabled(true);
    Debug::D("EffectsManager.DebugEnabled");
}

void EffectsManager::OnCreate() {
    Single::Claim(*this, engine::DuplicatePolicy::DestroyNewObject, [] { return Instance(); });
}

void EffectsManager::CreateEarningEffect(engine::Vec3 worldPos, double money) {
    if (!earningTemplate) return;
    engine::SceneObject& copy = engine::CreateCopy(*earningTemplate, ObjectOf(earningPanel));
    // The number sits on a screen panel, so the world point is converted to a screen point.
    // Without a main camera the copy keeps the position it was created with.
    if (const engine::Camera* camera = engine::Camera::Main()) {
        copy.GetTransform().SetPosition(camera->WorldToScreen(worldPos));
    }
    if (EarningItem* item = copy.Get<EarningItem>()) {
        item->SetAndShow(money);
    } else {
        // Without an EarningItem nothing else would book the copy's end, so it is booked here with
        // the same time.
        EffectCopies::Track(copy, EarningItem::kShowSeconds);
    }
}

void EffectsManager::SpawnOldMoneyEffect(engine::Vec3 posOnCanvas, double money, float existTime,
                                         float moveSpeed) {
    if (!oldMoneyEffectTemplate) return;
    const engine::Quat rotation = oldMoneyEffectTemplate->Root().GetTransform().LocalRotation();
    engine::SceneObject& copy =
        engine::CreateCopy(*oldMoneyEffectTemplate, ObjectOf(oldMoneyEffectTr), posOnCanvas, rotation);
    if (EffectsScript* script = copy.Get<EffectsScript>()) {
        script->SetUp(money, existTime, moveSpeed);
    } else {
        EffectCopies::Track(copy, existTime);
    }
}

void EffectsManager::Create3DCoinEffect(engine::Vec3 position, float scale, float duration,
                                        float animationSpeed, bool isRotateToCamera) {
    if (!coinTemplate) return;
    const engine::Quat rotation = coinTemplate->Root().GetTransform().LocalRotation();
    engine::SceneObject& copy = engine::CreateCopy(*coinTemplate, nullptr, position, rotation);
    if (isRotateToCamera) {
        if (const engine::Camera* camera = engine::Camera::Main()) {
            // Points from the coin to the camera, because LookRotation expects a direction and not
            // a place; the reverse difference would turn the coin away.
            const engine::Vec3 toCamera = camera->GetTransform().Position() - position;
            copy.GetTransform().SetRotation(engine::LookRotation(toCamera, engine::axis::Up));
        }
    }
    if (CoinEntity3D* coin = copy.Get<CoinEntity3D>()) {
        coin->Run(scale, animationSpeed, duration);
    } else {
        EffectCopies::Track(copy, duration);
    }
}

void EffectsManager::CreateShineEffect(engine::Transform* parent, engine::Vec3 offset, float duration) {
    Debug::D("CreateShineEffect {0}, ({1:.2f}, {2:.2f}, {3:.2f}), {4}",
             parent ? parent->Owner().Name() : "null", offset.x, offset.y, offset.z, duration);
    if (!shineTemplate) return;
    engine::SceneObject& copy = engine::CreateCopy(*shineTemplate, parent ? &parent->Owner() : nullptr);
    // Set after parenting, so the offset counts from the parent.
    copy.GetTransform().SetLocalPosition(offset);
    copy.GetTransform().SetLocalScale({kShineScale, kShineScale, kShineScale});
    EffectCopies::Track(copy, duration);
}

void EffectsManager::TestMoneySpawn() {
    SpawnMoneyEffect3D(m_testMoney);
}

void EffectsManager::SetCanvasToCamera() {
    engine::Canvas* target = canvas.Get();
    if (!target) return;
    target->renderMode = engine::CanvasRenderMode::ScreenCamera;
    target->worldCamera = engine::Camera::Main();
    target->planeDistance = kBurstPlaneDistance;
}

// Only the mode is put back; the camera and plane distance keep their values until
// SetCanvasToCamera writes them again.
void EffectsManager::SetCanvasToOverlay() {
    if (engine::Canvas* target = canvas.Get()) target->renderMode = engine::CanvasRenderMode::ScreenOverlay;
}

void EffectsManager::SpawnMoneyEffect3D(double addMoney) {
    // The amount is only shown by the coins that fly; the burst adds no money.
    (void)addMoney;
    if (!m_coinEffect) return;
    SetCanvasToCamera();
    engine::SceneObject& burst = engine::CreateCopy(*m_coinEffect, ObjectOf(m_moneyHolderTr));
    burst.GetTransform().SetLocalPosition(kBurstOffset);
    // A time of -1 books no removal: the routine destroys the burst once its coins are done, while
    // the entry lets DestroyAll take it sooner.
    EffectCopies::Track(burst, -1);

    engine::Random& random = engine::World::Current().GetRandom();
    // Range leaves out its upper end, so the + 1 makes the larger count reachable: a range of 5 to
    // 8 gives 5, 6, 7 or 8 coins.
    const int count = random.Range(m_moneyCount.x, m_moneyCount.y + 1);
    std::vector<engine::Ref<engine::Transform>> coins;
    std::vector<engine::Vec3> directions;
    // Without a coin model the lists stay empty; the routine still runs, finds nothing to wait for
    // in its second phase and cleans up.
    for (int i = 0; i < count && m_coinModel; ++i) {
        engine::SceneObject& coin = engine::CreateCopy(*m_coinModel, &burst);
        engine::Transform& transform = coin.GetTransform();
        transform.SetLocalScale({m_startSize, m_startSize, m_startSize});
        transform.SetRotation(random.Rotation());
        const engine::Ref<engine::Transform> coinRef(&transform);
        // Copied into a local, so the spin action does not depend on this manager still being
        // there.
        const float rotationSpeed = m_rotationSpeed;
        CoroutineActions::DoActionUntilConditionIsTrue(
            [coinRef] { return coinRef && coinRef->Owner().IsActiveInScene(); },
            [coinRef, rotationSpeed] {
                // The host may wait past the end of a frame in which the coin went.
                if (engine::Transform* spun = coinRef.Get()) {
                    spun->Rotate(engine::axis::Up, rotationSpeed * FrameTime(), engine::Space::World);
                }
            });
        coins.push_back(coinRef);
        // Grows together with the coin list, so index i means the same coin in both. The unit
        // length gives all coins the same outward speed.
        directions.push_back(random.OnUnitSphere());
    }
    StartRoutine(CoinBurstRoutine(&burst, std::move(coins), std::move(directions)));
}

// Runs in two phases: the coins first spread along their own directions, then fly to the icon,
// shrink and are hidden. The parameters are taken by value because the routine lives on after its
// caller returns. The burst is tested again after each end-of-frame wait, since DestroyAll may
// have removed it meanwhile.
engine::Routine EffectsManager::CoinBurstRoutine(engine::Ref<engine::SceneObject> burst,
                                                 std::vector<engine::Ref<engine::Transform>> coins,
                                                 std::vector<engine::Vec3> directions) {
    float t = 0;
    // A fly time of 0 or less skips this phase, which also keeps the division by it below from
    // meeting 0.
    while (t < m_timeOfEffectFly) {
        co_await engine::WaitEndOfFrame{};
        if (!burst) break;
        const float dt = FrameTime();
        // The curve is read by the elapsed share of the phase: 0.25 seconds into a 0.5 second
        // flight reads it at 0.5.
        const float speed = m_speedOfEffectFlyCurve.Evaluate(t / m_timeOfEffectFly);
        for (size_t i = 0; i < coins.size(); ++i) {
            if (engine::Transform* coin = coins[i].Get()) {
                coin->SetPosition(coin->Position() + directions[i] * dt * speed);
            }
        }
        t += dt;
    }
    while (burst) {
        co_await engine::WaitEndOfFrame{};
        if (!burst) break;
        const float dt = FrameTime();
        const engine::Camera* camera = engine::Camera::Main();
        // Worked out anew each frame, so the goal follows a moving camera. The offset is added
        // unrotated, so it runs along the world axes.
        const engine::Vec3 destination =
            (camera ? camera->GetTransform().Position() : engine::Vec3{0.0f}) + m_worldMoneyIconPos;
        // Stays true only if no coin still has to fly or shrink in this frame.
        bool done = true;
        for (const engine::Ref<engine::Transform>& ref : coins) {
            engine::Transform* coin = ref.Get();
            if (!coin) continue;
            // The order of the tests gives each coin its stages: fly while changing size, then
            // shrink on the spot, then be hidden.
            if (engine::Distance(coin->Position(), destination) >= kArrivedDistance) {
                // MoveTowards stops at its target, so a long frame cannot carry a coin past the
                // icon.
                coin->SetPosition(
                    engine::MoveTowards(coin->Position(), destination, m_speedOfFlyToIcon * dt));
                const engine::Vec3 target{m_targetSizeDuringIconFly};
                coin->SetLocalScale(engine::MoveTowards(coin->LocalScale(), target, m_changeSizeSpeed * dt));
                done = false;
            } else if (coin->LocalScale().x > kShrunkScale) {
                // The shrink aims at kVanishedScale but counts as finished at kShrunkScale, so the
                // first must not be larger than the second, or this stage would not end.
                const engine::Vec3 target{kVanishedScale};
                coin->SetLocalScale(engine::MoveTowards(coin->LocalScale(), target, m_disappearSpeed * dt));
                done = false;
            } else {
                // Also ends the coin's spin, whose condition reads whether the coin is active.
                coin->Owner().SetActive(false);
            }
        }
        if (done) {
            co_await engine::WaitFrame{};
            // The burst may have gone during the extra frame, so the reference is resolved again.
            if (engine::SceneObject* object = burst.Get()) engine::Destroy(*object);
            break;
        }
    }
    // Reached both after a finished flight and after an early removal of the burst, so the canvas
    // does not stay in camera mode.
    SetCanvasToOverlay();
}

void EffectsManager::Reflect(engine::Fields& f) {
    f("oldMoneyEffectTemplate", oldMoneyEffectTemplate);
    f("oldMoneyEffectTr", oldMoneyEffectTr);
    f("canvas", canvas);
    f("m_coinEffect", m_coinEffect);
    f("m_coinModel", m_coinModel);
    f("m_moneyHolderTr", m_moneyHolderTr);
    f("m_moneyCount", m_moneyCount);
    f("m_timeOfEffectFly", m_timeOfEffectFly);
    f("m_speedOfFlyToIcon", m_speedOfFlyToIcon);
    f("m_rotationSpeed", m_rotationSpeed);
    f("m_startSize", m_startSize);
    f("m_targetSizeDuringIconFly", m_targetSizeDuringIconFly);
    f("m_changeSizeSpeed", m_changeSizeSpeed);
    f("m_disappearSpeed", m_disappearSpeed);
    f("m_speedOfEffectFlyCurve", m_speedOfEffectFlyCurve);
    f("m_moneyIcon", m_moneyIcon);
    f("m_worldMoneyIconPos", m_worldMoneyIconPos);
    f("shineTemplate", shineTemplate);
    f("earningTemplate", earningTemplate);
    f("earningPanel", earningPanel);
    f("coinTemplate", coinTemplate);
    f("m_testMoney", m_testMoney);
}

}  // namespace sniper
