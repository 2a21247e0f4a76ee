// The layout keeps the interface's tree between frames and reads the tree
// again only when its shape changes. Each row changes something after a
// layout (a field written directly, a parent moved, an object switched off
// and on, the screen resized, the tree reshaped) and checks that the very
// next layout shows it, as a walk of the whole tree would.
#include <functional>

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "tests/ui/UiFixture.h"

using namespace engine;

namespace {

class LayoutCacheTest : public testing_support::UiTest {
public:
    void SetUp() override {
        UiTest::SetUp();
        build();
    }
    // A canvas with a 400 x 200 panel in the middle, an icon in the panel's
    // bottom left corner and a badge in its top right, laid out once.
    void build() {
        canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        panel = rect("Panel", canvas, {0.5f, 0.5f}, {400, 200}, {0, 0});
        icon = rect("Icon", panel, {0.0f, 0.0f}, {20, 20}, {10, 10});
        icon->AddComponent<Image>();
        badge = rect("Badge", panel, {1.0f, 1.0f}, {20, 20}, {-10, -10});
        badge->AddComponent<Image>();
        UI::Layout();
    }
    static GameObject* rect(const std::string& name, GameObject* parent, glm::vec2 anchor, glm::vec2 size,
                            glm::vec2 at) {
        GameObject* o = GameObject::Create(name, &parent->transform);
        auto* r = RectTransform::Of(o);
        r->anchorMin = r->anchorMax = anchor;
        r->sizeDelta = size;
        r->anchoredPosition = at;
        return o;
    }
    static RectTransform* rt(GameObject* o) { return o->GetComponent<RectTransform>(); }
    static glm::vec2 centre(GameObject* o) {
        UI::Layout();
        return rt(o)->ScreenCenter();
    }
    // Where o's graphic stands in the draw list, -1 when it is not drawn.
    static int drawn(GameObject* o) {
        const auto& items = UI::items();
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i].graphic->gameObject == o) return static_cast<int>(i);
        return -1;
    }
    GameObject* canvas = nullptr;
    GameObject* panel = nullptr;
    GameObject* icon = nullptr;
    GameObject* badge = nullptr;
};

// The panel's bottom left is at (440, 260) on the 1280 x 720 screen.
TEST_F(LayoutCacheTest, RectanglesFollowEveryInputAfterALayout) {
    struct Row {
        const char* change;
        std::function<void(LayoutCacheTest&)> apply;
        glm::vec2 iconCentre;
        bool iconDrawn = true;
    };
    const Row rows[] = {
        {"child's field written directly", [](auto& t) { rt(t.icon)->anchoredPosition.x = 30; }, {470, 270}},
        {"parent moved", [](auto& t) { rt(t.panel)->anchoredPosition.x += 100; }, {550, 270}},
        {"parent resized", [](auto& t) { rt(t.panel)->sizeDelta.x = 600; }, {350, 270}},
        {"anchors and pivot written",
         [](auto& t) {
             rt(t.icon)->anchorMin = rt(t.icon)->anchorMax = {0.5f, 0.5f};
             rt(t.icon)->pivot = {0, 0};
         },
         {660, 380}},
        {"parent moved by its transform", [](auto& t) { t.panel->transform.localPosition.y -= 50; }, {450, 220}},
        // An object switched off keeps its place, so code may read it before switching it on.
        {"parent moved while the child is off",
         [](auto& t) {
             t.icon->SetActive(false);
             UI::Layout();
             rt(t.panel)->anchoredPosition.x += 100;
         },
         {550, 270},
         false},
        {"child switched on again after its parent moved",
         [](auto& t) {
             t.icon->SetActive(false);
             UI::Layout();
             rt(t.panel)->anchoredPosition.x += 100;
             UI::Layout();
             t.icon->SetActive(true);
         },
         {550, 270}},
        {"child's field written while its parent is off, then the parent switched on",
         [](auto& t) {
             t.panel->SetActive(false);
             UI::Layout();
             rt(t.icon)->anchoredPosition.x = 30;
             UI::Layout();
             t.panel->SetActive(true);
         },
         {470, 270}},
        // An icon at half its picture's size: sized, then its size written at
        // once, back to the very size it was last laid out at.
        {"sized to a picture, then halved",
         [](auto& t) {
             rt(t.icon)->SetSize({40, 40});
             rt(t.icon)->sizeDelta *= 0.5f;
         },
         {450, 270}},
        {"screen resized (the canvas scales by 2)", [](auto&) { Screen::SetSize(2560, 1440); }, {900, 540}},
        {"moved under the canvas itself",
         [](auto& t) { t.icon->transform.SetParent(&t.canvas->transform, false); },
         {10, 10}},
        {"parent re-parented into a moved holder",
         [](auto& t) {
             GameObject* holder = rect("Holder", t.canvas, {0.5f, 0.5f}, {400, 200}, {-100, 0});
             t.panel->transform.SetParent(&holder->transform, false);
         },
         {350, 270}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.change);
        World::Get().Reset();
        Screen::SetSize(1280, 720);
        build();
        ASSERT_EQ(centre(icon), glm::vec2(450, 270));
        row.apply(*this);
        glm::vec2 c = centre(icon);
        EXPECT_NEAR(c.x, row.iconCentre.x, 1e-3);
        EXPECT_NEAR(c.y, row.iconCentre.y, 1e-3);
        EXPECT_EQ(drawn(icon) >= 0, row.iconDrawn);
    }
}

// After a layout, the next one places only the rectangles whose inputs
// changed; the counts are the rectangles placed (the root canvas aside).
TEST_F(LayoutCacheTest, ALayoutPlacesOnlyWhatChanged) {
    UI::Layout();
    EXPECT_EQ(UI::LastLayoutPlaced(), 0) << "nothing changed";
    GameObject* label = rect("Label", panel, {0.5f, 0.5f}, {100, 20}, {0, 0});
    auto* text = label->AddComponent<Text>();
    UI::Layout();
    EXPECT_EQ(UI::LastLayoutPlaced(), 1) << "the new label";

    struct Row {
        const char* change;
        std::function<void(LayoutCacheTest&)> apply;
        int placed;
    };
    const Row rows[] = {
        {"a label's text (no rectangle depends on it)", [&](auto&) { text->text = "Hello there"; }, 0},
        {"the label sized to its text", [&](auto&) { rt(label)->sizeDelta.x = text->preferredWidth(); }, 1},
        {"an anchor of the icon", [](auto& t) { rt(t.icon)->anchorMin = {0.1f, 0.0f}; }, 1},
        {"the icon moved by its transform", [](auto& t) { t.icon->transform.localPosition.x += 5; }, 1},
        {"the panel moved (its children lie in its own rectangle)",
         [](auto& t) { rt(t.panel)->anchoredPosition.x = 20; }, 1},
        {"the panel resized: it and its three children", [](auto& t) { rt(t.panel)->sizeDelta.x = 500; }, 4},
        {"a screen of the same shape (the canvas's scale alone)", [](auto&) { Screen::SetSize(2560, 1440); }, 0},
        {"a taller screen: the canvas's rectangle, so the panel", [](auto&) { Screen::SetSize(1280, 960); }, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.change);
        row.apply(*this);
        UI::Layout();
        EXPECT_EQ(UI::LastLayoutPlaced(), row.placed);
        UI::Layout();
        EXPECT_EQ(UI::LastLayoutPlaced(), 0) << "and nothing the time after";
    }
    EXPECT_GE(drawn(label), 0);
    // What was left in place is where a full layout puts it.
    const glm::vec2 kept = rt(badge)->ScreenCenter();
    World::Get().Reset();
    Screen::SetSize(1280, 960);
    build();
    rt(panel)->anchoredPosition.x = 20;
    rt(panel)->sizeDelta.x = 500;
    const glm::vec2 fresh = centre(badge);
    EXPECT_NEAR(kept.x, fresh.x, 1e-3);
    EXPECT_NEAR(kept.y, fresh.y, 1e-3);
}

TEST_F(LayoutCacheTest, TheDrawListFollowsActivityComponentsAndOrder) {
    ASSERT_LT(drawn(icon), drawn(badge));

    panel->SetActive(false);
    UI::Layout();
    EXPECT_EQ(drawn(icon), -1);
    EXPECT_EQ(drawn(badge), -1);
    panel->SetActive(true);
    icon->GetComponent<Image>()->SetEnabled(false);
    UI::Layout();
    EXPECT_EQ(drawn(icon), -1);
    EXPECT_GE(drawn(badge), 0);
    icon->GetComponent<Image>()->SetEnabled(true);

    // A sibling moved first draws first.
    badge->transform.SetAsFirstSibling();
    UI::Layout();
    EXPECT_LT(drawn(badge), drawn(icon));

    // A group added after a layout fades its subtree; its alpha is read each layout.
    auto* group = panel->AddComponent<CanvasGroup>();
    group->alpha = 0.5f;
    UI::Layout();
    ASSERT_GE(drawn(icon), 0);
    EXPECT_FLOAT_EQ(UI::items()[static_cast<size_t>(drawn(icon))].alpha, 0.5f);
    group->alpha = 0.25f;
    group->interactable = false;
    UI::Layout();
    EXPECT_FLOAT_EQ(UI::items()[static_cast<size_t>(drawn(icon))].alpha, 0.25f);
    EXPECT_FALSE(UI::items()[static_cast<size_t>(drawn(icon))].interactable);

    // A graphic destroyed, an object destroyed, an object added: gone or there at the next layout.
    Destroy(icon->GetComponent<Image>());
    Destroy(badge);
    GameObject* added = rect("Added", panel, {0, 0}, {20, 20}, {50, 10});
    added->AddComponent<Image>();
    frames(1);
    UI::Layout();
    EXPECT_EQ(drawn(icon), -1);
    EXPECT_EQ(GameObject::FindByPath("Canvas/Panel/Badge"), nullptr);
    EXPECT_GE(drawn(added), 0);
    EXPECT_EQ(rt(added)->ScreenCenter(), glm::vec2(490, 270));

    // A second canvas sorted over the first draws after it; the order is read each layout.
    GameObject* top = GameObject::Create("Top");
    top->AddComponent<Canvas>()->sortingOrder = 5;
    GameObject* cover = rect("Cover", top, {0.5f, 0.5f}, {10, 10}, {0, 0});
    cover->AddComponent<Image>();
    UI::Layout();
    EXPECT_GT(drawn(cover), drawn(added));
    top->GetComponent<Canvas>()->sortingOrder = -5;
    UI::Layout();
    EXPECT_LT(drawn(cover), drawn(added));
}

// A frame nobody touches places the rectangles for the frame's code without
// listing what is drawn; whoever asks for the list next (a ray, the drawing)
// gets the one a full layout would give at that moment.
TEST_F(LayoutCacheTest, PlacingWithoutListingLeavesTheListToItsNextReader) {
    const glm::vec2 iconAt = rt(icon)->ScreenCenter();
    rt(panel)->anchoredPosition.x += 100;
    badge->SetActive(false);
    GameObject* added = rect("Added", panel, {0, 0}, {20, 20}, {50, 10});
    added->AddComponent<Image>();
    UI::PlaceRectangles();
    EXPECT_EQ(rt(icon)->ScreenCenter(), iconAt + glm::vec2(100, 0)) << "placed at once";
    EXPECT_EQ(drawn(badge), -1);
    EXPECT_GE(drawn(added), 0);
    EXPECT_EQ(UI::Raycast(rt(added)->ScreenCenter()), added);

    // The next ray after a placing pass looks at what is there then.
    UI::PlaceRectangles();
    added->SetActive(false);
    EXPECT_EQ(UI::Raycast(rt(added)->ScreenCenter()), nullptr);

    // A frame with nobody touching draws what a frame with a touch would.
    badge->SetActive(true);
    frames(1);
    EXPECT_GE(drawn(badge), 0);
    EXPECT_EQ(drawn(added), -1);
}

}  // namespace
