/*
 * Exercises the scene index that finds objects by name, by component and by the names above them,
 * and that fills references from what it finds. The index is a snapshot taken when the collector
 * is added: later objects stay unknown until Reinitialize, and destroyed ones keep their entry
 * until a search by type drops it. The fixture sets up a small tree with two objects of one name
 * and an inactive one. The name bindings near the end resolve their stored names against the same
 * tree.
 */
#include "game/foundation/collector_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/data/copy.h"
#include "game/foundation/game_object_string.h"
#include "tests/support/test_world.h"

namespace sniper::testing {
namespace {

// Carries no data; only objects the tests choose have it, so a search by type has a known answer.
struct Marker : engine::Behaviour {};

// Full paths tell objects with the same name apart and make a failed comparison readable.
std::vector<std::string> Paths(const std::vector<engine::SceneObject*>& objects) {
    std::vector<std::string> paths;
    for (auto* object : objects)
        paths.push_back(object->Path());
    return paths;
}

// MainCanvas/{PanelA/Background, PanelB/{Background, Hidden (inactive, Marker)}}, Robot.
class CollectorScriptTest : public ::testing::Test {
protected:
    // The order of creation matters. PanelA comes before PanelB, so its Background is the first
    // one under the shared name, and the collector comes last so that its snapshot holds the whole
    // tree.
    CollectorScriptTest() {
        auto& scene = tw.Scene();
        auto& canvas = scene.CreateObject("MainCanvas");
        panelA = &scene.CreateObject("PanelA", &canvas);
        backgroundA = &scene.CreateObject("Background", panelA);
        panelB = &scene.CreateObject("PanelB", &canvas);
        backgroundB = &scene.CreateObject("Background", panelB);
        hidden = &scene.CreateObject("Hidden", panelB);
        hidden->Add<Marker>();
        hidden->SetActive(false);
        robot = &scene.CreateObject("Robot");
        collector = &scene.CreateObject("Collector").Add<CollectorScript>();
    }

    TestWorld tw;
    // The world owns these objects. The pointers do not keep them alive, so one must not be
    // followed after its object went through DestroyNow.
    engine::SceneObject *panelA, *backgroundA, *panelB, *backgroundB, *hidden, *robot;
    CollectorScript* collector;
};

TEST_F(CollectorScriptTest, SharedNameGivesTheFirstUnlessAnAncestorPicksOne) {
    EXPECT_EQ(CollectorScript::Instance(), collector);
    EXPECT_EQ(collector->GetSceneGameObject("Background"), backgroundA);
    engine::Ref<engine::SceneObject> underB;
    collector->InitPropertyWhereAnyParentIs(underB, "Background", "PanelB");
    EXPECT_EQ(underB, backgroundB);
    engine::Ref<engine::Transform> transformUnderB;
    collector->InitPropertyWhereAnyParentIs(transformUnderB, "Background", "PanelB");
    EXPECT_EQ(transformUnderB, &backgroundB->GetTransform());
    // The names are those of the object, its root and its parent, in this order.
    EXPECT_EQ(collector->GetSceneGameObject("Background", "MainCanvas", "PanelB"), backgroundB);
    EXPECT_EQ(Paths(collector->GetSceneGameObjects("Background")),
              (std::vector<std::string>{"MainCanvas/PanelA/Background", "MainCanvas/PanelB/Background"}));
}

TEST_F(CollectorScriptTest, InactiveObjectsAreFoundLikeActiveOnes) {
    EXPECT_EQ(collector->GetSceneGameObject("Hidden"), hidden);
    EXPECT_NE(collector->GetSceneGameObject<Marker>("Hidden"), nullptr);
    EXPECT_EQ(collector->GetSceneGameObject<Marker>(), hidden->Get<Marker>());
    // The one Marker sits on an inactive object, so a count of 1 shows that the search by type
    // does not filter by activity either.
    EXPECT_EQ(collector->GetSceneGameObjects<Marker>().size(), 1u);
}

TEST_F(CollectorScriptTest, LaterCopiesNeedAReinitializeAndCarryTheCopyName) {
    engine::SceneObject& copy = engine::CreateCopy(*robot);
    // The copy is in the scene but not in the snapshot yet. Once it is, its suffix keeps it apart
    // from the original, so the lookup of "Robot" does not change.
    EXPECT_EQ(collector->GetSceneGameObject("Robot(Clone)"), nullptr);
    collector->Reinitialize();
    EXPECT_EQ(collector->GetSceneGameObject("Robot(Clone)"), &copy);
    EXPECT_EQ(collector->GetSceneGameObject("Robot"), robot);
}

TEST_F(CollectorScriptTest, FilledReferencesAreLeftAlone) {
    // Starts with the second Background on purpose: a lookup by name would give the first, so an
    // overwrite would show.
    engine::Ref<engine::SceneObject> object = backgroundB;
    collector->InitProperty(object, "Background");
    EXPECT_EQ(object, backgroundB);
    engine::Ref<Marker> marker = hidden->Get<Marker>();
    // This Marker would satisfy the search below, and Reinitialize makes it known. The reference
    // is thus kept because it is filled, not because nothing was found.
    tw.Scene().CreateObject("Other").Add<Marker>();
    collector->Reinitialize();
    collector->InitPropertyWhereRootIs(marker, "Other", "Other");
    EXPECT_EQ(marker, hidden->Get<Marker>());

    engine::Ref<engine::SceneObject> empty;
    collector->InitProperty(empty, "Robot");
    EXPECT_EQ(empty, robot);
}

TEST_F(CollectorScriptTest, DestroyedReferenceIsRefilledByNameOnlyInTheNameForms) {
    auto& victim = tw.Scene().CreateObject("Victim");
    victim.Add<Marker>();
    engine::Ref<engine::SceneObject> byName = &victim;
    engine::Ref<Marker> byRoot = victim.Get<Marker>();
    // Both references now lead to a destroyed object. What they do next depends on the form that
    // fills them.
    engine::DestroyNow(victim);
    collector->InitProperty(byName, "Robot");
    EXPECT_EQ(byName, robot) << "a destroyed object counts as unset";
    // Hidden has a Marker and lies under MainCanvas, so there is something to find; the stale
    // reference is what blocks the fill.
    collector->InitPropertyWhereRootIs(byRoot, "Hidden", "MainCanvas");
    EXPECT_EQ(byRoot, nullptr) << "the root form treats any stored reference as set";
}

TEST_F(CollectorScriptTest, DestroyedObjectsAreSkippedAndPruned) {
    engine::DestroyNow(*backgroundA);
    EXPECT_EQ(collector->GetSceneGameObjects("Background").size(), 1u);
    // The lookup does not move on to the living Background in PanelB, unlike the list above, which
    // skips the dead entry and returns that one.
    EXPECT_EQ(collector->GetSceneGameObject("Background"), nullptr) << "the index keeps the first one";
    // The size is taken after the two lookups by name, so the drop by 1 belongs to the search by
    // type and shows that the others leave the dead entry in place.
    const size_t before = collector->m_allGameObjects.size();
    collector->GetSceneGameObject<Marker>();
    EXPECT_EQ(collector->m_allGameObjects.size(), before - 1);
}

TEST_F(CollectorScriptTest, NameAndAncestorSearches) {
    EXPECT_EQ(Paths(collector->GetSceneGameObjectsNameContain("Panel")),
              (std::vector<std::string>{"MainCanvas/PanelA", "MainCanvas/PanelB"}));
    // Both texts match as parts of a name: "ground" is in both Backgrounds, but "elB" only in
    // PanelB.
    EXPECT_EQ(Paths(collector->FindAllWhereAnyParentIs("ground", "elB")),
              (std::vector<std::string>{"MainCanvas/PanelB/Background"}));
    EXPECT_EQ(Paths(collector->FindAllWhereAnyParentIs("ground", "")),
              (std::vector<std::string>{"MainCanvas/PanelA/Background", "MainCanvas/PanelB/Background"}));
    // "Canvas" matches MainCanvas, two steps above the Backgrounds, so the search climbs past the
    // direct parent.
    EXPECT_EQ(Paths(collector->FindAllWhereAnyParentIs("Background", "Canvas")).size(), 2u)
        << "each object once";
}

TEST_F(CollectorScriptTest, ARootNeverMatchesASearchThatNeedsAParent) {
    EXPECT_EQ(collector->GetSceneGameObject("Robot", "Robot", "Robot"), nullptr);
    engine::Ref<engine::SceneObject> found;
    collector->InitPropertyWhereRootParentIs(found, "Robot", "Robot", "Robot");
    EXPECT_EQ(found, nullptr);
    // The search starts above the object, so an object cannot count as its own parent.
    collector->InitPropertyWhereAnyParentIs(found, "Robot", "Robot");
    EXPECT_EQ(found, nullptr);
    // The failed fills left the reference empty, so this call is still free to set it.
    collector->InitPropertyWhereRootIs(found, "Robot", "Robot");
    EXPECT_EQ(found, robot) << "a root is its own root";
}

TEST_F(CollectorScriptTest, MissingObjectsAreReportedOnlyWithTheDebugSwitch) {
    engine::Ref<Marker> marker;
    collector->InitProperty(marker, "Nothing");
    EXPECT_TRUE(tw.Log().Lines().empty());
    CollectorScript::Debug::Channel().isDebug = true;
    // Robot exists but has no Marker, so a missing component is reported like a missing object.
    collector->InitProperty(marker, "Robot");
    EXPECT_TRUE(
        tw.Log().Contains("CollectorScript: Probably you must Re-initialize Collector through context menu"));
    marker = hidden->Get<Marker>();
    // Filling a reference that is already set is reported too, with a different message.
    collector->InitProperty(marker, "Hidden");
    EXPECT_TRUE(tw.Log().Contains("CollectorScript: Already initialized property didnt inited"));
}

TEST_F(CollectorScriptTest, BindingsSaveAndResolveNames) {
    GameObjectString binding;
    binding.m_nameOfObject = "Kept";
    // Overwriting the name while nothing is bound would lose the only way to find the object
    // later.
    binding.SaveName();
    EXPECT_EQ(binding.m_nameOfObject, "Kept") << "unbound: the stored name stays";

    GameObjectString unnamed;
    unnamed.LoadByName();
    unnamed.LoadByRootChildName("MainCanvas");
    unnamed.LoadByParentChildName("PanelB");
    EXPECT_EQ(unnamed.gameObject(), nullptr) << "an empty name resolves nothing";

    GameObjectString background;
    background.m_nameOfObject = "Background";
    background.LoadByParentChildName("PanelB");
    EXPECT_EQ(background.gameObject(), backgroundB);
    background.SetActive(false);
    EXPECT_FALSE(backgroundB->ActiveSelf());
    // The binding holds the object itself, so a rename does not break it; the stored name catches
    // up at the next SaveName.
    backgroundB->SetName("Renamed");
    background.SaveName();
    EXPECT_EQ(background.m_nameOfObject, "Renamed");
}

TEST(CollectorScriptLookupTest, InstanceIsBuiltOnFirstUseAndReplacedWhenDestroyed) {
    TestWorld tw;
    EXPECT_EQ(CollectorScript::Instance(), nullptr);
    auto& first = tw.Scene().CreateObject("First").Add<CollectorScript>();
    EXPECT_EQ(CollectorScript::Instance(), &first);
    // The lookup must not hold on to the destroyed collector, or the second one would never become
    // the instance.
    engine::DestroyNow(first.Owner());
    auto& second = tw.Scene().CreateObject("Second").Add<CollectorScript>();
    EXPECT_EQ(CollectorScript::Instance(), &second);
    // A collector's snapshot includes the object it sits on.
    EXPECT_EQ(second.GetSceneGameObject("Second"), &second.Owner());
}

}  // namespace
}  // namespace sniper::testing
