// The park's screen: balloons, name tags, the canvas, fades, the camera, the minimap and the HUD.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/nav/NavMesh.h"
#include "engine/render/Camera.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Minimap.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "park/BalloonController.h"
#include "park/BalloonWidget.h"
#include "park/ChatUIController.h"
#include "park/FadeScreenController.h"
#include "park/MinimapController.h"
#include "park/ParkDataManager.h"
#include "park/ParkUIController.h"
#include "park/PlayerNameFollow.h"
#include "player/CameraController.h"
#include "tests/park/ParkFixture.h"

namespace parktest {
namespace {

using Brindle::BalloonController;
using Brindle::BalloonWidget;

// Drives the running park scene and reads back what its screen widgets show. Each test calls
// enter() first, then lets frames or seconds pass before it looks, since the widgets take their
// size and place while the game runs. The helpers put a balloon over the local player, collect the
// live name tags and bring a second player's avatar into the room. The tests look at fields such
// as sizeDelta, anchoredPosition and alpha, so a change to the widths, times or parking places in
// the park code has to be matched here.
class ParkScreenTest : public ParkTest {
protected:
    BalloonController* balloons() { return BalloonController::Instance(); }
    engine::GameObject* anchorOf(Brindle::ParkPlayerController* p) { return p->balloonPos.Resolve(p->gameObject); }
    // The balloon belongs to the anchor object, so a second call while one is up returns the same
    // widget with the new text.
    BalloonWidget* say(const std::string& text) {
        return balloons()->AddBalloon(text, me()->gameObject, anchorOf(me()));
    }
    std::vector<Brindle::PlayerNameFollow*> tags() {
        std::vector<Brindle::PlayerNameFollow*> out;
        // The search by type can still meet objects on their way out, so dead ones and those
        // waiting to be destroyed are dropped; otherwise a count taken just after someone leaves
        // could be too high.
        for (auto* t : engine::FindObjectsOfType<Brindle::PlayerNameFollow>())
            if (t->gameObject->alive() && !t->gameObject->destroyPending()) out.push_back(t);
        return out;
    }
    // The other player's avatar in the room, standing at `at`.
    Brindle::ParkPlayerController* peerAvatar(const glm::vec3& at) {
        // The avatar is made by the peer's client and reaches this game through the room, so it is
        // not there when the call returns. The view number ties the later stream updates to this
        // object.
        int view = peer->Instantiate("ParkPlayer", at, glm::quat(1, 0, 0, 0), 0, false);
        // The profile with the name travels in the streamed updates. Three of them, 0.2 s apart,
        // give the avatar its place and name before it is looked up by that name.
        for (int i = 0; i < 3; ++i) {
            streamPeer(view, at, profileOf("Chai", "male"));
            step(0.2f);
        }
        until([&] { return Brindle::ParkPlayerController::FindByName("Chai") != nullptr; }, 5.0f);
        // Null if the avatar did not turn up within 5 s, so the caller has to check it.
        return Brindle::ParkPlayerController::FindByName("Chai");
    }
};

TEST_F(ParkScreenTest, ABalloonsSizeFollowsItsTextBetween120And460) {
    ASSERT_TRUE(enter());
    struct Case {
        std::string text;
        float labelWidth;
        bool wraps;
    };
    // The shortest run of letters whose label reaches the widest balloon.
    auto* probe = say("x");
    // The text grows a letter at a time until its natural width plus 30 reaches 460, that is, from
    // a text width of 430. Measuring it here keeps the test free of the font's letter widths.
    std::string atMax = "x";
    for (;;) {
        probe->label()->text = atMax;
        if (probe->label()->preferredWidth() + 30.0f >= 460.0f) break;
        atMax += "x";
    }
    // The one-row cases must come before the wrapping one, which compares its height with the
    // oneRow they leave behind.
    const std::vector<Case> cases = {{"Hi", 120.0f, false}, {atMax, 460.0f, false}, {std::string(120, 'x'), 460.0f, true}};
    float oneRow = 0.0f;
    for (const auto& c : cases) {
        BalloonWidget* b = say(c.text);
        // The new size is worked out while frames run, so some time passes before it is read.
        step(0.1f);
        auto* lr = engine::RectTransform::Of(b->label()->gameObject);
        EXPECT_FLOAT_EQ(lr->size().x, c.labelWidth) << c.text.size() << " characters";
        // The balloon is 30 wider than its label: "Hi" gets a label of 120 and a balloon of 150,
        // the widest text 460 and 490.
        EXPECT_FLOAT_EQ(b->sizeDelta.x, c.labelWidth + 30.0f);
        EXPECT_FLOAT_EQ(b->sizeDelta.y, lr->size().y + 30.0f);
        if (!c.wraps) oneRow = lr->size().y;
        else EXPECT_GT(lr->size().y, oneRow) << "a long text wraps onto more rows";
    }
}

TEST_F(ParkScreenTest, OneBalloonPerAnchorRestartedByANewTextThenSpentAndReused) {
    ASSERT_TRUE(enter());
    BalloonWidget* first = say("one");
    step(3.0f);
    EXPECT_TRUE(first->isActive);
    EXPECT_EQ(say("two"), first) << "the same anchor keeps its balloon";
    EXPECT_EQ(first->label()->text, "two");
    // Read before any time passes, so the countdown stands at its full 5 s again and not at the 2
    // s the first text had left.
    EXPECT_FLOAT_EQ(first->cntTime, 5.0f);
    // Now 7 s after the first text but 4 s after the second, so without the restart the balloon
    // would be gone.
    step(4.0f);
    EXPECT_TRUE(first->isActive) << "the new text restarted the 5 s";
    // 5.5 s after the second text, which is past the 5 s.
    step(1.5f);
    EXPECT_FALSE(first->isActive);
    EXPECT_EQ(balloons()->BalloonOf(anchorOf(me())), nullptr);
    // A hidden balloon is parked at 100000 on both axes, far off the canvas.
    EXPECT_EQ(first->rectTrf()->anchoredPosition, glm::vec2(100000.0f));
    // A spent balloon is taken again rather than a new one made.
    EXPECT_EQ(say("three"), first);
    // Three texts, one widget: the list holds the spent balloon too.
    EXPECT_EQ(balloons()->Balloons().size(), 1u);
}

TEST_F(ParkScreenTest, TagsAndBalloonsFollowOnTheCanvasAndParkBehindTheCamera) {
    ASSERT_TRUE(enter());
    BalloonWidget* b = say("here");
    step(0.2f);
    ASSERT_TRUE(b->IsShown()) << "renderer " << b->GetRenTarget() << " camera " << (engine::Camera::main() != nullptr)
                              << " at " << b->rectTrf()->anchoredPosition.x;
    // The canvas place is the viewport point scaled to the canvas, from its middle.
    glm::vec2 size = BalloonController::CanvasSize();
    // With an empty canvas both sides of the comparisons below could be zero and prove nothing.
    ASSERT_GT(size.x, 0.0f);
    glm::vec3 v = engine::Camera::main()->WorldToViewportPoint(anchorOf(me())->transform.position());
    // A viewport x of 0.5 lands on 0, the middle; on a canvas 800 wide, 0.75 gives 600 - 400 =
    // 200.
    EXPECT_NEAR(b->rectTrf()->anchoredPosition.x, v.x * size.x - size.x / 2, 0.5f);
    EXPECT_NEAR(b->rectTrf()->anchoredPosition.y, v.y * size.y - size.y / 2, 0.5f);
    auto all = tags();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0]->label()->text, "Mali");
    EXPECT_TRUE(all[0]->IsShown());
    // The tag is its text's natural width plus 20.
    EXPECT_FLOAT_EQ(all[0]->sizeDelta.x, all[0]->label()->preferredWidth() + 20.0f);

    // Behind the camera: both parked off screen.
    engine::Camera* cam = engine::Camera::main();
    // Turned 180 degrees about the up axis, while the place set next keeps the camera 6.5 back on
    // z, the distance it follows at. Only the direction it looks in changes.
    cam->transform().setEulerAngles({48.0f, 180.0f, 0.0f});
    cam->transform().setPosition(me()->transform().position() + glm::vec3(0, 7.5f, -6.5f));
    engine::harness::StepFrames(3);
    auto* follow = me()->gameObject->GetComponent<Brindle::CameraFollow>();
    ASSERT_NE(follow, nullptr);
    EXPECT_FALSE(b->IsShown());
    EXPECT_EQ(b->rectTrf()->anchoredPosition, glm::vec2(100000.0f));
    EXPECT_FALSE(all[0]->IsShown());
}

TEST_F(ParkScreenTest, ASpeakerWhoLeavesTakesBalloonTagAndMarkerAlong) {
    ASSERT_TRUE(enter());
    joinPeer("Chai");
    Brindle::ParkPlayerController* chai = peerAvatar(me()->transform().position() + glm::vec3(2, 0, 2));
    ASSERT_NE(chai, nullptr);
    // Two tags, the local player's and Chai's.
    ASSERT_TRUE(until([&] { return tags().size() == 2; }, 5.0f));
    auto* map = Brindle::MinimapController::Instance();
    ASSERT_NE(map, nullptr);
    // One marker for two players: the local player is not among the map's markers.
    ASSERT_TRUE(until([&] { return map->map()->Markers().size() == 1; }, 5.0f));
    BalloonWidget* b = balloons()->AddBalloon("bye", chai->gameObject, anchorOf(chai));
    step(0.1f);
    ASSERT_TRUE(b->isActive);
    peer->Disconnect();
    peer.reset();
    // The avatar goes once the room's news of the leaving arrives; the frames after that let the
    // balloon, tag and marker notice.
    ASSERT_TRUE(until([] { return Brindle::ParkPlayerController::FindByName("Chai") == nullptr; }, 5.0f));
    engine::harness::StepFrames(3);
    EXPECT_FALSE(b->isActive);
    EXPECT_EQ(tags().size(), 1u);
    EXPECT_TRUE(map->map()->Markers().empty());
}

TEST_F(ParkScreenTest, FadesRunOnRealTimeWhileTheGameIsPaused) {
    ASSERT_TRUE(enter());
    auto* fade = Brindle::FadeScreenController::Instance();
    ASSERT_NE(fade, nullptr);
    step(1.5f);
    // y is the switch for the fade picture: 0 puts it over the screen, 10000 moves it out of the
    // way.
    EXPECT_FLOAT_EQ(fade->rectTrf()->anchoredPosition.y, 10000.0f) << "the park's fade-in is over";
    // With the scale at 0 scaled time stands still, so a fade that counted in game time would stay
    // at its first alpha.
    engine::Time::timeScale = 0.0f;
    fade->FadeOutScreen();
    EXPECT_FLOAT_EQ(fade->rectTrf()->anchoredPosition.y, 0.0f);
    engine::harness::StepSeconds(0.25f);
    // A wide band around one half, so the exact frame on which the fade is read does not matter.
    EXPECT_GT(fade->alpha(), 0.3f);
    EXPECT_LT(fade->alpha(), 0.7f);
    engine::harness::StepSeconds(0.4f);
    EXPECT_FLOAT_EQ(fade->alpha(), 1.0f);
    EXPECT_FLOAT_EQ(fade->rectTrf()->anchoredPosition.y, 0.0f) << "dark until the next scene fades in";
    fade->FadeInScreen();
    engine::harness::StepSeconds(1.2f);
    EXPECT_FLOAT_EQ(fade->alpha(), 0.0f);
    EXPECT_FLOAT_EQ(fade->rectTrf()->anchoredPosition.y, 10000.0f);
    // The time scale is shared by the whole process and would leave later tests paused.
    engine::Time::timeScale = 1.0f;
}

TEST_F(ParkScreenTest, TheCameraHoldsAnAxisOutsideItsArea) {
    ASSERT_TRUE(enter());
    engine::Camera* cam = engine::Camera::main();
    auto warp = [&](float x, float z) {
        me()->parkMove()->Agent()->Warp({x, 0.0f, z});
        // Three frames hold two fixed steps whatever the frame count before (the
        // camera areas' triggers are told on the fixed step after the one that moved).
        engine::harness::StepFrames(3);
    };
    warp(10.0f, -6.0f);
    EXPECT_NEAR(cam->transform().position().x, 10.0f, 0.01f);
    // Past the x area's edge (|x| 13): x stays, z still follows.
    warp(16.0f, -4.0f);
    EXPECT_FALSE(me()->gameObject->GetComponent<Brindle::CameraFollow>()->isFollowX);
    // The camera keeps 10, the last x it had while the player was inside, although the player now
    // stands at 16.
    EXPECT_NEAR(cam->transform().position().x, 10.0f, 0.01f);
    EXPECT_NEAR(cam->transform().position().z - me()->transform().position().z, -6.5f, 0.01f);
    // Back inside: following again.
    warp(8.0f, -4.0f);
    EXPECT_NEAR(cam->transform().position().x, 8.0f, 0.01f);
}

TEST_F(ParkScreenTest, TheHudShowsTheCoinsAndHidesTheAvatarButtonWhileTheChatIsOpen) {
    ASSERT_TRUE(enter());
    auto* hud = Brindle::ParkUIController::Instance();
    ASSERT_NE(hud, nullptr);
    auto* coins = hud->pointText.Get<engine::Text>(hud->gameObject);
    Brindle::ParkDataManager::AddCoin(7);
    // Compared with the saved total, not with 7, so the coins held on entering do not matter.
    EXPECT_EQ(coins->text, std::to_string(avatar().EventCoin));
    auto* chat = Brindle::ChatUIController::Instance();
    chat->OpenCloseChatPanel();
    EXPECT_FALSE(hud->avatarBT.Resolve(hud->gameObject)->activeSelf());
    chat->OpenCloseChatPanel();
    EXPECT_TRUE(hud->avatarBT.Resolve(hud->gameObject)->activeSelf());
    // The avatar button: fade out, then the avatar scene.
    hud->ChangeToAvatarScene();
    // The scene changes after the fade, so the test waits for it instead of looking at once.
    ASSERT_TRUE(until([] { return engine::SceneManager::IsSceneLoaded("AvatarScene"); }, 10.0f));
}

}  // namespace
}  // namespace parktest
