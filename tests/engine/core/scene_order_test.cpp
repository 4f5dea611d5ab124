// The per-frame messages follow scene order through every kind of change to the tree.

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/scene.h"
#include "tests/support/test_world.h"

namespace sniper::testing {
namespace {

using engine::Ref;
using engine::SceneObject;
using Ids = std::vector<int>;

struct Calls {
    Ids frame, afterFrame;
};
Calls& Heard() {
    static Calls calls;
    return calls;
}

struct Ticker : engine::Behaviour {
    explicit Ticker(int id = 0) : id(id) {}
    int id;
    void OnFrame() override { Heard().frame.push_back(id); }
    void OnAfterFrame() override { Heard().afterFrame.push_back(id); }
};
struct Quiet : engine::Behaviour {};
struct Plain : engine::Component {};

// What one frame must send: enabled tickers on active objects, depth-first, children in order,
// components in their order.
Ids SceneOrder(const engine::Scene& scene) {
    Ids ids;
    scene.ForEachObject(
        [&](SceneObject& object) {
            for (const auto& component : object.Components()) {
                auto* ticker = dynamic_cast<Ticker*>(component.get());
                if (ticker && ticker->Enabled()) ids.push_back(ticker->id);
            }
        },
        false);
    return ids;
}

class SceneOrderTest : public ::testing::Test {
protected:
    void SetUp() override { Heard() = {}; }

    // One frame; what it sent must match the scene order just before it.
    void FrameMatchesSceneOrder(const char* step) {
        Ids expected = SceneOrder(tw.Scene());
        Heard() = {};
        tw.Frames(1);
        ASSERT_EQ(Heard().frame, expected) << step;
        ASSERT_EQ(Heard().afterFrame, expected) << step;
    }

    TestWorld tw;
    int nextId = 1;
};

// Random changes of every kind, many in one place so that its gap of keys runs out, each round
// followed by a frame that must follow the tree as it is.
TEST_F(SceneOrderTest, MessagesFollowTheTreeThroughRandomChanges) {
    std::mt19937 random(7);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    std::vector<Ref<SceneObject>> objects;
    auto anyObject = [&]() -> SceneObject* {
        std::erase_if(objects, [](const Ref<SceneObject>& ref) { return !ref; });
        return objects.empty() ? nullptr
                               : objects[static_cast<size_t>(pick(static_cast<int>(objects.size())))].Get();
    };
    auto make = [&](SceneObject* parent) -> SceneObject& {
        SceneObject& object = tw.Scene().CreateObject("O", parent);
        if (pick(3) == 0) object.Add<Quiet>();
        if (pick(4) == 0) object.Add<Plain>();
        object.Add<Ticker>(nextId++);
        objects.emplace_back(object);
        return object;
    };
    Ref<SceneObject> crowded = make(nullptr);
    for (int i = 0; i < 20; ++i)
        make(nullptr);

    for (int round = 0; round < 300; ++round) {
        for (int change = pick(6); change >= 0; --change) {
            SceneObject* a = anyObject();
            SceneObject* b = anyObject();
            switch (pick(12)) {
                case 0:
                    make(nullptr);
                    break;
                case 1:
                    make(a);
                    break;
                case 2: {  // a tree built outside the scene comes in
                    auto tree = SceneObject::Create("T");
                    tree->Add<Ticker>(nextId++);
                    SceneObject& child = tree->AdoptChild(SceneObject::Create("TC"));
                    child.Add<Ticker>(nextId++);
                    child.Add<Ticker>(nextId++);
                    SceneObject& placed = tw.Scene().Attach(std::move(tree), pick(2) ? a : nullptr);
                    objects.emplace_back(placed);
                    objects.emplace_back(placed.Child(0));
                    break;
                }
                case 3:
                    if (a && objects.size() > 10) engine::DestroyNow(*a);
                    break;
                case 4:
                    if (a) engine::Destroy(*a);
                    break;
                case 5:
                    if (a && a != b && !(b && b->IsDescendantOf(*a))) a->SetParent(pick(4) ? b : nullptr);
                    break;
                case 6:
                    if (a)
                        a->SetSiblingIndex(pick(4) ? 0 : pick(a->Parent() ? a->Parent()->ChildCount() : 30));
                    break;
                case 7:
                    if (a) a->SetActive(!a->ActiveSelf());
                    break;
                case 8:
                    if (a) {
                        if (auto* ticker = a->Get<Ticker>()) ticker->SetEnabled(!ticker->Enabled());
                    }
                    break;
                case 9:
                    if (a) a->Add<Ticker>(nextId++);
                    break;
                case 10:
                    if (a) {
                        if (auto* ticker = a->Get<Ticker>()) engine::DestroyNow(*ticker);
                    }
                    break;
                case 11:  // always in front of the same children while they last
                    if (!crowded) crowded = make(nullptr);
                    make(crowded.Get()).SetSiblingIndex(0);
                    break;
            }
        }
        FrameMatchesSceneOrder(("round " + std::to_string(round)).c_str());
    }
}

TEST_F(SceneOrderTest, InsertingAgainAndAgainInOnePlace) {
    // Each new first child halves the gap of keys in front of the others until the scene is
    // numbered again; the order holds throughout.
    SceneObject& before = tw.Scene().CreateObject("Before");
    before.Add<Ticker>(nextId++);
    SceneObject& parent = tw.Scene().CreateObject("Parent");
    SceneObject& after = tw.Scene().CreateObject("After");
    after.Add<Ticker>(nextId++);
    tw.Scene().CreateObject("Last", &parent).Add<Ticker>(nextId++);
    for (int i = 0; i < 70; ++i) {
        SceneObject& child = tw.Scene().CreateObject("First", &parent);
        child.Add<Ticker>(nextId++);
        child.SetSiblingIndex(0);
        if (i % 10 == 9) FrameMatchesSceneOrder("first children");
    }
    for (int i = 0; i < 70; ++i)
        tw.Scene().CreateObject("Deeper", &parent.Child(0)).Add<Ticker>(nextId++);
    FrameMatchesSceneOrder("grandchildren");
}

// Changes made by a behaviour while the message is being sent.
struct Meddler : engine::Behaviour {
    std::function<void()> onFrame;
    void OnFrame() override {
        if (auto act = std::exchange(onFrame, nullptr)) act();
    }
};

TEST_F(SceneOrderTest, ChangesDuringAPassTakeEffectFromTheNextPass) {
    auto& meddler = tw.Scene().CreateObject("Meddler").Add<Meddler>();
    SceneObject& a = tw.Scene().CreateObject("A");
    a.Add<Ticker>(1);
    SceneObject& b = tw.Scene().CreateObject("B");
    b.Add<Ticker>(2);
    SceneObject& c = tw.Scene().CreateObject("C");
    c.Add<Ticker>(3);
    tw.Frames(1);

    // B moves in front of A and a new one comes in front of everything: B still runs where it
    // was in this pass, the newcomer not at all.
    meddler.onFrame = [&] {
        b.SetSiblingIndex(0);
        tw.Scene().CreateObject("New").Add<Ticker>(4);
        tw.Scene().Roots().back()->SetSiblingIndex(0);
    };
    Heard() = {};
    tw.Frames(1);
    EXPECT_EQ(Heard().frame, (Ids{1, 2, 3}));
    EXPECT_EQ(Heard().afterFrame, (Ids{2, 1, 3})) << "the next pass of the same frame";

    // Destroyed now: not called afterwards, also not later in the same pass.
    meddler.onFrame = [&] { engine::DestroyNow(c); };
    Heard() = {};
    tw.Frames(1);
    EXPECT_EQ(Heard().frame, (Ids{4, 2, 1}));
    FrameMatchesSceneOrder("after the changes");
}

// Destroyed with its parent: an object attached below a dying one during its messages.
struct AttachesAtDestruction : engine::Behaviour {
    Ref<SceneObject> late;
    void OnDestroyed() override {
        SceneObject& child = Owner().GetScene()->CreateObject("Late", &Owner());
        child.Add<Ticker>(99);
        late = child;
    }
};

TEST_F(SceneOrderTest, ObjectAttachedToADyingTreeGoesWithIt) {
    auto& dying = tw.Scene().CreateObject("Dying").Add<AttachesAtDestruction>();
    engine::DestroyNow(dying.Owner());
    EXPECT_FALSE(dying.late) << "its Ref is null, not left pointing at freed memory";
    Heard() = {};
    tw.Frames(2);
    EXPECT_TRUE(Heard().frame.empty());
}

}  // namespace
}  // namespace sniper::testing
