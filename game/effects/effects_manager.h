#pragma once
// EffectsManager: makes the short-lived feedback effects — the money-earned number over a place
// in the world (the one the game flow uses), the plus-money text on the canvas, a rising 3D coin,
// a shine on an object and a burst of 3D coins that flies out and then to the camera. Each effect
// is a copy of a designer template that goes after its time (and at a level change); nothing is
// kept between effects. One per scene.

#include <string_view>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/data/template.h"
#include "engine/loop/routine.h"
#include "engine/math/curve.h"
#include "engine/math/types.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_rect.h"
#include "game/effects/int_range.h"
#include "game/foundation/debug_log.h"

namespace sniper {

class EffectsManager : public engine::Behaviour {
public:
    static constexpr std::string_view kDebugName = "EffectsManager";
    using Debug = DebugLog<EffectsManager>;

    /// Uniform local scale of a shine copy, whatever the template's own.
    static constexpr float kShineScale = 0.1f;
    /// Camera-space canvas plane of a coin burst, world units in front of the main camera.
    static constexpr float kBurstPlaneDistance = 6.0f;
    /// Local position of a burst under its holder.
    static constexpr engine::Vec3 kBurstOffset{0, 0, 3};
    /// A coin this close to its destination has arrived; one this small has shrunk.
    static constexpr float kArrivedDistance = 0.02f;
    static constexpr float kShrunkScale = 0.02f;
    static constexpr float kVanishedScale = 0.001f;

    engine::AssetRef<engine::Template> oldMoneyEffectTemplate;
    engine::Ref<engine::Transform> oldMoneyEffectTr;
    /// Switched to camera space while a coin burst runs.
    engine::Ref<engine::Canvas> canvas;
    engine::AssetRef<engine::Template> m_coinEffect;
    engine::AssetRef<engine::Template> m_coinModel;
    engine::Ref<engine::Transform> m_moneyHolderTr;
    /// Coins per burst, both ends included.
    IntRange m_moneyCount;
    /// Seconds of the fly-out phase.
    float m_timeOfEffectFly = 2;
    /// Units per second of the fly-in phase.
    float m_speedOfFlyToIcon = 3;
    /// Degrees per second about world up.
    float m_rotationSpeed = 20;
    float m_startSize = 1;
    float m_targetSizeDuringIconFly = 1;
    /// Scale units per second toward m_targetSizeDuringIconFly while flying in.
    float m_changeSizeSpeed = 1;
    /// Scale units per second of shrinking once arrived.
    float m_disappearSpeed = 1;
    /// Speed factor of the fly-out phase over its progress 0 … 1.
    engine::Curve m_speedOfEffectFlyCurve;
    engine::Ref<engine::UiRect> m_moneyIcon;
    engine::AssetRef<engine::Template> shineTemplate;
    engine::AssetRef<engine::Template> earningTemplate;
    /// Parent of the earning numbers, on the overlay canvas.
    engine::Ref<engine::Transform> earningPanel;
    engine::AssetRef<engine::Template> coinTemplate;
    double m_testMoney = 0;

    /// The registered instance; when none is, the first one of the scene, set up on the way.
    /// Null when the scene has none.
    static EffectsManager* Instance();

    /// The earned amount over `worldPos`, placed at the main camera's screen point of it (also
    /// when the place is behind the camera).
    void CreateEarningEffect(engine::Vec3 worldPos, double money);
    void SpawnOldMoneyEffect(engine::Vec3 posOnCanvas, double money, float existTime, float moveSpeed);
    void Create3DCoinEffect(engine::Vec3 position, float scale, float duration, float animationSpeed,
                            bool isRotateToCamera);
    void CreateShineEffect(engine::Transform* parent, engine::Vec3 offset, float duration);
    /// A burst of coins that flies out and then to the camera; only a show, it pays nothing.
    void SpawnMoneyEffect3D(double addMoney);

    /// Offset from the main camera to where the burst's coins fly.
    engine::Vec3 WorldMoneyIconPos() const { return m_worldMoneyIconPos; }

    void OnCreate() override;
    void Reflect(engine::Fields& f) override;

private:
    void Initialize();
    void TestMoneySpawn();
    void SetCanvasToCamera();
    void SetCanvasToOverlay();
    engine::Routine CoinBurstRoutine(engine::Ref<engine::SceneObject> burst,
                                     std::vector<engine::Ref<engine::Transform>> coins,
                                     std::vector<engine::Vec3> directions);

    engine::Vec3 m_worldMoneyIconPos{0.0f};
};

}  // namespace sniper
