/*
 * Exercises a list of active items that has to keep activation order while entries leave and come
 * back. Add receives the item together with an int that the list fills with the entry's position,
 * and Remove takes that int to find the entry. Removal leaves a hole, which a later read closes,
 * so positions may change between calls.
 */
#include "engine/core/active_list.h"

#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "tests/support/test_world.h"

namespace sniper::testing {
namespace {

struct Listed : engine::Behaviour {
    int slot = -1;
};

TEST(ActiveListTest, KeepsActivationOrderThroughRemovalsAndReAdds) {
    TestWorld tw;
    engine::ActiveList<Listed> list;
    std::vector<Listed*> items;
    for (int i = 0; i < 5; ++i) items.push_back(&tw.Scene().CreateObject("L").Add<Listed>());
    for (Listed* item : items) list.Add(*item, item->slot);
    list.Add(*items[0], items[0]->slot);  // a second add changes nothing

    list.Remove(items[1]->slot);
    list.Remove(items[3]->slot);
    list.Remove(items[3]->slot);  // a second removal too
    EXPECT_EQ(list.Count(), 3u);
    EXPECT_EQ(list.Items(), (std::vector<Listed*>{items[0], items[2], items[4]}));

    list.Add(*items[1], items[1]->slot);  // back at the end
    list.Remove(items[0]->slot);
    EXPECT_EQ(list.Items(), (std::vector<Listed*>{items[2], items[4], items[1]}));
    // Item 1 was added behind 0, 2 and 4, at position 3. Removing item 0 and reading Items() moves
    // it to 2, so this check must come after that read.
    EXPECT_EQ(items[1]->slot, 2) << "slots follow the closed gaps";
}

TEST(ActiveListTest, AnItemDestroyedWithoutRemovalIsDropped) {
    TestWorld tw;
    engine::ActiveList<Listed> list;
    auto& kept = tw.Scene().CreateObject("Kept").Add<Listed>();
    auto& gone = tw.Scene().CreateObject("Gone").Add<Listed>();
    list.Add(kept, kept.slot);
    list.Add(gone, gone.slot);
    engine::DestroyNow(gone.Owner());
    tw.Frames(1);  // frees the destroyed object
    int other = -1;
    auto& third = tw.Scene().CreateObject("Third").Add<Listed>();
    list.Add(third, other);
    list.Remove(other);  // a hole makes the next read compact
    EXPECT_EQ(list.Items(), (std::vector<Listed*>{&kept}));
}

}  // namespace
}  // namespace sniper::testing
