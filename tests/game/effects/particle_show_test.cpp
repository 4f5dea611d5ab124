#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "game/effects/level_complete_explosion.h"
#include "game/effects/particle_systems_play.h"
#include "tests/game/effects/effects_fixture.h"

namespace sniper::testing {
namespace {

using Entries = std::vector<ParticleShowEntry>;

class ParticleShowTest : public EffectsFixture {
protected:
    /// Entries for systems with the given delays, each on its own object.
    Entries Show(const std::vector<float>& delays) {
        Entries entries;
        for (float delay : delays) {
            ParticleShowEntry entry;
            entry.ps = &System(Object("System"));
            entry.m_delay = delay;
            entries.push_back(entry);
        }
        return entries;
    }

    struct Timeline {
        std::vector<int> startFrame;  // first frame after the show's start that emits; -1 never
        std::vector<int> stopFrame;   // first frame after that which no longer emits; -1 never
    };
    /// Runs `frames` frames after `play` and notes when each entry's system starts and stops.
    Timeline Record(const Entries& entries, const std::function<void()>& play, int frames) {
        Timeline t{std::vector<int>(entries.size(), -1), std::vector<int>(entries.size(), -1)};
        play();
        for (int frame = 1; frame <= frames; ++frame) {
            tw.Frames(1);
            for (size_t i = 0; i < entries.size(); ++i) {
                const bool emitting = entries[i].ps->IsEmitting();
                if (emitting && t.startFrame[i] < 0) t.startFrame[i] = frame;
                if (!emitting && t.startFrame[i] >= 0 && t.stopFrame[i] < 0) t.stopFrame[i] = frame;
            }
        }
        return t;
    }
};

TEST_F(ParticleShowTest, SystemsStartAtTheirDelaysAndAllStopAtTheLifetime) {
    // At 60 frames a second: delay 0 plays in the first step, 1 s and 2 s once the show's clock
    // has passed them, one at the lifetime never; everything stops after 5 s.
    const std::vector<float> delays = {0, 1, 2, 5};
    struct Case {
        const char* name;
        std::function<Entries&()> entries;
        std::function<void()> play;
    };
    auto& explosion = Object("Explosion").Add<LevelCompleteExplosion>();
    auto& plain = Object("Show").Add<ParticleSystemsPlay>();
    explosion.m_data = Show(delays);
    plain.m_data = Show(delays);
    ASSERT_EQ(LevelCompleteExplosion::Instance(), &explosion);
    const Case cases[] = {
        {"LevelCompleteExplosion", [&]() -> Entries& { return explosion.m_data; },
         [&] { LevelCompleteExplosion::Instance()->PlayEffect(); }},
        {"ParticleSystemsPlay", [&]() -> Entries& { return plain.m_data; }, [&] { plain.PlayEffect(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Entries& entries = c.entries();
        const Timeline t = Record(entries, c.play, 400);
        EXPECT_EQ(t.startFrame[0], 1);
        EXPECT_NEAR(t.startFrame[1], 61, 1);
        EXPECT_NEAR(t.startFrame[2], 121, 1);
        EXPECT_EQ(t.startFrame[3], -1);
        for (size_t i = 0; i < 3; ++i)
            EXPECT_NEAR(t.stopFrame[i], 301, 1);
        for (const ParticleShowEntry& entry : entries)
            EXPECT_FALSE(entry.m_isStarted);
    }
}

TEST_F(ParticleShowTest, AnEmptyShowRunsOutAndTheNextShowPlaysAgain) {
    auto& explosion = Object("Explosion").Add<LevelCompleteExplosion>();
    explosion.PlayEffect();
    tw.Frames(400);
    explosion.m_data = Show({0});
    const Timeline t = Record(
        explosion.m_data, [&] { explosion.PlayEffect(); }, 400);
    EXPECT_EQ(t.startFrame[0], 1);
    EXPECT_NEAR(t.stopFrame[0], 301, 1);
}

TEST_F(ParticleShowTest, OverlappingShowsShareTheStartedFlags) {
    auto& explosion = Object("Explosion").Add<LevelCompleteExplosion>();
    explosion.m_data = Show({0, 3});
    explosion.PlayEffect();
    tw.Frames(60);
    explosion.PlayEffect();  // one second later
    // Frames from the second start at which each system stops emitting. The first show's end
    // (4 s on) stops both and clears the flags, and the second show's step at the same end of
    // frame starts them again, so they are seen to stop only at the second show's end.
    std::vector<std::vector<int>> stops(2);
    std::vector<bool> was = {true, false};
    for (int frame = 1; frame <= 400; ++frame) {
        tw.Frames(1);
        for (size_t i = 0; i < 2; ++i) {
            const bool emitting = explosion.m_data[i].ps->IsEmitting();
            if (was[i] && !emitting) stops[i].push_back(frame);
            was[i] = emitting;
        }
    }
    for (const std::vector<int>& s : stops) {
        ASSERT_EQ(s.size(), 1u);
        EXPECT_NEAR(s[0], 301, 1);
    }
    for (const ParticleShowEntry& entry : explosion.m_data)
        EXPECT_FALSE(entry.m_isStarted);
}

TEST_F(ParticleShowTest, ASecondExplosionRemovesItsOwnObject) {
    auto& first = Object("First").Add<LevelCompleteExplosion>();
    const engine::Ref<engine::SceneObject> second(&Object("Second"));
    second->Add<LevelCompleteExplosion>();
    tw.Frames(1);
    EXPECT_EQ(LevelCompleteExplosion::Instance(), &first);
    EXPECT_FALSE(second) << "the second one is gone";
}

TEST_F(ParticleShowTest, SimplePlayRestartsSystemsThatPlayWhenActivated) {
    auto& show = Object("Show").Add<ParticleSystemsPlay>();
    show.m_data = Show({0, 0});
    for (ParticleShowEntry& entry : show.m_data)
        entry.ps->main.playOnAwake = true;
    show.SimplePlayEffects(0.5f);
    tw.Frames(25);
    for (const ParticleShowEntry& entry : show.m_data)
        EXPECT_FALSE(entry.ps->IsEmitting());
    tw.Frames(10);
    for (const ParticleShowEntry& entry : show.m_data) {
        EXPECT_TRUE(entry.ps->IsEmitting());
        EXPECT_TRUE(entry.ps->Owner().ActiveSelf());
    }
}

}  // namespace
}  // namespace sniper::testing
