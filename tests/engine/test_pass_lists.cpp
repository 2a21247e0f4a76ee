// The world keeps each object's active-in-hierarchy flag and its lists of
// behaviours to start and to update instead of working them out every frame.
// Each case changes the tree in one of the ways that must reach those lists
// (switching objects on and off, moving them between parents, destroying and
// adding during a pass, enabling from Awake) and checks what the next passes
// call, in the order a walk over every behaviour would.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Widgets.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

std::vector<std::string> g_log;

class Ticker : public Behaviour {
public:
    std::string label;
    std::function<void()> onUpdate;
    std::function<void()> onAwake;
    void Awake() override {
        if (onAwake) onAwake();
    }
    void Start() override { g_log.push_back(label + ".Start"); }
    void Update() override {
        g_log.push_back(label + ".Update");
        if (onUpdate) {
            auto f = onUpdate;  // a call may replace itself
            f();
        }
    }
};

// Only LateUpdate: the update pass has nothing of it to visit.
class LateOnly : public Behaviour {
public:
    std::string label;
    void LateUpdate() override { g_log.push_back(label + ".Late"); }
};

class PassListTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_log.clear();
    }
    Ticker* make(const std::string& label, GameObject* parent = nullptr) {
        GameObject* o = GameObject::Create(label, parent ? &parent->transform : nullptr);
        auto* t = o->AddComponent<Ticker>();
        t->label = label;
        return t;
    }
    // The calls of one frame.
    std::vector<std::string> frame() {
        g_log.clear();
        frames(1);
        return g_log;
    }
    using Calls = std::vector<std::string>;
};

TEST_F(PassListTest, ActiveFlagFollowsSetActiveReparentingAndDestruction) {
    GameObject* root = GameObject::Create("Root");
    GameObject* mid = GameObject::Create("Mid", &root->transform);
    GameObject* leaf = GameObject::Create("Leaf", &mid->transform);
    GameObject* other = GameObject::Create("Other");
    EXPECT_TRUE(leaf->activeInHierarchy());

    root->SetActive(false);
    EXPECT_FALSE(mid->activeInHierarchy());
    EXPECT_FALSE(leaf->activeInHierarchy());
    leaf->SetActive(false);
    root->SetActive(true);
    EXPECT_TRUE(mid->activeInHierarchy());
    EXPECT_FALSE(leaf->activeInHierarchy()) << "its own flag still holds it off";
    leaf->SetActive(true);
    EXPECT_TRUE(leaf->activeInHierarchy());

    // Moving under an inactive parent and back out again.
    other->SetActive(false);
    mid->transform.SetParent(&other->transform);
    EXPECT_FALSE(mid->activeInHierarchy());
    EXPECT_FALSE(leaf->activeInHierarchy());
    EXPECT_TRUE(root->activeInHierarchy());
    mid->transform.SetParent(nullptr);
    EXPECT_TRUE(leaf->activeInHierarchy());

    World::Get().DestroyImmediate(mid);
    EXPECT_FALSE(leaf->activeInHierarchy());
}

TEST_F(PassListTest, UpdatesFollowActivationReparentingAndEnabling) {
    GameObject* parent = GameObject::Create("Parent");
    Ticker* a = make("a");
    Ticker* b = make("b", parent);
    Ticker* c = make("c");
    EXPECT_EQ(frame(), (Calls{"a.Start", "b.Start", "c.Start", "a.Update", "b.Update", "c.Update"}));

    parent->SetActive(false);
    EXPECT_EQ(frame(), (Calls{"a.Update", "c.Update"}));
    // Out from under the inactive parent: back in its place, between a and c.
    b->gameObject->transform.SetParent(nullptr);
    EXPECT_EQ(frame(), (Calls{"a.Update", "b.Update", "c.Update"}));
    a->gameObject->transform.SetParent(&parent->transform);
    EXPECT_EQ(frame(), (Calls{"b.Update", "c.Update"}));
    c->SetEnabled(false);
    EXPECT_EQ(frame(), (Calls{"b.Update"}));
    c->SetEnabled(true);
    parent->SetActive(true);
    EXPECT_EQ(frame(), (Calls{"a.Update", "b.Update", "c.Update"}));
}

TEST_F(PassListTest, ChangesDuringAPassReachItAsAWalkWould) {
    Ticker* a = make("a");
    Ticker* b = make("b");
    Ticker* c = make("c");
    Ticker* d = make("d");
    frames(1);

    // b switches d off and a off: d is skipped in this pass, a (behind) had its turn.
    b->onUpdate = [&] {
        d->gameObject->SetActive(false);
        a->SetEnabled(false);
    };
    EXPECT_EQ(frame(), (Calls{"a.Update", "b.Update", "c.Update"}));
    // b switches both on again: d (ahead) runs in this pass, a (behind) from the next.
    b->onUpdate = [&] {
        d->gameObject->SetActive(true);
        a->SetEnabled(true);
        b->onUpdate = nullptr;
    };
    EXPECT_EQ(frame(), (Calls{"b.Update", "c.Update", "d.Update"}));
    EXPECT_EQ(frame(), (Calls{"a.Update", "b.Update", "c.Update", "d.Update"}));

    // Destroyed during the pass: gone at once from it, the object at the end of the frame.
    b->onUpdate = [&] {
        World::Get().DestroyImmediate(c->gameObject);
        Destroy(d->gameObject);
        b->onUpdate = nullptr;
    };
    EXPECT_EQ(frame(), (Calls{"a.Update", "b.Update", "d.Update"}));
    EXPECT_EQ(frame(), (Calls{"a.Update", "b.Update"}));
}

TEST_F(PassListTest, ComponentsAddedDuringAPassStartInTheNextFrame) {
    Ticker* a = make("a");
    frames(1);
    a->onUpdate = [&] {
        auto* n = a->gameObject->AddComponent<Ticker>();
        n->label = "n";
        auto* late = a->gameObject->AddComponent<LateOnly>();
        late->label = "late";
        a->onUpdate = nullptr;
    };
    EXPECT_EQ(frame(), (Calls{"a.Update"}));
    EXPECT_EQ(frame(), (Calls{"n.Start", "a.Update", "n.Update", "late.Late"}));
}

TEST_F(PassListTest, StartsWaitForTheirObjectAndKeepTheQueuesOrder) {
    GameObject* shelf = GameObject::Create("Shelf");
    Ticker* a = make("a", shelf);
    shelf->SetActive(false);  // a was enabled, then put away before its start
    make("b");
    EXPECT_EQ(frame(), (Calls{"b.Start", "b.Update"}));
    EXPECT_EQ(frame(), (Calls{"b.Update"}));
    shelf->SetActive(true);
    EXPECT_EQ(frame(), (Calls{"a.Start", "a.Update", "b.Update"}));
    (void)a;
}

TEST_F(PassListTest, EnablingInAwakeStartsOnceInTheFirstFrame) {
    // A template whose behaviour switches on a sibling, disabled in the file, from its Awake.
    GameObject* box = GameObject::Create("Box");
    World::Get().BeginBatch();
    auto* sleeper = box->AddComponent<Ticker>();
    sleeper->label = "sleeper";
    sleeper->SetEnabled(false);
    auto* waker = box->AddComponent<Ticker>();
    waker->label = "waker";
    waker->onAwake = [&] { sleeper->SetEnabled(true); };
    World::Get().EndBatch();
    World::Get().Activate(box);
    EXPECT_EQ(frame(), (Calls{"sleeper.Start", "waker.Start", "sleeper.Update", "waker.Update"}));
    EXPECT_EQ(frame(), (Calls{"sleeper.Update", "waker.Update"}));
}

TEST_F(PassListTest, LookupsByTypeFindBasesAndInterfacesOfEachClass) {
    GameObject* o = GameObject::Create("Widget");
    auto* button = o->AddComponent<Button>();
    auto* image = o->AddComponent<Image>();
    // Asked twice: the second answer comes from what the first learnt.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(o->GetComponent<Button>(), button);
        EXPECT_EQ(o->GetComponent<Selectable>(), button);
        EXPECT_EQ(o->GetComponent<IPointerClickHandler>(), static_cast<IPointerClickHandler*>(button));
        EXPECT_EQ(o->GetComponent<Graphic>(), image);
        EXPECT_EQ(o->GetComponent<Toggle>(), nullptr);
        EXPECT_EQ(o->GetComponents<Behaviour>().size(), 2u);
    }
}

TEST_F(PassListTest, InteractableFollowsCanvasGroupsAndReparenting) {
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* locked = GameObject::Create("Locked", &canvas->transform);
    auto* group = locked->AddComponent<CanvasGroup>();
    GameObject* o = GameObject::Create("Button", &canvas->transform);
    auto* button = o->AddComponent<Button>();
    EXPECT_TRUE(button->IsInteractable());

    group->interactable = false;
    o->transform.SetParent(&locked->transform);
    EXPECT_FALSE(button->IsInteractable()) << "moved under a locked group";
    group->interactable = true;
    EXPECT_TRUE(button->IsInteractable()) << "the group's flag is read afresh";
    group->interactable = false;
    group->SetEnabled(false);
    EXPECT_TRUE(button->IsInteractable()) << "a disabled group locks nothing";
    group->SetEnabled(true);
    auto* own = o->AddComponent<CanvasGroup>();
    own->ignoreParentGroups = true;
    EXPECT_TRUE(button->IsInteractable()) << "its own group ignores the parent's";
    Destroy(own);
    frames(1);
    EXPECT_FALSE(button->IsInteractable()) << "its own group destroyed";
}

// The graphic a selectable tints is kept until the tree changes or its
// target points elsewhere.
TEST_F(PassListTest, ASelectableTintsTheGraphicItTargetsNow) {
    GameObject* o = GameObject::Create("Button");
    auto* button = o->AddComponent<Button>();
    auto* own = o->AddComponent<Image>();
    GameObject* icon = GameObject::Create("Icon", &o->transform);
    auto* iconImage = icon->AddComponent<Image>();
    button->interactable = false;
    frames(1);
    EXPECT_EQ(own->tint, button->disabledColor);

    button->targetGraphic = ObjectRef("Icon");
    frames(1);
    EXPECT_EQ(iconImage->tint, button->disabledColor) << "pointed at another object";
    Destroy(iconImage);
    frames(1);
    auto* fresh = icon->AddComponent<Image>();
    frames(1);
    EXPECT_EQ(fresh->tint, button->disabledColor) << "the target's graphic replaced";
    own->tint = glm::vec4(1.0f);
    button->targetGraphic = ObjectRef();
    frames(1);
    EXPECT_EQ(own->tint, button->disabledColor) << "back to its own graphic";
}

}  // namespace
