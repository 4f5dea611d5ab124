/*
 * Checks how ButtonOutlook switches a button between looks: the image's tint and sprite, whether
 * the button can be clicked, which children are active and which texts can be written. The fixture
 * builds the button inactive, so a test can still change the looks, the default index or the
 * components. Activating the root then runs the widget's creation, which applies the default look,
 * and later changes go through SetOutlook and ChangeCurrentOutlookText. Results are read back
 * mainly from the image, button, child objects and texts.
 */
#include "game/ui/button_outlook.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/render/texture_2d.h"
#include "engine/ui/image.h"
#include "tests/support/test_world.h"

namespace sniper::testing {
namespace {

// A button with three looks and the children they switch:
//   Button (Image, Button, ButtonOutlook)
//     Price, Level, Badge / BadgeIcon, Stashed (inactive)
// Look 0 shows Price and Level, look 1 only Price, look 2 only BadgeIcon (under the hidden
// Badge). Each look has its own tint, clickability and sprite; looks 0 and 1 own two texts.
class ButtonOutlookTest : public ::testing::Test {
protected:
    ButtonOutlookTest() {
        engine::Scene& scene = world.Scene();
        root = &scene.CreateObject("Button");
        root->SetActive(false);  // the looks are set up before the widget's creation runs
        image = &root->Add<engine::Image>();
        button = &root->Add<engine::Button>();
        price = &scene.CreateObject("Price", root);
        level = &scene.CreateObject("Level", root);
        badge = &scene.CreateObject("Badge", root);
        badgeIcon = &scene.CreateObject("BadgeIcon", badge);
        stashed = &scene.CreateObject("Stashed", root);
        // Inactive before the widget's first use, so it must be neither remembered nor switched
        // on. ActiveChildren would list its name if it were.
        stashed->SetActive(false);
        priceText = &price->Add<engine::Text>();
        levelText = &level->Add<engine::Text>();

        auto texture = engine::AssetRef<engine::Texture2D>(engine::Texture2D::Create(4, 4));
        outlook = &root->Add<ButtonOutlook>();
        for (int i = 0; i < 3; ++i) {
            ButtonOutlook::Outlook look;
            // Only look 0 can be clicked, so `interactable` alone tells it from the other two.
            look.isInteractable = i == 0;
            look.color = Tint(i);
            // The texture is shared but each look gets a sprite of its own, so comparing sprites
            // reveals a wrong look.
            look.sprite = engine::AssetRef<engine::Sprite>(engine::Sprite::Create(texture, {0, 0, 4, 4}));
            outlook->outlooks.push_back(look);
        }
        outlook->outlooks[0].gosToActivate = {price, level};
        outlook->outlooks[0].texts = {priceText, levelText};
        outlook->outlooks[1].gosToActivate = {price, nullptr};  // missing entries are skipped
        // Look 1 keeps the level text in its list although it does not show the Level object:
        // texts and activated objects are independent.
        outlook->outlooks[1].texts = {priceText, levelText};
        outlook->outlooks[2].gosToActivate = {badgeIcon};
    }

    static engine::Color Tint(int look) { return {0.1f * static_cast<float>(look + 1), 0.5f, 0.5f, 1}; }

    /// The look the button shows, read off its tint (-1 for none of them).
    int Shown() const {
        for (int i = 0; i < 3; ++i) {
            // Exact comparison of floats works because the look's colour came from the same
            // function. An untouched image is white and matches none of the three.
            if (image->color == Tint(i)) return i;
        }
        return -1;
    }
    std::string ActiveChildren() const {
        std::string names;
        for (engine::SceneObject* child : {price, level, badge, badgeIcon, stashed}) {
            // ActiveSelf ignores the parents, which is why BadgeIcon is listed while Badge is
            // hidden. Names keep the order of the list above, with one space between them.
            if (child->ActiveSelf()) names += (names.empty() ? "" : " ") + child->Name();
        }
        return names;
    }

    TestWorld world;
    // These point into the scene held by `world`. Once a test destroys one of the objects, as the
    // last test does with `button`, its pointer must not be used again.
    engine::SceneObject* root;
    engine::Image* image;
    engine::Button* button;
    engine::SceneObject *price, *level, *badge, *badgeIcon, *stashed;
    engine::Text *priceText, *levelText;
    ButtonOutlook* outlook;
};

TEST_F(ButtonOutlookTest, CreationAppliesTheClampedDefaultLook) {
    // With three looks, 7 is clamped to index 2, and `currentOutlookId` keeps the clamped value.
    outlook->defaultOutlookId = 7;
    root->SetActive(true);
    EXPECT_EQ(outlook->currentOutlookId, 2);
    EXPECT_EQ(Shown(), 2);
    EXPECT_FALSE(button->interactable);
    EXPECT_EQ(image->sprite, outlook->outlooks[2].sprite);
    EXPECT_EQ(ActiveChildren(), "BadgeIcon") << "every child active at first use is hidden first";
    // The four are Price, Level, Badge and BadgeIcon, so children of children count too.
    EXPECT_EQ(outlook->childObjects.size(), 4u) << "the inactive child is not remembered";
}

TEST_F(ButtonOutlookTest, SetOutlookClampsTheIndexAndSkipsTheCurrentLookUnlessForced) {
    root->SetActive(true);
    struct Step {
        int id;
        bool forced;
        int shown;
        const char* children;
    };
    // The rows run in turn on one widget. Each starts from the look the row before left, so the
    // children list also shows that the old look's objects were hidden.
    const Step steps[] = {
        {9, false, 2, "BadgeIcon"},     // past the end: the last look
        {-4, false, 0, "Price Level"},  // negative: the first look
        {1, false, 1, "Price"},         //
        {0, false, 0, "Price Level"},   // back to the first after another one
        {0, true, 0, "Price Level"},    //
    };
    for (const Step& step : steps) {
        outlook->SetOutlook(step.id, step.forced);
        EXPECT_EQ(Shown(), step.shown) << "SetOutlook(" << step.id << ")";
        EXPECT_EQ(button->interactable, step.shown == 0) << "SetOutlook(" << step.id << ")";
        EXPECT_EQ(ActiveChildren(), step.children) << "SetOutlook(" << step.id << ")";
    }

    outlook->SetOutlook(2, false);
    // Tint and icon are changed by hand so that applying the look again would show. The unforced
    // call must leave both as they are, and the forced one must restore them.
    image->color = engine::Color::Black;
    badgeIcon->SetActive(false);
    outlook->SetOutlook(2, false);
    EXPECT_EQ(image->color, engine::Color::Black) << "the current look is not applied again";
    EXPECT_FALSE(badgeIcon->ActiveSelf());
    outlook->SetOutlook(2, true);
    EXPECT_EQ(Shown(), 2);
    EXPECT_TRUE(badgeIcon->ActiveSelf());
}

TEST_F(ButtonOutlookTest, TextsGoToTheCurrentLookOnlyWhenItHasThatText) {
    root->SetActive(true);
    // The id is an index into the current look's `texts`, so 1 is the level text.
    outlook->ChangeCurrentOutlookText(1, "LEVEL 4");
    EXPECT_EQ(levelText->text, "LEVEL 4");
    // Look 0 has two texts. 2 is one past the end and -1 lies before the start; both are ignored.
    for (int textId : {2, -1}) {
        outlook->ChangeCurrentOutlookText(textId, "nope");
        EXPECT_EQ(priceText->text, "");
        EXPECT_EQ(levelText->text, "LEVEL 4");
    }
    outlook->SetOutlook(2, false);
    outlook->ChangeCurrentOutlookText(0, "120");
    EXPECT_EQ(priceText->text, "") << "the maxed look has no texts";
}

TEST_F(ButtonOutlookTest, AnEmptyLookListIsReportedAndChangesNothing) {
    outlook->outlooks.clear();
    root->SetActive(true);
    EXPECT_TRUE(world.Log().Contains("Outlooks not initialized", engine::LogLevel::Error));
    // Even a forced call must not index the empty list. The image keeps its initial white and no
    // child is hidden.
    outlook->SetOutlook(1, true);
    outlook->ChangeCurrentOutlookText(0, "120");
    EXPECT_EQ(image->color, engine::Color::White);
    EXPECT_TRUE(button->interactable);
    EXPECT_EQ(ActiveChildren(), "Price Level Badge BadgeIcon");
    EXPECT_EQ(outlook->CurrentOutlook(), nullptr);
}

TEST_F(ButtonOutlookTest, WithoutAButtonTheLookWaitsUntilOneIsAttached) {
    engine::Destroy(*button);
    // Destruction needs a frame to finish, so it runs before activation; creation must find no
    // Button.
    world.Frames(1);
    root->SetActive(true);
    EXPECT_TRUE(
        world.Log().Contains("Button not attached for ButtonOutlook Button", engine::LogLevel::Error));
    EXPECT_EQ(Shown(), -1);
    EXPECT_FALSE(outlook->isButtonAttached);

    // SetOutlook looks for the button again, so one added after creation is picked up and the
    // requested look is applied in the same call.
    engine::Button& added = root->Add<engine::Button>();
    outlook->SetOutlook(1, true);
    EXPECT_TRUE(outlook->isButtonAttached);
    EXPECT_EQ(outlook->button.Get(), &added);
    EXPECT_EQ(Shown(), 1);
    EXPECT_EQ(ActiveChildren(), "Price");
}

}  // namespace
}  // namespace sniper::testing
