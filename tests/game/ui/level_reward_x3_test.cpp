// The reward panel's x3 button asks for a rewarded ad: it can be pressed only while the ad gateway
// has one ready, and says why when it cannot.

#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "game/economy/show_ads.h"
#include "tests/game/flow/start_scene_fixture.h"

namespace sniper::testing {
namespace {

class LevelRewardX3Test : public StartSceneTest {
protected:
    void OpenRewardPanel() {
        Start();
        ASSERT_TRUE(World().Click("TapToPlayButton"));
        Ui().ShowLevelRewardPanel(3);
        World().Frames(30);
    }

    engine::Button& X3() { return *Ui().levelRewardPanel.levelRewardX3Button; }
    /// Which of the two labels shows: true for "CLAIM x3", false for the no-ad reason.
    void ExpectLabel(bool claim) {
        EXPECT_EQ(ObjectActive("LevelRewardX3Text"), claim);
        EXPECT_EQ(ObjectActive("LevelRewardX3NoAdText"), !claim);
    }
};

TEST_F(LevelRewardX3Test, WithoutAReadyAdItShowsWhyAndATapPaysNothing) {
    OpenRewardPanel();
    EXPECT_FALSE(X3().interactable);
    ExpectLabel(false);
    const double money = Data().money;
    const int32_t counter = Data().currentLevel;
    Level* level = Level::Instance();

    World().Click("LevelRewardX3Button");
    World().Frames(5);
    EXPECT_EQ(Data().money, money);
    EXPECT_EQ(Data().currentLevel, counter);
    EXPECT_EQ(Level::Instance(), level) << "the tap built the next level";
    EXPECT_TRUE(IsOpen(Ui().levelRewardPanel));
    EXPECT_EQ(ShowAds::Instance()->successCallback.HandlerCount(), 0) << "an ad was asked for";
}

TEST_F(LevelRewardX3Test, FollowsTheAdWhileThePanelIsOpen) {
    OpenRewardPanel();
    ShowAds& ads = *ShowAds::Instance();
    ads.FakeRewardAdReady(true);
    World().Frames(1);
    EXPECT_TRUE(X3().interactable);
    ExpectLabel(true);

    ads.FakeRewardAdReady(false);
    World().Frames(1);
    EXPECT_FALSE(X3().interactable);
    ExpectLabel(false);

    ads.FakeRewardAdReady(true);
    World().Frames(1);
    ASSERT_TRUE(World().Click("LevelRewardX3Button"));
    EXPECT_EQ(ads.successCallback.HandlerCount(), 1);
    EXPECT_FALSE(IsOpen(Ui().levelRewardPanel));
}

}  // namespace
}  // namespace sniper::testing
