/*
 * Checks the tweens, the sprite lists, the sheet animator, the singleton lookup and small helpers
 * against a live world. A test builds its objects, moves the clock on with frames or seconds, then
 * reads the components back. KitTest gives widgets a shared canvas, and AnimatorTest builds on it
 * with a one-row sprite sheet whose texture offset tells which frame is shown. Time scale and
 * screen size are global, so the tests that change them set them again before they end.
 */
#include "data/kit/DragDrop.h"
#include "data/kit/Extensions.h"
#include "data/kit/SpriteAnimator.h"
#include "data/kit/SpriteLists.h"
#include "data/kit/Tweens.h"
#include "engine/base/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using namespace Brindle;

namespace {

class KitTest : public testing_support::EngineTest {
protected:
    GameObject* widget(const std::string& name) {
        // The canvas is made on the first call and shared by later widgets of the same test. gtest
        // builds a new fixture for each test, so the pointer starts null every time.
        if (!canvas) {
            canvas = GameObject::Create("Canvas");
            canvas->AddComponent<Canvas>();
        }
        GameObject* o = GameObject::Create(name, &canvas->transform);
        o->AddComponent<Image>();
        return o;
    }
    GameObject* canvas = nullptr;
};

// ---------------- tweens ----------------

TEST_F(KitTest, ColourFadeRunsOnRealTimeAtTimeScaleZeroAndCallsBackOnce) {
    GameObject* o = widget("Fade");
    frames(1);
    // Set before Begin, so whatever progress the fade makes must come from unscaled time.
    Time::timeScale = 0.0f;
    int calls = 0;
    TweenImageColor::Begin(o, 0.5f, {0, 0, 0, 0}, {0, 0, 0, 1}, [&] { ++calls; });
    seconds(0.25f);
    // Half of the 0.5 s has passed, so alpha is near 0.5. One frame of 1/60 s moves it by about
    // 0.033, which the tolerance of 0.04 covers.
    EXPECT_NEAR(o->GetComponent<Image>()->color.a, 0.5f, 0.04f);
    // 0.25 + 0.3 = 0.55 s is past the end, so alpha must be exactly 1, with no remainder left from
    // the last step.
    seconds(0.3f);
    EXPECT_EQ(o->GetComponent<Image>()->color.a, 1.0f);
    EXPECT_EQ(calls, 1);
    seconds(1.0f);
    EXPECT_EQ(calls, 1);
    // A delay waits on game time: at time scale 0 it never runs out.
    TweenImageColor::Begin(o, 0.1f, {1, 1, 1, 1}, {1, 0, 0, 1}, [&] { ++calls; }, 0.2f);
    seconds(1.0f);
    EXPECT_EQ(calls, 1);
    Time::timeScale = 1.0f;
    // With game time running again, 0.4 s covers the 0.2 s delay and the 0.1 s fade.
    seconds(0.4f);
    EXPECT_EQ(calls, 2);
}

TEST_F(KitTest, ASecondColourBeginDropsTheFirstCallback) {
    GameObject* o = widget("Fade");
    frames(1);
    int first = 0, second = 0;
    TweenImageColor::Begin(o, 0.5f, {1, 1, 1, 1}, {0, 0, 0, 1}, [&] { ++first; });
    seconds(0.2f);
    // Begin on an object that already has this tween reuses the component and replaces its
    // callback, so the returned pointer is the one already attached.
    auto* t = TweenImageColor::Begin(o, 0.5f, {1, 1, 1, 1}, {0, 0, 0, 1}, [&] { ++second; });
    EXPECT_EQ(t, o->GetComponent<TweenImageColor>());
    EXPECT_EQ(o->GetComponents<TweenImageColor>().size(), 1u);
    // A full second is past the end of both fades, so a count of 0 for the first means it was
    // dropped and is not merely still waiting.
    seconds(1.0f);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(KitTest, PositionRestartStartsFromWhereTheRectIs) {
    GameObject* o = widget("Bar");
    auto* r = RectTransform::Of(o);
    frames(1);
    TweenRectPosition::Begin(o, 0.2f, {100, 0, 0});
    seconds(0.1f);
    // The position reached is kept as read, since it is only near 50; the restart is then compared
    // with it exactly.
    float mid = r->anchoredPosition.x;
    EXPECT_NEAR(mid, 50, 1.0f);
    auto* t = TweenRectPosition::Begin(o, 0.2f, {0, 200, 0});
    EXPECT_EQ(t->step, 0.0f);
    EXPECT_EQ(t->startPos, glm::vec3(mid, 0, 0));
    // This is half of the second tween. Had the first one's progress of about one half been kept,
    // the tween would end here instead of still playing.
    seconds(0.1f);
    EXPECT_TRUE(t->isPlaying);
    seconds(0.11f);
    EXPECT_FALSE(t->isPlaying);
    // The target is an absolute position: x ends at 0, not at mid.
    EXPECT_EQ(r->anchoredPosition, glm::vec2(0, 200));
}

TEST_F(KitTest, ScaleEndsExactlyAndCallsBackOnce) {
    GameObject* o = widget("Panel");
    frames(1);
    int calls = 0;
    auto* t = TweenRectScale::Begin(o, 0.8f, {0, 0, 0}, {1, 1, 1}, [&] { ++calls; });
    // Half a frame is taken off 0.8 s, which asks for about 0.7917 s. The single frame that
    // follows carries the total past 0.8 s.
    seconds(0.8f - 1.0f / 60.0f * 0.5f);
    // Within a frame of 0.8 s it is done, exactly at the target.
    frames(1);
    EXPECT_FALSE(t->isPlaying);
    EXPECT_EQ(o->transform.localScale, glm::vec3(1, 1, 1));
    EXPECT_EQ(calls, 1);
    seconds(0.5f);
    EXPECT_EQ(calls, 1);
}

TEST_F(KitTest, ZeroDurationFinishesInTheFirstFrameEvenWithoutFrameTime) {
    GameObject* o = widget("Card");
    frames(1);
    auto* rot = TweenRectRotation::Begin(o, 0.0f, {0, 0, 90});
    auto* sc = TweenRectScale::Begin(o, 0.0f, {0, 0, 0}, {2, 2, 2});
    // Neither the duration nor the step has any time in it, so progress worked out as time over
    // duration would be 0 / 0. The tweens must still land on their targets.
    World::Get().Step(0.0f);  // a frame of no time
    EXPECT_FALSE(rot->isPlaying);
    EXPECT_FALSE(sc->isPlaying);
    EXPECT_NEAR(o->transform.localEulerAngles().z, 90, 1e-3);
    EXPECT_EQ(o->transform.localScale, glm::vec3(2, 2, 2));
}

// ---------------- sprite lists and the sheet animator ----------------

TEST_F(KitTest, SpriteListKeepsTheFirstOfTwoNamesAndLogsOnce) {
    LogCapture log;
    auto* m = GameObject::Create("Sprites")->AddComponent<SpriteListManager>();
    // A copy has the same name but another address, so comparing pointers shows which list the
    // sprite came from.
    auto itemCopy = std::make_shared<Sprite>(*Sprites::Get("Coin"));
    m->interfaceSprList = {Sprites::Get("Coin"), Sprites::Get("Gem")};
    m->itemSprList = {itemCopy};
    EXPECT_EQ(m->GetSprite("Coin"), Sprites::Get("Coin"));
    // The lists are filled after the component was added, so this count is taken after a lookup
    // has gone through them.
    EXPECT_EQ(log.count("Duplicate sprite name Coin"), 1);
    EXPECT_EQ(m->GetSprite("Nope"), nullptr);
    EXPECT_TRUE(log.contains("null sprite name:Nope"));
    EXPECT_EQ(SpriteListManager::Instance(), m);
    // A second one removes itself.
    GameObject* second = GameObject::Create("Sprites2");
    // The raw pointer may dangle once the object has removed itself, so the test watches it
    // through a weak reference and accepts either a freed object or a dead one.
    std::weak_ptr<GameObject> secondRef = second->weak();
    second->AddComponent<SpriteListManager>();
    frames(1);
    EXPECT_TRUE(secondRef.expired() || !secondRef.lock()->alive());
    EXPECT_EQ(SpriteListManager::Instance(), m);
}

class AnimatorTest : public KitTest {
protected:
    // Builds an animator on a sheet of 8 columns and 1 row, where frame i sits in column i. At the
    // default 10 fps a frame lasts 0.1 s. Each call overwrites renderer, so shown reads the
    // animator made last.
    SpriteAnimator* make(int mode, int frameCount, int fps = 10) {
        GameObject* o = GameObject::Create("Anim");
        renderer = o->AddComponent<SpriteRenderer>();
        auto* a = o->AddComponent<SpriteAnimator>();
        // Without this the animation could begin on its own, before the test calls Play.
        a->bPlayOnStart = false;
        a->graphSize = {8, 1};
        SpriteAnimation anim;
        anim.animName = "Run";
        anim.wrapMode = mode;
        anim.fps = fps;
        for (int i = 0; i < frameCount; ++i) anim.spriteCoords.push_back({static_cast<float>(i), 0});
        a->animList.push_back(anim);
        return a;
    }
    // The frame shown, read from the texture offset, for each of n frames of 0.1 s.
    std::vector<int> shown(int n) {
        std::vector<int> out;
        for (int i = 0; i < n; ++i) {
            // The offset is column / 8, so 0.375 * 8 gives frame 3; rounding absorbs float error.
            // The sample is taken before time moves, so the first entry is the frame on show at
            // the call.
            out.push_back(static_cast<int>(std::lround(renderer->material.mainTextureOffset.x * 8)));
            seconds(0.1f);
        }
        return out;
    }
    SpriteRenderer* renderer = nullptr;
};

TEST_F(AnimatorTest, WrapModes) {
    struct Case {
        int mode, frames;
        std::vector<int> want;
    };
    // PingPong turns without showing an end frame twice, Loop goes from the last frame to 0, and
    // Once and ClampForever hold the last frame. A single frame under PingPong has nowhere to turn
    // and stays at 0.
    const Case cases[] = {
        {PingPong, 4, {0, 1, 2, 3, 2, 1, 0, 1, 2}},
        {Loop, 3, {0, 1, 2, 0, 1, 2, 0}},
        {Once, 3, {0, 1, 2, 2, 2, 2}},
        {ClampForever, 2, {0, 1, 1, 1}},
        {PingPong, 1, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        auto* a = make(c.mode, c.frames);
        a->Play("Run");
        EXPECT_EQ(shown(static_cast<int>(c.want.size())), c.want) << "mode " << c.mode;
        World::Get().Destroy(a->gameObject);
        frames(1);
    }
}

TEST_F(AnimatorTest, StandsStillAtTimeScaleZeroAndPauseContinues) {
    auto* a = make(Loop, 3);
    a->Play("Run");
    seconds(0.1f);
    EXPECT_EQ(a->iFrame, 1);
    Time::timeScale = 0.0f;
    seconds(1.0f);
    EXPECT_EQ(a->iFrame, 1);
    Time::timeScale = 1.0f;
    a->Play("Run");  // the same animation again: no restart
    EXPECT_EQ(a->iFrame, 1);
    a->Pause();
    EXPECT_FALSE(a->isPlaying());
    // Five frames' worth of time passes while paused; the next Play must go on from frame 1.
    seconds(0.5f);
    a->Play("Run");
    EXPECT_EQ(shown(2), (std::vector<int>{1, 2}));
}

TEST_F(AnimatorTest, AnEndedOnceAnimationStaysUntilStopped) {
    auto* a = make(Once, 3);
    a->Play("Run");
    // Only the time matters here: 0.5 s is more than the three frames need, so the animation has
    // ended.
    shown(5);
    a->Play("Run");
    EXPECT_EQ(shown(2), (std::vector<int>{2, 2}));
    // Stop rewinds. Without it, Play on the ended animation leaves frame 2 standing, as just
    // shown.
    a->Stop();
    a->Play("Run");
    EXPECT_EQ(shown(2), (std::vector<int>{0, 1}));
}

TEST_F(AnimatorTest, NoFramesOrNoFrameRateDoNothing) {
    LogCapture log;
    auto* empty = make(Loop, 0);
    empty->Play();
    frames(3);
    EXPECT_FALSE(empty->isPlaying());
    // A rate of 0 gives no finite frame time and a negative one would run backwards, so Play must
    // leave both not playing.
    auto* still = make(Loop, 3, 0);
    still->Play();
    auto* backwards = make(Loop, 3, -5);
    backwards->Play();
    frames(3);
    EXPECT_FALSE(still->isPlaying());
    EXPECT_FALSE(backwards->isPlaying());
    EXPECT_EQ(still->GetAnimationName(0), "Run");
    EXPECT_EQ(still->GetAnimationName(-1), "");
    EXPECT_EQ(still->GetAnimationName(1), "");
    // One message each for index -1 and index 1; the list holds a single animation, so only 0 is
    // valid.
    EXPECT_EQ(log.count("Requested index is out of range"), 2);
    EXPECT_EQ(still->GetAnimationIndex("Walk"), -1);
    EXPECT_TRUE(log.contains("No animation \"Walk\" found."));
}

// ---------------- singletons and helpers ----------------

TEST_F(KitTest, SingletonFindsTheObjectOnceItExistsAndAgainAfterItGoes) {
    // Asked before any root exists, so a null answer must not be remembered: the next lookup has
    // to find the new object.
    EXPECT_EQ(DragDropRoot::Instance(), nullptr);
    auto* a = GameObject::Create("RootA")->AddComponent<DragDropRoot>();
    EXPECT_EQ(DragDropRoot::Instance(), a);
    World::Get().Destroy(a->gameObject);
    // The destroyed object is gone after the next frame, and from then on the pointer a must not
    // be used.
    frames(1);
    EXPECT_EQ(DragDropRoot::Instance(), nullptr);
    auto* b = GameObject::Create("RootB")->AddComponent<DragDropRoot>();
    EXPECT_EQ(DragDropRoot::Instance(), b);
}

TEST_F(KitTest, Helpers) {
    GameObject* root = GameObject::Create("Root");
    GameObject* first = GameObject::Create("First", &root->transform);
    GameObject* deep = GameObject::Create("Target", &first->transform);
    GameObject::Create("Target", &root->transform);
    // The name occurs twice: below First and directly below Root as its second child. Getting the
    // deeper one shows that a child's whole branch is searched before its next sibling.
    EXPECT_EQ(TransformDeepChildExtension::FindDeepChild(&root->transform, "Target"), &deep->transform);
    EXPECT_EQ(TransformDeepChildExtension::FindDeepChild(&root->transform, "None"), nullptr);

    // 1e300 does not fit a float, so the result is held at the largest finite float and does not
    // become infinite.
    EXPECT_EQ(ConvertExtensions::DoubleToFloat(1e300), 3.4028235e38f);
    EXPECT_EQ(ConvertExtensions::DoubleToFloat(-1e300), -3.4028235e38f);
    EXPECT_EQ(ConvertExtensions::DoubleToFloat(1.5), 1.5f);

    GameObject* panel = widget("Panel");
    auto* r = RectTransform::Of(panel);
    r->anchoredPosition = {30, 0};
    UIExtensions::SetAnchoredPositionY(*r, 10000);
    EXPECT_EQ(r->anchoredPosition, glm::vec2(30, 10000));
    UIExtensions::SetAnchoredPositionY(*r, 0);
    EXPECT_EQ(r->anchoredPosition, glm::vec2(30, 0));

    MyExtensions::SetLocalPositionY(root->transform, 10000);
    root->transform.localPosition.x = 4;
    // This sets the world position. With the parent at x = 4 the local x must become 5, while y =
    // 10000 still comes from the parent.
    MyExtensions::SetPositionX(first->transform, 9);
    EXPECT_EQ(first->transform.position(), glm::vec3(9, 10000, 0));

    Screen::SetSize(2276, 1280);
    auto* pic = GameObject::Create("Pic");
    // Kept inactive until the inset is set and the resizer is added, so that activation works on
    // the finished object. At this screen size each of the four inset values doubles.
    pic->SetActive(false);
    pic->AddComponent<ScreenPicture>()->pixelInset = {1, 2, 3, 4};
    pic->AddComponent<ResizeGUITexture>();
    pic->SetActive(true);
    EXPECT_EQ(pic->GetComponent<ScreenPicture>()->pixelInset, glm::vec4(2, 4, 6, 8));
    Screen::SetSize(1280, 720);
}

}  // namespace
