/*
 * Drives the UI through simulated pointer, keyboard and script input, then checks component state,
 * hit tests and rendered pixels. One group of tests loads a ready-made scene, and the other builds
 * single widgets in code under a canvas created on demand. Most checks follow the same order: feed
 * input, step frames so that it is dispatched, then read the result. Coordinates are screen pixels
 * on a 1280 by 720 display with y growing upwards, so the expected numbers can be worked out from
 * anchors and sizes.
 */
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <set>
#include <sstream>

#include "app/Commands.h"
#include "data/kit/DragDrop.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/render/Display.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Widgets.h"
#include "tests/ui/UiFixture.h"

using namespace engine;

namespace {

// A behaviour that layouts wire buttons to by method name.
class ShopProbe : public Behaviour {
public:
    // Runs up over a whole test and is not reset between steps, so a later check that still
    // expects 1 proves that the steps in between added no click.
    int bought = 0;
    FIELDS()
    void Awake() override { RegisterMethod("OnBuy", [this] { ++bought; }); }
};
// The tests get this component from the loaded scene without adding it themselves, so it has to be
// registered before the scene is built.
REGISTER_COMPONENT(ShopProbe)

class UiScreenTest : public testing_support::UiTest {
protected:
    // The base set-up and the scene load must come before the lookups. Both pointers refer to
    // components of the scene, so tests use them without freeing them.
    void SetUp() override {
        UiTest::SetUp();
        ASSERT_TRUE(SceneManager::LoadSceneNow("UiScreen"));
        frames(1);
        shop = GameObject::FindByPath("Shop")->GetComponent<ShopProbe>();
        buy = GameObject::FindByPath("Canvas/Panel/Buy")->GetComponent<Button>();
    }
    ShopProbe* shop = nullptr;
    Button* buy = nullptr;
};

TEST_F(UiScreenTest, LayoutPlacesAnchoredRectanglesInScreenPixels) {
    UI::Layout();
    auto* panel = GameObject::FindByPath("Canvas/Panel")->GetComponent<RectTransform>();
    // The panel leaves a margin of 20 on each side: 1280 - 40 = 1240 and 720 - 40 = 680.
    EXPECT_EQ(panel->size(), glm::vec2(1240, 680));
    // Bottom-right anchored, pivot at its bottom right, 20 in from the panel's corner.
    glm::vec3 c[4];
    // Index 3 is the bottom-right corner and index 1 the top-left. The right edge is at 1240, so a
    // button 200 wide starts at 1040.
    buy->GetComponent<RectTransform>()->GetWorldCorners(c);
    EXPECT_NEAR(c[3].x, 1280 - 20 - 20, 1e-3);
    EXPECT_NEAR(c[3].y, 20 + 20, 1e-3);
    EXPECT_NEAR(c[1].x, 1240 - 200, 1e-3);
    // Moving the transform moves the anchored position with it.
    auto* seed = GameObject::FindByPath("Canvas/Panel/Seed");
    seed->transform.setPosition({seed->transform.position().x + 15, seed->transform.position().y, 0});
    UI::Layout();
    // The seed starts 40 from its anchor, and the move of 15 makes 55. The second layout pass
    // comes before this read.
    EXPECT_NEAR(seed->GetComponent<RectTransform>()->anchoredPosition.x, 55, 1e-3);
}

TEST_F(UiScreenTest, ATapOnAButtonClicksItsListenersAndTheLayoutsMethod) {
    int codeClicks = 0;
    // Two routes are counted apart: this listener added in code, and the method name that the
    // layout wires to the probe. One tap must fire each exactly once.
    buy->onClick.AddListener([&] { ++codeClicks; });
    glm::vec2 p = centre("Canvas/Panel/Buy");
    EXPECT_EQ(EventSystem::RaycastTop(p), GameObject::FindByPath("Canvas/Panel/Buy/Label"));  // the label takes the hit
    // The topmost hit is the label, yet the click must reach the button, so the press has to pass
    // from the child to its parent.
    tap(p);
    EXPECT_EQ(shop->bought, 1);
    EXPECT_EQ(codeClicks, 1);

    // A press that slides off the button before release is no click.
    Input::PointerDown(p);
    frames(1);
    EXPECT_EQ(buy->image()->activeSprite()->name, "Button_Buy_Down");
    // Well outside the button, which covers x 1040 to 1240 and y 40 to 120.
    Input::PointerMove({100, 600});
    frames(1);
    Input::PointerUp({100, 600});
    frames(1);
    EXPECT_EQ(shop->bought, 1);
    EXPECT_EQ(buy->image()->activeSprite()->name, "Button_Buy");

    // Set back to true after the tap, so that the next refusal can come only from the canvas
    // group.
    buy->interactable = false;
    tap(p);
    EXPECT_EQ(shop->bought, 1);
    buy->interactable = true;
    // A canvas group that stops interaction locks the whole panel.
    GameObject::FindByPath("Canvas/Panel")->AddComponent<CanvasGroup>()->interactable = false;
    tap(p);
    EXPECT_EQ(shop->bought, 1);
}

TEST_F(UiScreenTest, PointerOverUiAndEnterExit) {
    // Added directly by its C++ type below, so unlike the probe it needs no registration. Deriving
    // from the two handler interfaces is what makes it a receiver of the events.
    struct Hover : Behaviour, IPointerEnterHandler, IPointerExitHandler {
        int enters = 0, exits = 0;
        void OnPointerEnter(PointerEventData&) override { ++enters; }
        void OnPointerExit(PointerEventData&) override { ++exits; }
    };
    auto* h = GameObject::FindByPath("Canvas/Panel/Field")->AddComponent<Hover>();
    Input::PointerDown(centre("Canvas/Panel/Field"));
    frames(1);
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject());
    EXPECT_EQ(h->enters, 1);
    Input::PointerMove({640, 700});  // the panel's image takes no hits: over nothing
    frames(1);
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject());
    EXPECT_EQ(h->exits, 1);
    Input::PointerUp({640, 700});
    frames(1);
    // Releasing over nothing must not count as a second enter.
    EXPECT_EQ(h->enters, 1);
}

TEST_F(UiScreenTest, DragAndDropHandsTheDraggedItemToTheTrack) {
    auto* item = GameObject::FindByPath("Canvas/Panel/Seed")->GetComponent<Brindle::DragDropItem>();
    auto* track = GameObject::FindByPath("Canvas/Panel/Field")->GetComponent<Brindle::DragDropTrack>();
    std::vector<Brindle::DragDropItem*> received;
    int begins = 0, ends = 0;
    // Keeps every delivery and not just the latest, so the size shows both a missing hand-over and
    // a repeated one.
    track->onTrack.AddListener([&](Brindle::DragDropItem* i) { received.push_back(i); });
    item->onBeginDrag.AddListener([&] { ++begins; });
    item->onEndDrag.AddListener([&](PointerEventData&) { ++ends; });

    // Disabled (as items start): no copy, no begin, but the end still fires; the drop hands over nothing.
    drag(centre("Canvas/Panel/Seed"), centre("Canvas/Panel/Field"));
    EXPECT_EQ(begins, 0);
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(received.empty());

    item->SetEnabled();
    Input::PointerDown(centre("Canvas/Panel/Seed"));
    frames(1);
    for (int i = 1; i <= 4; ++i) {
        // Moves in quarters of the way, 0.25 to 1, with a frame for each. The float divisor
        // matters: integer division would give 0 until the last step. The final step lands exactly
        // on the track's centre, which the position check on the copy relies on.
        Input::PointerMove(glm::mix(centre("Canvas/Panel/Seed"), centre("Canvas/Panel/Field"), i / 4.0f));
        frames(1);
    }
    // The floating copy follows the finger on the top layer, named after the picture.
    GameObject* copy = GameObject::FindByPath("Canvas/DragLayer/Item_101_128");
    ASSERT_NE(copy, nullptr);
    EXPECT_NEAR(copy->transform.position().x, centre("Canvas/Panel/Field").x, 1e-3);
    Input::PointerUp(centre("Canvas/Panel/Field"));
    frames(1);
    // Must stop the test on failure, because the next line reads element 0.
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0], item);
    EXPECT_EQ(begins, 1);
    // Includes the end event of the refused drag above, while begins counts only the accepted one.
    EXPECT_EQ(ends, 2);
    // Gives the floating copy one more frame to disappear before it is looked up.
    frames(1);
    EXPECT_EQ(GameObject::FindByPath("Canvas/DragLayer/Item_101_128"), nullptr);

    // The stale item: once that drag is over, a drag refused (disabled) onto the
    // track must not hand over the item of the earlier drag.
    item->SetDisabled();
    drag(centre("Canvas/Panel/Seed"), centre("Canvas/Panel/Field"));
    EXPECT_EQ(received.size(), 1u);
    // Nor does a drag of something else dropped there.
    drag(centre("Canvas/Panel/Buy"), centre("Canvas/Panel/Field"));
    EXPECT_EQ(received.size(), 1u);
}

TEST_F(UiScreenTest, ScreenPointToWorldPointInsideARectangle) {
    auto* field = GameObject::FindByPath("Canvas/Panel/Field")->GetComponent<RectTransform>();
    glm::vec3 w;
    ASSERT_TRUE(RectTransformUtility::ScreenPointToWorldPointInRectangle(field, {700, 400}, nullptr, w));
    // On this canvas world units equal screen pixels, so the point comes back unchanged with z at
    // 0.
    EXPECT_EQ(w, glm::vec3(700, 400, 0));
    glm::vec2 local;
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(field, {700, 400}, nullptr, local));
    // Local coordinates are measured from the rectangle's pivot at (640, 360): 700 - 640 = 60 and
    // 400 - 360 = 40.
    EXPECT_NEAR(local.x, 60, 1e-3);
    EXPECT_NEAR(local.y, 40, 1e-3);
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(field, {700, 400}));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(field, {900, 400}));
}

TEST_F(UiScreenTest, ShotOfTheScreenIsNotBlank) {
    auto file = (dataDir / "screen.png").string();
    ASSERT_TRUE(Frame::Shot(file));
    SDL_Surface* raw = IMG_Load(file.c_str());
    ASSERT_NE(raw, nullptr);
    // Gives four bytes per pixel in R, G, B, A order whatever the file's own format, which the
    // pixel reader below depends on. The result is a new surface, so the loaded one can be freed
    // at once.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    EXPECT_EQ(s->w, 1280);
    EXPECT_EQ(s->h, 720);
    auto at = [&](int x, int yUp) {
        // Image rows run from the top while the tests count y from the bottom, so yUp 5 reads row
        // 720 - 1 - 5 = 714. The pitch is the row length in bytes and may exceed width times 4.
        const Uint8* p = static_cast<const Uint8*>(s->pixels) + (s->h - 1 - yUp) * s->pitch + x * 4;
        return glm::ivec3(p[0], p[1], p[2]);
    };
    // The panel's colour behind, the field's brown in the middle, the camera's green at the border.
    EXPECT_EQ(at(5, 5), glm::ivec3(51, 128, 51));
    EXPECT_EQ(at(640 - 140, 360), glm::ivec3(153, 102, 51));
    EXPECT_EQ(at(100, 360), glm::ivec3(230, 230, 204));
    // The placeholder tile of the seed icon takes the colour its name gives.
    glm::vec4 tile = Sprites::ColorFor("Item_101_128");
    // The cast truncates, so adding 0.5 rounds to the nearest level: 0.5 * 255 = 127.5 becomes
    // 128.
    glm::ivec3 want(static_cast<int>(tile.r * 255 + 0.5f), static_cast<int>(tile.g * 255 + 0.5f),
                    static_cast<int>(tile.b * 255 + 0.5f));
    // Panel margin 20, icon offset 40 and 10 more to get inside the tile: x 70, y 650.
    EXPECT_EQ(at(40 + 20 + 10, 720 - 40 - 20 - 10), want);
    // The label's text drew something dark inside the button.
    std::set<int> shades;
    // These ranges are the button's own rectangle, so nothing around it adds colours.
    for (int x = 1040; x < 1240; ++x)
        for (int y = 40; y < 120; ++y) {
            glm::ivec3 c = at(x, y);
            // Each channel is below 256, so the packed number is unique to its colour.
            shades.insert(c.r * 65536 + c.g * 256 + c.b);
        }
    EXPECT_GT(shades.size(), 4u);
    SDL_FreeSurface(s);
}

TEST_F(UiScreenTest, HarnessCommandsDriveTheScreen) {
    std::ostringstream out, err;
    harness::ScriptRunner runner(app::Commands(), out, err);
    int code = runner.RunText(
        "press Canvas/Panel/Buy\n"
        "expect text Canvas/Panel/Buy/Label == \"ซื้อ Buy\"\n"
        "expect rect Canvas/Panel/Buy == {\"position\": [-20, 20], \"size\": [200, 80]}\n"
        "expect sprite Canvas/Panel/Seed == \"Item_101_128\"\n"
        "expect sprite Crate == \"Crate_Wood\"\n"
        "shot shots/one.png\n",
        "ui.txt");
    // The script's error output is printed with a failure, since the exit code alone does not tell
    // which command went wrong.
    EXPECT_EQ(code, 0) << err.str();
    EXPECT_EQ(shop->bought, 1);
    EXPECT_TRUE(std::filesystem::exists(dataDir / "shots/one.png"));

    // A covered button is reported, and the run fails.
    auto* cover = GameObject::Create("Cover", &GameObject::FindByPath("Canvas")->transform);
    auto* r = RectTransform::Of(cover);
    // Anchors spanning 0 to 1 with a zero size delta stretch the cover over the whole canvas. It
    // is created after the panel, so it lies on top, and its image takes the hit meant for the
    // button.
    r->anchorMin = {0, 0};
    r->anchorMax = {1, 1};
    r->sizeDelta = {0, 0};
    cover->AddComponent<Image>();
    std::ostringstream out2, err2;
    harness::ScriptRunner runner2(app::Commands(), out2, err2);
    EXPECT_NE(runner2.RunText("press Canvas/Panel/Buy\n", "ui.txt"), 0);
    EXPECT_NE(err2.str().find("covered by /Canvas/Cover"), std::string::npos) << err2.str();
    EXPECT_EQ(shop->bought, 1);
}

// ---------------- widgets built in code ----------------

class WidgetTest : public testing_support::UiTest {
protected:
    // Created on first use and then shared by the widgets of one test. Each test gets a fresh
    // fixture, so the pointer starts out null.
    GameObject* canvas() {
        if (!canvas_) {
            canvas_ = GameObject::Create("Canvas");
            canvas_->AddComponent<Canvas>();
        }
        return canvas_;
    }
    // Without a parent the widget goes under the shared canvas. Positions count from the parent's
    // centre unless the anchors are changed, so {100, 0} on the canvas is screen point (740, 360).
    // The image gives the widget something for the pointer to hit.
    GameObject* widget(const std::string& name, glm::vec2 pos, glm::vec2 size, GameObject* parent = nullptr) {
        GameObject* o = GameObject::Create(name, &(parent ? parent : canvas())->transform);
        auto* r = RectTransform::Of(o);
        r->anchoredPosition = pos;
        r->sizeDelta = size;
        o->AddComponent<Image>();
        return o;
    }
    GameObject* canvas_ = nullptr;
};

TEST_F(WidgetTest, SliderFollowsThePointerAndMovesItsFill) {
    GameObject* s = widget("Slider", {0, 0}, {200, 20});
    GameObject* fill = widget("Fill", {0, 0}, {0, 0}, s);
    auto* slider = s->AddComponent<Slider>();
    slider->fillRect = fill;
    slider->maxValue = 10;
    slider->wholeNumbers = true;
    std::vector<float> seen;
    slider->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
    // The slider spans x 540 to 740, so 690 is 150 / 200 = 0.75 of the way, or 7.5 out of 10.
    tap({640 + 50, 360});  // three quarters along
    EXPECT_EQ(slider->value, 8.0f);  // 7.5 rounds up
    EXPECT_EQ(seen, std::vector<float>{8.0f});
    // Ends left of the slider's edge at 540, so the value is clamped to the minimum.
    drag({640 + 50, 360}, {400, 360});
    EXPECT_EQ(slider->value, 0.0f);
    frames(1);
    EXPECT_EQ(fill->GetComponent<RectTransform>()->anchorMax.x, 0.0f);
}

TEST_F(WidgetTest, ToggleGroupKeepsOneOn) {
    GameObject* g = GameObject::Create("Group", &canvas()->transform);
    g->AddComponent<ToggleGroup>();
    auto* a = widget("A", {-100, 0}, {80, 80})->AddComponent<Toggle>();
    auto* b = widget("B", {100, 0}, {80, 80})->AddComponent<Toggle>();
    a->group = ObjectRef("/Canvas/Group");
    b->group = ObjectRef("/Canvas/Group");
    a->isOn = true;
    frames(1);
    tap({640 + 100, 360});
    EXPECT_TRUE(b->isOn);
    EXPECT_FALSE(a->isOn);
    tap({640 + 100, 360});  // switching the only one off is refused
    EXPECT_TRUE(b->isOn);
}

TEST_F(WidgetTest, ScrollViewDragsItsContentWithinBounds) {
    GameObject* view = widget("View", {0, 0}, {200, 200});
    GameObject* content = widget("Content", {0, 0}, {200, 600}, view);
    auto* r = content->GetComponent<RectTransform>();
    // Anchored and pivoted at the top centre, the content has its y offset equal to the distance
    // scrolled: 0 at the top, 600 - 200 = 400 at the bottom.
    r->anchorMin = r->anchorMax = {0.5f, 1.0f};
    r->pivot = {0.5f, 1.0f};
    GameObject* item = widget("Item", {0, 0}, {100, 50}, content);
    auto* button = item->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->content = ObjectRef("Content");
    scroll->horizontal = false;
    frames(1);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-4);
    // Dragging up over the button scrolls and does not click it.
    drag({640, 360}, {660, 460});
    // The pointer rose by 100 and went 20 sideways. Only the rise counts, as horizontal scrolling
    // is off.
    EXPECT_NEAR(r->anchoredPosition.y, 100, 1e-3);
    EXPECT_EQ(r->anchoredPosition.x, 0);
    EXPECT_EQ(clicks, 0);
    drag({640, 300}, {640, 1000});  // far past the end: stops at the bottom
    // 100 + 700 would be 800, but the offset stops at 400. The content now covers y 260 to 860
    // while the view ends at 460, so the raycast below, at 510, is inside the content but outside
    // the view.
    EXPECT_NEAR(r->anchoredPosition.y, 400, 1e-3);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.0f, 1e-4);
    // Content outside the view is clipped from drawing and from hits.
    EXPECT_EQ(UI::Raycast({640, 360 + 150}), nullptr);
}

TEST_F(WidgetTest, TextInputTakesTypedTextWhileFocused) {
    GameObject* f = widget("Name", {0, 0}, {300, 60});
    GameObject* label = GameObject::Create("Text", &f->transform);
    // Lets the tap go to the field itself and not to the label lying on it.
    label->AddComponent<Text>()->raycastTarget = false;
    auto* field = f->AddComponent<InputField>();
    field->textComponent = ObjectRef("Text");
    field->characterLimit = 4;
    std::string ended;
    field->onEndEdit.AddListener([&](std::string t) { ended = t; });
    Input::TypeText("ignored");
    frames(1);
    EXPECT_EQ(field->text, "");
    tap({640, 360});
    EXPECT_TRUE(field->isFocused());
    Input::TypeText("ฟาร์มX");  // five characters, cut at four without splitting one
    frames(1);
    // The limit counts code points, not bytes: these are four code points and twelve bytes in
    // UTF-8.
    EXPECT_EQ(field->text, "ฟาร์");
    Input::Key("backspace", true);
    Input::Key("backspace", false);
    frames(1);
    // Backspace removes one code point, here only the mark above the last consonant.
    EXPECT_EQ(field->text, "ฟาร");
    Input::Key("return", true);
    frames(1);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, "ฟาร");
    EXPECT_EQ(label->GetComponent<Text>()->text, "ฟาร");
}

TEST_F(WidgetTest, ImageCrossFadesOnScaledOrRealTime) {
    auto* img = widget("Img", {0, 0}, {10, 10})->GetComponent<Image>();
    frames(1);
    // Stops game time, so only a fade running on real time can progress. It is set back to 1
    // further down, which also lets the second fade run.
    Time::timeScale = 0.0f;
    img->CrossFadeAlpha(0.0f, 0.5f, true);
    seconds(0.25f);
    // Halfway through a fade of 0.5 seconds. The tolerance allows for time advancing in whole
    // frames.
    EXPECT_NEAR(img->GetAlpha(), 0.5f, 0.02f);
    seconds(0.3f);
    // 0.25 + 0.3 seconds is past the end of the fade, so the value must be exactly 0.
    EXPECT_EQ(img->GetAlpha(), 0.0f);
    img->CrossFadeAlpha(1.0f, 0.5f, false);  // game time stands still
    seconds(1.0f);
    EXPECT_EQ(img->GetAlpha(), 0.0f);
    Time::timeScale = 1.0f;
    seconds(0.6f);
    EXPECT_EQ(img->GetAlpha(), 1.0f);
}

TEST(SpriteNames, PlaceholdersLabelAndColourFromTheName) {
    EXPECT_EQ(Sprites::LabelFor("Item_101_128"), "I101");
    EXPECT_EQ(Sprites::LabelFor("ButtonBuyDown"), "BBD");
    EXPECT_EQ(Sprites::LabelFor("_"), "_");
    // The colour depends on the name alone, which the screenshot test relies on when it computes
    // the tile colour it expects.
    EXPECT_EQ(Sprites::ColorFor("Hoe"), Sprites::ColorFor("Hoe"));
    EXPECT_NE(Sprites::ColorFor("Hoe"), Sprites::ColorFor("Seed"));
    auto s = Sprites::Get("Nothing_Here");
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->placeholder);
    EXPECT_EQ(Sprites::Get(""), nullptr);
}

}  // namespace
