// The park's season forms and the Halloween pumpkins: the form a client loads
// from its setting, the event hook on every avatar, room objects the form
// lacks, the pumpkin groups' records and countdowns, the hit and the bursts.
#include <algorithm>
#include <typeinfo>

#include <gtest/gtest.h>

#include "data/DataManager.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/device/DeviceClock.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/io/Settings.h"
#include "engine/net/Network.h"
#include "park/ParkDataManager.h"
#include "park/ParkHalloweenParticleController.h"
#include "park/ParkHalloweenPlayerEventController.h"
#include "park/ParkMovement.h"
#include "shell/ParkSceneDataManager.h"
#include "park/PumpkinScript.h"
#include "park/SpawnPumpkinController.h"
#include "tests/park/ParkFixture.h"

namespace {

using namespace Brindle;

// Enters the park in a chosen season and follows a pumpkin from its group's spawn through hits and
// payout to its return. The season setting must be in place before the park is entered, because it
// decides which scene bundle is loaded. A group's records and spawn moment sit in static tables
// under the group's name, so they outlast its object and a new group of that name takes them up.
// Tests of the countdown set the device clock by hand and step briefly, so the group can act on
// it.
class ParkHalloweenTest : public parktest::ParkTest {
protected:
    bool enterForm(const std::string& form) {
        engine::Settings::Set(ParkSceneDataManager::kEventSetting, form);
        return enter();
    }
    // Finds a spawned group by its object's name and gives null if the form has none, so callers
    // check before use.
    static SpawnPumpkinController* group(const std::string& name) {
        for (auto* g : SpawnPumpkinController::All())
            if (g->gameObject->name == name) return g;
        return nullptr;
    }
    // A group made here, from a small pumpkin template of the test's own.
    SpawnPumpkinController* makeGroup(const std::string& name, float radius = 3.0f) {
        // The template is registered under a path below "Object", the prefix the teardown
        // withdraws.
        engine::SceneLoader::Provide("Object/Test/Pumpkin",
                                     engine::Json{{"name", "Pumpkin"},
                                                  {"tag", "Halloween"},
                                                  {"components", engine::Json::array({{{"type", "PumpkinScript"}}})}});
        engine::GameObject* o = engine::World::Get().CreateObject(name);
        auto* g = o->AddComponent<SpawnPumpkinController>();
        // Set before the first frame runs. The group has no pumpkins yet when it is returned:
        // callers step once before they look at its list.
        g->radius = radius;
        g->pumpkinPrefab = "Object/Test/Pumpkin";
        return g;
    }
    void TearDown() override {
        engine::SceneLoader::Withdraw("Object");
        ParkTest::TearDown();
    }
};

// The setting must match a known season exactly. "Halloween" with a capital and "../halloween"
// both give the plain bundle, so an unknown text does not become part of a bundle name. Other
// scenes ignore the setting.
TEST_F(ParkHalloweenTest, TheSettingChoosesTheParkSceneBundle) {
    struct Case {
        const char* setting;
        const char* bundle;
    };
    for (const Case& c : {Case{"", "parkscene-bundle"}, Case{"halloween", "parkscene-halloween-bundle"},
                          Case{"christmas", "parkscene-christmas-bundle"}, Case{"newyear", "parkscene-newyear-bundle"},
                          Case{"Halloween", "parkscene-bundle"}, Case{"../halloween", "parkscene-bundle"}}) {
        engine::Settings::Set(ParkSceneDataManager::kEventSetting, c.setting);
        EXPECT_EQ(ParkSceneDataManager::BundleOf("ParkScene"), c.bundle) << c.setting;
        EXPECT_EQ(ParkSceneDataManager::BundleOf("AvatarScene"), "avatarscene-bundle") << c.setting;
    }
}

TEST_F(ParkHalloweenTest, TheHalloweenFormPutsItsHookOnEveryAvatarAndSkipsObjectsItLacks) {
    ASSERT_TRUE(enterForm("halloween"));
    auto* mine = dynamic_cast<ParkHalloweenPlayerEventController*>(me()->GetEventCtrl());
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(SpawnPumpkinController::All().size(), 3u);
    EXPECT_NE(ParkHalloweenParticleController::Instance(), nullptr);

    joinPeer("Nok");
    const int view = peer->Instantiate("ParkPlayer", glm::vec3(2, 0, -6), glm::quat(1, 0, 0, 0), 0, false);
    // The peer's avatar gets its name from the streamed profile, so the search by name below can
    // succeed only after this.
    streamPeer(view, glm::vec3(2, 0, -6), profileOf("Nok", "male"));
    ASSERT_TRUE(until([] { return ParkPlayerController::FindByName("Nok") != nullptr; }, 5.0f));
    ParkPlayerController* nok = ParkPlayerController::FindByName("Nok");
    auto* theirs = dynamic_cast<ParkHalloweenPlayerEventController*>(nok->GetEventCtrl());
    ASSERT_NE(theirs, nullptr);
    // Their swing, as "ShowHit" shows it: the bat out in the model's hand, then away.
    theirs->ShowHitAnimation(nok->characterObj());
    ASSERT_NE(theirs->baseballBatObj(), nullptr);
    EXPECT_TRUE(theirs->baseballBatObj()->activeSelf());
    EXPECT_TRUE(theirs->baseballBatObj()->transform.IsChildOf(&nok->characterObj()->transform));
    // The swing runs as a routine over several frames; the bat is put away at its end.
    ASSERT_TRUE(until([&] { return !theirs->IsRunning("ShowHit"); }, 5.0f));
    // The bat is hidden and not destroyed, so the pointer still serves.
    EXPECT_FALSE(theirs->baseballBatObj()->activeSelf());
    // Another season's object (a peer on another form) is left out here, the rest goes on.
    const int other = peer->Instantiate("SantaPrefab", glm::vec3(0, 0, 0), glm::quat(1, 0, 0, 0), 0, false);
    step(0.2f);
    // The peer did get a view for its object, so the null below means that this client left it
    // out.
    EXPECT_NE(other, 0);
    EXPECT_EQ(engine::net::Network::Find(other), nullptr);
    EXPECT_TRUE(inPark());
}

TEST_F(ParkHalloweenTest, ThePlainParkKeepsTheBaseHookAndNoPumpkins) {
    ASSERT_TRUE(enterForm(""));
    ASSERT_NE(me()->GetEventCtrl(), nullptr);
    // typeid asks for the exact class; a dynamic_cast to the base would also accept the Halloween
    // hook.
    EXPECT_EQ(typeid(*me()->GetEventCtrl()), typeid(PlayerEventController));
    EXPECT_TRUE(SpawnPumpkinController::All().empty());
}

TEST_F(ParkHalloweenTest, ASmallPumpkinFallsOnItsFifthHitPayingOneCoinSavedAtOnce) {
    ASSERT_TRUE(enterForm("halloween"));
    SpawnPumpkinController* g = group("PumpkinGroupWest");
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->ActiveList().size(), 1u);
    PumpkinScript* p = g->ActiveList()[0];
    EXPECT_EQ(p->data->hp, 5);
    EXPECT_LE(glm::distance(p->transform().position(), g->transform().position()), g->radius + 1e-3f);
    // Zeroed so that the payout can be read as an absolute number.
    avatar().EventCoin = 0;
    // OnDamage returns what is left, here 4, 3, 2 and 1; nothing is paid until it reaches 0.
    for (int hit = 1; hit <= 4; ++hit) EXPECT_EQ(p->OnDamage(1), 5 - hit);
    EXPECT_EQ(avatar().EventCoin, 0);
    EXPECT_EQ(p->OnDamage(1), 0);
    EXPECT_EQ(avatar().EventCoin, 1);
    EXPECT_FALSE(p->IsActive());
    EXPECT_FALSE(p->gameObject->activeSelf());
    EXPECT_TRUE(g->ActiveList().empty());
    // A fallen pumpkin moves to the inactive list, from which the group can bring it back, while
    // its record leaves the table.
    EXPECT_EQ(g->InActiveList().size(), 1u);
    EXPECT_TRUE(SpawnPumpkinController::groupNameToDataListDict["PumpkinGroupWest"].empty());
    // With exceptions turned off, unreadable text gives a discarded value, and the check below
    // fails cleanly instead of throwing.
    const auto stored = engine::Json::parse(engine::PlayerPrefs::GetString("AvatarParkProfile"), nullptr, false);
    ASSERT_TRUE(stored.is_object());
    EXPECT_EQ(stored.value("EventCoin", -1), 1);  // saved with the fall
}

TEST_F(ParkHalloweenTest, TheHitWaitsForTheAvatarToSlowThenSwingsWithoutInputAndDamagesAtTheEnd) {
    ASSERT_TRUE(enterForm("halloween"));
    auto* hook = dynamic_cast<ParkHalloweenPlayerEventController*>(me()->GetEventCtrl());
    ASSERT_NE(hook, nullptr);
    PumpkinScript* p = group("PumpkinGroupWest")->ActiveList()[0];
    ParkMovement* m = me()->parkMove();
    // Eight units are far enough that the avatar is still at walking speed when the hit is asked
    // for.
    m->MoveTo(me()->transform().position() + glm::vec3(8, 0, 0));
    step(0.3f);
    ASSERT_GT(m->magnitude(), ParkHalloweenPlayerEventController::kSlowSpeed);
    hook->Hit(p->gameObject, me()->characterObj());
    step(0.1f);
    EXPECT_TRUE(me()->isEnable);  // still walking: the swing has not begun
    m->Stop();
    // Input is taken away when the swing begins, so isEnable marks its start here and its end
    // further down.
    ASSERT_TRUE(until([&] { return !me()->isEnable; }, 2.0f));
    engine::GameObject* bat = hook->baseballBatObj();
    ASSERT_NE(bat, nullptr);
    // The bat hangs on the named bone, so it moves with the hand.
    EXPECT_EQ(bat->transform.parent()->gameObject->name, ParkHalloweenPlayerEventController::weaponBone);
    EXPECT_TRUE(bat->activeSelf());
    EXPECT_EQ(p->data->hp, 5);  // the damage comes when the swing is over
    ASSERT_TRUE(until([&] { return me()->isEnable; }, 5.0f));
    EXPECT_EQ(p->data->hp, 4);
    EXPECT_FALSE(bat->activeSelf());
    EXPECT_FALSE(hook->IsRunning("Hit"));
    // A second swing takes one more point, from 4 to 3, and must bring out the same bat again.
    hook->Hit(p->gameObject, me()->characterObj());
    ASSERT_TRUE(until([&] { return !hook->IsRunning("Hit"); }, 5.0f));
    EXPECT_EQ(p->data->hp, 3);
    EXPECT_EQ(hook->baseballBatObj(), bat);  // one bat per avatar
}

TEST_F(ParkHalloweenTest, AFallenGroupSpawnsAgainOnlyAtItsMomentOnTheDeviceClock) {
    engine::DeviceClock::Set(1'700'000'000);
    SpawnPumpkinController* g = makeGroup("Group");
    step(0.05f);
    ASSERT_EQ(g->ActiveList().size(), 1u);
    // The next spawn is drawn 300 to 480 seconds ahead and kept as an absolute second of the
    // device clock.
    const int64_t at = SpawnPumpkinController::groupNameToCntSpawnTimeDict["Group"];
    EXPECT_GE(at, 1'700'000'000 + 300);
    EXPECT_LE(at, 1'700'000'000 + 480);
    PumpkinScript* p = g->ActiveList()[0];
    // One hit of 5 takes all the hp at once.
    p->OnDamage(5);
    // One second early nothing may happen; at the exact second the group spawns.
    engine::DeviceClock::Set(at - 1);
    step(0.05f);
    EXPECT_TRUE(g->ActiveList().empty());
    engine::DeviceClock::Set(at);
    step(0.05f);
    ASSERT_EQ(g->ActiveList().size(), 1u);
    EXPECT_EQ(g->ActiveList()[0], p);  // the hidden one comes back
    EXPECT_EQ(p->data->hp, 5);
    // The new countdown starts at the moment of this spawn, not at the first one.
    EXPECT_GE(SpawnPumpkinController::groupNameToCntSpawnTimeDict["Group"], at + 300);
}

TEST_F(ParkHalloweenTest, AGroupComesBackWithItsPumpkinsAndCountdownAfterTheSceneIsLeft) {
    engine::DeviceClock::Set(1'700'000'000);
    SpawnPumpkinController* g = makeGroup("Group");
    step(0.05f);
    ASSERT_EQ(g->ActiveList().size(), 1u);
    g->ActiveList()[0]->OnDamage(2);
    // Copied out, because the pumpkin may be gone once its group is destroyed.
    const glm::vec3 where = g->ActiveList()[0]->transform().position();
    const int64_t at = SpawnPumpkinController::groupNameToCntSpawnTimeDict["Group"];
    // Stands for leaving the scene: the object goes, the static tables stay.
    engine::World::Get().Destroy(g->gameObject);
    step(0.05f);

    // Entered again before the countdown ran out: the same pumpkin, the same countdown.
    engine::DeviceClock::Set(at - 10);
    g = makeGroup("Group");
    step(0.05f);
    ASSERT_EQ(g->ActiveList().size(), 1u);
    EXPECT_EQ(g->ActiveList()[0]->data->hp, 3);
    // Exact equality is meant: the place comes from the record and is not drawn again.
    EXPECT_EQ(g->ActiveList()[0]->transform().position(), where);
    EXPECT_EQ(SpawnPumpkinController::groupNameToCntSpawnTimeDict["Group"], at);
    engine::World::Get().Destroy(g->gameObject);
    step(0.05f);

    // After it ran out: still the one pumpkin (no second one), and a new countdown.
    engine::DeviceClock::Set(at + 100);
    g = makeGroup("Group");
    step(0.05f);
    EXPECT_EQ(g->ActiveList().size(), 1u);
    EXPECT_EQ(SpawnPumpkinController::groupNameToDataListDict["Group"].size(), 1u);
    EXPECT_GE(SpawnPumpkinController::groupNameToCntSpawnTimeDict["Group"], at + 100 + 300);
}

TEST_F(ParkHalloweenTest, ATinyGroupTakesItsLastDrawInsteadOfDrawingForever) {
    SpawnPumpkinController* g = makeGroup("Tiny", 0.5f);
    g->transform().setPosition(glm::vec3(4, 0, 4));
    // With the last position at the centre, no place in the group lies more than 0.5 from it. A
    // draw that insists on a wider spacing would have no end.
    SpawnPumpkinController::lastPos = glm::vec3(4, 0, 4);
    const glm::vec3 p = g->RandomPos();
    EXPECT_LE(glm::distance(p, glm::vec3(4, 0, 4)), 0.5f + 1e-4f);
    EXPECT_EQ(p.y, 0.0f);
    // The accepted place is remembered even when it was only the last try, so the next draw is
    // measured from it.
    EXPECT_EQ(SpawnPumpkinController::lastPos, p);
}

TEST_F(ParkHalloweenTest, TheSixthBurstOfAKindReusesTheOldest) {
    ASSERT_TRUE(enterForm("halloween"));
    auto* bursts = ParkHalloweenParticleController::Instance();
    ASSERT_NE(bursts, nullptr);
    auto normal = bursts->Effects(PumpkinType::NORMAL);
    ASSERT_EQ(normal.size(), 5u);
    EXPECT_EQ(bursts->Effects(PumpkinType::BOSS).size(), 5u);
    for (auto* e : normal) EXPECT_EQ(e->transform.position().y, ParkHalloweenParticleController::kParkedHeight);
    // Bursts 0 to 4 use up the five effects. The sixth, at x = 5, takes the effect that was shown
    // at x = 0, while the one at x = 1 stays. Each is shown half a unit above the point hit.
    for (int i = 0; i < 6; ++i) bursts->ShowPumpkinHit(PumpkinType::NORMAL, glm::vec3(float(i), 0, 0));
    EXPECT_EQ(normal[0]->transform.position(), glm::vec3(5, 0.5f, 0));
    EXPECT_EQ(normal[1]->transform.position(), glm::vec3(1, 0.5f, 0));
    // The list is kept oldest first, so the reused effect has gone to the back and the second one
    // now leads.
    EXPECT_EQ(bursts->Effects(PumpkinType::NORMAL)[0], normal[1]);
}

}  // namespace
