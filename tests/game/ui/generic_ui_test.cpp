/*
 * Checks two groups of static UI helpers: ChangeTextFormat, which reads an amount and writes it to
 * a label in short form with text around it, and the calls that set or flip a bool parameter of an
 * animator. Both work at once on components in a bare world, and both accept a null component.
 */
#include "game/ui/generic_ui.h"

#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "tests/support/test_world.h"

namespace sniper::testing {
namespace {

TEST(GenericUITest, ChangeTextFormatWritesTheShortMoneyForm) {
    struct Case {
        const char* value;
        const char* perfix;
        const char* posfix;
        const char* text;
    };
    // From a thousand up, three digits are kept: 1500 becomes 1.50k, 12345 becomes 12.3k and
    // 1234567 becomes 1.23M. Negative amounts are not shortened, so -5000 is only grouped. Commas
    // must part full groups of three before the decimal point, which is why 1,50 and 1500,000
    // leave the label alone.
    const Case cases[] = {
        {"50", "", "", "50"},
        {"1500", "+", " coins", "+1.50k coins"},
        {"999", "", "$", "999$"},
        {"1234567", "", "", "1.23M"},
        {" 12345 ", "", "", "12.3k"},
        {"-5000", "", "", "-5,000"},
        {"abc", "x", "y", "unchanged"},
        {"", "", "", "unchanged"},
        {"12abc", "", "", "unchanged"},
        // Grouped as the short format writes its amounts below a thousand-fold step.
        {"1,500", "", "", "1.50k"},
        {"-5,000", "", "", "-5,000"},
        {"1,234,567.5", "", "", "1.23M"},
        {"+12,345", "", "", "12.3k"},
        {"1,50", "", "", "unchanged"},
        {",500", "", "", "unchanged"},
        {"1,,500", "", "", "unchanged"},
        {"1500,000", "", "", "unchanged"},
        {"1,500,", "", "", "unchanged"},
        {"1.500,5", "", "", "unchanged"},
    };
    TestWorld world;
    auto& text = world.Scene().CreateObject("Label").Add<engine::Text>();
    for (const Case& c : cases) {
        // Reset for each case, so that a refused value shows as an untouched label and not as the
        // result before it.
        text.SetText("unchanged");
        GenericUI::ChangeTextFormat(&text, c.value, c.perfix, c.posfix);
        EXPECT_EQ(text.text, c.text) << '"' << c.value << '"';
    }
    // With a single extra text it goes after the amount, not in front.
    GenericUI::ChangeTextFormat(&text, "2000", "!");
    EXPECT_EQ(text.text, "2.00k!");
    GenericUI::ChangeTextFormat(nullptr, "2000", "!");
}

TEST(GenericUITest, SwitchesGoToTheNamedAnimatorParameter) {
    TestWorld world;
    auto& animator = world.Scene().CreateObject("Panel").Add<engine::Animator>();
    auto controller = std::make_shared<engine::AnimationController>();
    // IsShow is the parameter that Show and ShowToggle use without being told; Open is there for
    // the calls that take a name.
    controller->AddParameter({"IsShow", engine::AnimatorParameterType::Bool});
    controller->AddParameter({"Open", engine::AnimatorParameterType::Bool});
    animator.controller = engine::AssetRef<engine::AnimationController>(controller);

    GenericUI::Show(&animator);
    EXPECT_TRUE(animator.GetBool("IsShow"));
    GenericUI::ShowToggle(&animator);
    EXPECT_FALSE(animator.GetBool("IsShow"));
    GenericUI::PlayAnim(&animator, "Open");
    EXPECT_TRUE(animator.GetBool("Open"));
    GenericUI::NameToggle(&animator, "Open");
    EXPECT_FALSE(animator.GetBool("Open"));
    GenericUI::Hide(nullptr);
}

}  // namespace
}  // namespace sniper::testing
