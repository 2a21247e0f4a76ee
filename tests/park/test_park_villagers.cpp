// The park's villagers, walking paths, sound pool and sky, on objects made here.
#include <algorithm>
#include <set>

#include <gtest/gtest.h>

#include "data/DataManager.h"
#include "data/TextManager.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Graphic.h"
#include "park/BalloonController.h"
#include "park/BalloonWidget.h"
#include "park/ParkNPCController.h"
#include "park/ParkNPCManager.h"
#include "park/ParkSoundManager.h"
#include "park/PathScript.h"
#include "tests/support/EngineFixture.h"

namespace parktest {
namespace {

using namespace Brindle;

// Checks villagers, path hand-out, the sound pool and the sky on small objects built by hand,
// without loading the park scene. The fixture boots the game data and puts up the ParkUI template;
// villager() then builds a character with a balloon anchor and runs one frame so that it sets
// itself up. Most of the villager tests go through Select(), which turns the villager and may open
// a balloon, and read the result with balloonText(). The random draws share one generator, so
// tests that draw from it seed it first.
class ParkVillagerTest : public testing_support::GameResourcesTest {
protected:
    void SetUp() override {
        GameResourcesTest::SetUp();
        DataManager::Boot();
        engine::Instantiate("Template/Park/ParkUI");
    }
    ParkNPCController* villager(const std::string& id, const glm::vec3& at = glm::vec3(0.0f)) {
        engine::GameObject* o = engine::World::Get().CreateObject("Villager");
        o->transform.setPosition(at);
        // The anchor is a child 2.4 above the villager; balloonTarget finds it by this name,
        // starting from the villager's own object.
        engine::World::Get().CreateObject("BalloonPos", &o->transform)->transform.localPosition = {0, 2.4f, 0};
        auto* c = o->AddComponent<ParkNPCController>();
        // Id and anchor are filled in before the frame below, in which the villager looks up its
        // data by id and takes the id as its object's name.
        c->id = id;
        c->balloonTarget = "BalloonPos";
        frames(1);
        return c;
    }
    std::string balloonText(ParkNPCController* v) {
        // A spent balloon counts the same as none, so an empty answer means that nothing is
        // showing.
        BalloonWidget* b = BalloonController::Instance()->BalloonOf(v->balloonTarget.Resolve(v->gameObject));
        return b && b->isActive ? b->label()->text : "";
    }
};

TEST_F(ParkVillagerTest, AnEmptyShellVillagerShowsEveryBalloonOnceBeforeAnyRepeats) {
    engine::Random::InitState(7);
    TextManager::currentLang = "EN";
    ParkNPCController* v = villager("ParkWalker");
    EXPECT_EQ(v->gameObject->name, "ParkWalker");
    ASSERT_NE(v->data, nullptr);
    const auto& ids = v->data->dialogList;
    std::set<std::string> expected;
    // Texts are gathered, not ids, since the text is what can be read from the balloon.
    for (const auto& id : ids) expected.insert(NPCDialogManager::GetTextByID(id));
    engine::GameObject* avatar = engine::World::Get().CreateObject("Avatar");
    // The second cycle shows that the list of balloons is filled again after it has run out. A
    // repeat inside a cycle would leave another balloon out, and the sets would differ.
    for (int cycle = 0; cycle < 2; ++cycle) {
        std::set<std::string> shown;
        for (size_t i = 0; i < ids.size(); ++i) {
            v->Select(avatar);
            shown.insert(balloonText(v));
        }
        EXPECT_EQ(shown, expected) << "cycle " << cycle;
    }
    // Another seed gives the same set in another order, the same seed the same order.
    auto order = [&](uint64_t seed) {
        engine::Random::InitState(seed);
        // Emptying the list makes the next draw start from a full one, so nothing left from
        // earlier draws can affect the order.
        v->dialogIdList.clear();
        std::vector<std::string> out;
        for (size_t i = 0; i < ids.size(); ++i) out.push_back(v->GetRandomBalloonId());
        return out;
    };
    std::vector<std::string> sortedIds = ids;
    std::sort(sortedIds.begin(), sortedIds.end());
    std::set<std::vector<std::string>> orders;
    for (uint64_t seed = 1; seed <= 8; ++seed) {
        std::vector<std::string> o = order(seed);
        // This has to stay ahead of the sort below, and so does the insert: once sorted, the draws
        // of different seeds would look alike.
        EXPECT_EQ(o, order(seed)) << "seed " << seed;
        orders.insert(o);
        std::sort(o.begin(), o.end());
        // Sorted lists are compared and not sets, so a balloon drawn twice would show up.
        EXPECT_EQ(o, sortedIds) << "seed " << seed;
    }
    EXPECT_GT(orders.size(), 1u) << "every seed drew the balloons in one order";
}

TEST_F(ParkVillagerTest, BalloonTextsByLanguageAndMissingOnes) {
    // The expected texts come from the first row of the data, so rewording it does not break the
    // test.
    const BalloonData& row = DataManager::parkBalloonConfig->balloons.at(0);
    struct Case {
        const char* lang;
        std::string id, expected;
    };
    // A language without a text of its own, here JP, gives back the id, and so does an id that is
    // not in the data.
    for (const Case& c : {Case{"EN", row.id, row.en}, Case{"TH", row.id, row.th}, Case{"JP", row.id, row.id},
                          Case{"EN", "no_such_balloon", "no_such_balloon"}}) {
        TextManager::currentLang = c.lang;
        EXPECT_EQ(NPCDialogManager::GetTextByID(c.id), c.expected) << c.lang << " " << c.id;
    }
    // The language is a static that later tests would inherit.
    TextManager::currentLang = "EN";
}

TEST_F(ParkVillagerTest, ATalkTurnsTheVillagerTowardsTheAvatarForTwoSecondsWithoutTilting) {
    ParkNPCController* v = villager("ParkWalker");
    engine::GameObject* avatar = engine::World::Get().CreateObject("Avatar");
    // Straight along +x, so the yaw to reach is 90. The avatar is also 1 higher, which would tilt
    // the villager by about 11 degrees if height counted.
    avatar->transform.setPosition({5.0f, 1.0f, 0.0f});
    v->Select(avatar);
    EXPECT_TRUE(v->isLookAtTarget);
    seconds(1.0f);
    glm::vec3 e = v->transform().eulerAngles();
    EXPECT_NEAR(e.y, 90.0f, 1.0f);
    // A full turn counts as no turn: 360 + 360 leaves 0 when divided by 360.
    EXPECT_NEAR(std::fmod(e.x + 360.0f, 360.0f), 0.0f, 0.01f);
    EXPECT_NEAR(std::fmod(e.z + 360.0f, 360.0f), 0.0f, 0.01f);
    EXPECT_TRUE(v->isLookAtTarget);
    // 2.1 s in all, just past the 2 s for which the villager looks at its target.
    seconds(1.1f);
    EXPECT_FALSE(v->isLookAtTarget);
    EXPECT_EQ(v->target(), nullptr);
}

TEST_F(ParkVillagerTest, AnInactiveVillagerOrOneWithoutBalloonsShowsNone) {
    ParkNPCController* v = villager("ParkWalker");
    engine::GameObject* avatar = engine::World::Get().CreateObject("Avatar");
    v->InActive();
    // Select() on an inactive villager does nothing: it neither turns nor speaks.
    v->Select(avatar);
    EXPECT_FALSE(v->isLookAtTarget);
    EXPECT_EQ(balloonText(v), "");
    // An empty shell whose list is empty only turns.
    auto& rows = DataManager::parkNPCConfig->npc;
    // The row has to be in the data before the villager below is made, since that is when its id
    // is looked up.
    rows.push_back(NPCData{"Quiet", "empty-shell", {}});
    ParkNPCController* quiet = villager("Quiet");
    quiet->Select(avatar);
    EXPECT_TRUE(quiet->isLookAtTarget);
    EXPECT_EQ(balloonText(quiet), "");
    // Without an id nothing is set up.
    ParkNPCController* nobody = villager("");
    EXPECT_EQ(nobody->data, nullptr);
    // The object keeps the name it was created with, as there is no id to rename it to.
    EXPECT_EQ(nobody->gameObject->name, "Villager");
}

TEST_F(ParkVillagerTest, EachCycleHandsOutEveryPathOnce) {
    engine::GameObject* m = engine::World::Get().CreateObject("Paths");
    auto* manager = m->AddComponent<ParkPathManager>();
    EXPECT_EQ(manager->GetRandomPath(), nullptr) << "no path";
    for (const char* name : {"A", "B"}) {
        engine::World::Get().CreateObject(name, &m->transform)->AddComponent<PathScript>();
        // Paths are listed by name and found among the manager's children, so the object and the
        // list entry must match.
        manager->pathList.push_back(name);
    }
    engine::Random::InitState(11);
    for (int cycle = 0; cycle < 3; ++cycle) {
        // Two draws from two paths make one cycle. If a path came twice, the set would hold one
        // entry.
        std::set<PathScript*> seen{manager->GetRandomPath(), manager->GetRandomPath()};
        EXPECT_EQ(seen.size(), 2u) << "cycle " << cycle;
    }
}

TEST_F(ParkVillagerTest, SoundsTakeThePoolsSourcesInTurn) {
    engine::GameObject* m = engine::World::Get().CreateObject("Sounds");
    auto* sounds = m->AddComponent<ParkSoundManager>();
    ParkSoundManager::PlaySFX(HalloweenSfxType::HIT);  // an empty pool plays nothing
    for (const char* name : {"S1", "S2", "S3"}) {
        engine::World::Get().CreateObject(name, &m->transform)->AddComponent<engine::AudioSource>();
        sounds->audioList.push_back(name);
    }
    sounds->halloweenSfx.hit = "Park/Hit";
    // Drops what was recorded before, so the list read below starts with these four plays.
    engine::Audio::ClearEvents();
    // One more play than there are sources, to see the turn come back to S1.
    for (int i = 0; i < 4; ++i) ParkSoundManager::PlaySFX(HalloweenSfxType::HIT);
    std::vector<std::string> where;
    // An event names its object by path and the part after the last slash is kept. Without a
    // slash, rfind gives npos and adding 1 wraps to 0, which keeps the whole name.
    for (const auto& e : engine::Audio::Events())
        if (e.kind == "play" && e.clip == "Park/Hit") where.push_back(e.object.substr(e.object.rfind('/') + 1));
    EXPECT_EQ(where, (std::vector<std::string>{"S1", "S2", "S3", "S1"}));
}

TEST_F(ParkVillagerTest, TheSkyIsScaledFromA320PixelWideLayout) {
    engine::Screen::width = 1280;
    engine::GameObject* o = engine::World::Get().CreateObject("Sky");
    auto* pic = o->AddComponent<engine::ScreenPicture>();
    pic->pixelInset = {0, 168, 320, 12};
    o->AddComponent<ParkSkyColourController>();
    frames(1);
    // 1280 / 320 = 4, and each of the four numbers is multiplied by it: 168 becomes 672 and 12
    // becomes 48.
    EXPECT_EQ(pic->pixelInset, glm::vec4(0, 672, 1280, 48));
}

}  // namespace
}  // namespace parktest
