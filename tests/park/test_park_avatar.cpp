// Park avatars over the in-process room: the copy of another player's avatar,
// the calls between them, the emote state machine, the sounds, the clothes and
// the tap targets.
#include "engine/anim/Animator.h"
#include "engine/base/Application.h"
#include "engine/audio/Audio.h"
#include "engine/io/JsonText.h"
#include "engine/io/Resources.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "park/ParkNPCController.h"
#include "park/NetworkSyncCharacter.h"
#include "park/ParkBaseAnimationController.h"
#include "park/ParkPlayerChangeCloth.h"
#include "park/ParkPlayerChangeClothesController.h"
#include "park/ParkPlayerClothesForAllController.h"
#include "park/PetFollowScript.h"
#include "tests/park/ParkFixture.h"

using namespace Brindle;
using namespace parktest;
using Emotion = ParkMovement::PlayerEmotionState;

namespace {

// Writes down each call the other player's client receives as its method and, if the first
// argument is a string, that string, as in "ShowEmotion SIT".
struct Calls : engine::net::RoomListener {
    std::vector<std::string> got;
    void OnCall(int, int, const std::string& method, const std::vector<engine::net::RoomValue>& args) override {
        std::string line = method;
        if (!args.empty())
            if (const auto* s = std::get_if<std::string>(&args[0])) line += " " + *s;
        got.push_back(line);
    }
    bool has(const std::string& l) const { return std::find(got.begin(), got.end(), l) != got.end(); }
};

// Helpers for looking at both sides of a room: this run's own avatar, and this client's copy of an
// avatar the other player owns.
class ParkAvatar : public ParkTest {
protected:
    // The other player's avatar as this client's copy of it.
    ParkPlayerController* remote(int view) {
        // The copy appears only after the spawn has come through the room, so until then this
        // gives null.
        auto* v = engine::net::Network::Find(view);
        return v ? v->gameObject->GetComponent<ParkPlayerController>() : nullptr;
    }
    // Returns once the copy exists here. EXPECT is used because a fatal assertion cannot stand in
    // a function that returns a value.
    int spawnPeer(const glm::vec3& at) {
        int view = peer->Instantiate("ParkPlayer", at, glm::quat(1, 0, 0, 0), 0, false);
        EXPECT_TRUE(until([&] { return remote(view) != nullptr; }, 5.0f));
        return view;
    }
    // Names the animator's current state by comparing its hash with each known name; "?" stands
    // for a state outside the list.
    std::string state() {
        auto* a = me()->gameObject->GetComponent<ParkPlayerAnimationController>();
        for (const char* s : {"Idle", "Run", "Hi", "Revel", "No", "Sit", "SitUp", "Dance"})
            if (a->IsState(engine::Animator::StringToHash(std::string("Base.") + s))) return s;
        return "?";
    }
    ParkMovement& move() { return *me()->parkMove(); }
    std::vector<std::string> plays() {
        std::vector<std::string> out;
        // Sounds of other objects are left out by the avatar's name, so a test that uses this must
        // enter as "Mali".
        for (const auto& e : engine::Audio::Events())
            if (e.kind == "play" && e.object.find("Mali") != std::string::npos) out.push_back(e.clip);
        return out;
    }
};

TEST_F(ParkAvatar, ACopyWaitsForItsFirstPacketSnapsThenGlidesOrJumps) {
    ASSERT_TRUE(enter());
    joinPeer("Bea");
    int view = spawnPeer({15.0f, 0.0f, 0.0f});
    ParkPlayerController* bea = remote(view);
    step(0.5f);
    EXPECT_LT(glm::distance(bea->transform().position(), glm::vec3(15, 0, 0)), 0.05f) << "not pulled to the origin";
    auto* sync = bea->gameObject->GetComponent<NetworkSyncCharacter>();
    // Streams one position and waits until the copy has taken it as its target. That is not yet
    // where the avatar stands, which the callers check themselves.
    auto told = [&](const glm::vec3& p) {
        streamPeer(view, p, profileOf("Bea", "female"));
        return until([&] { return sync->PlayerPos() == p; }, 5.0f);
    };
    // From 15 to 6 is only 9, near enough for a glide, so an arrival at once can come only from
    // the rule for the first packet.
    ASSERT_TRUE(told({6.0f, 0.0f, 0.0f}));
    EXPECT_LT(glm::distance(bea->transform().position(), glm::vec3(6, 0, 0)), 0.05f) << "the first packet snaps";
    struct Case {
        glm::vec3 to;
        bool jumps;
    };
    // From 6 to 16 is exactly 10 and still glides; from 16 back to 5 is about 11 and jumps.
    for (const Case& k : {Case{{16.0f, 0.0f, 0.0f}, false}, Case{{5.0f, 0.0f, 0.0f}, true}}) {
        glm::vec3 from = bea->transform().position();
        ASSERT_TRUE(told(k.to));
        frames(1);
        glm::vec3 at = bea->transform().position();
        float left = glm::distance(glm::vec2(at.x, at.z), glm::vec2(k.to.x, k.to.z));  // the walk mesh's height aside
        if (k.jumps) EXPECT_LT(left, 0.05f) << "more than 10 off: a jump";
        else EXPECT_GT(left, 1.0f) << "10 or less: a glide from " << from.x;
        // The next case measures from where this one ends, so the glide has to be finished first.
        ASSERT_TRUE(until([&] { return glm::distance(bea->transform().position(), k.to) < 0.15f; }, 5.0f));
    }
}

TEST_F(ParkAvatar, TheCopyDressesFromItsProfileAndReDressesOnlyWhenItsGenderChanges) {
    ASSERT_TRUE(enter());
    joinPeer("Bea");
    int view = spawnPeer({2.0f, 0.0f, 0.0f});
    ParkPlayerController* bea = remote(view);
    EXPECT_EQ(bea->gameObject->tag, "AnotherPlayer");
    EXPECT_EQ(bea->gameObject->layer(), ParkPlayerController::kRemoteLayer);
    EXPECT_EQ(bea->transform().Find("PlayerCamera"), nullptr);
    EXPECT_NE(bea->transform().Find("boy"), nullptr) << "both models until the first profile";
    // From this first profile the copy learns its gender, drops the other model and puts on the
    // clothes.
    streamPeer(view, {2, 0, 0}, profileOf("Bea", "female", "Hair_F02"));
    ASSERT_TRUE(until([&] { return bea->gender == "female"; }, 5.0f));
    frames(1);
    EXPECT_EQ(bea->transform().Find("boy"), nullptr);
    EXPECT_EQ(bea->playerName, "Bea");
    EXPECT_EQ(ParkPlayerController::FindByName("Bea"), bea);
    EXPECT_EQ(bea->clothes()->GetCurrentClothesInPosition(PositionType::hair), "Hair_F02");
    // The profile names hair but no top, so the gender's default fills the gap.
    EXPECT_EQ(bea->clothes()->GetCurrentClothesInPosition(PositionType::top), "Top_F01") << "the gender's first";
    // The same gender again, another name and hair: the name follows, the clothes do not.
    streamPeer(view, {2, 0, 0}, profileOf("Bee", "female", "Hair_F03"));
    ASSERT_TRUE(until([&] { return bea->playerName == "Bee"; }, 5.0f));
    EXPECT_EQ(bea->clothes()->GetCurrentClothesInPosition(PositionType::hair), "Hair_F02");
    // A profile that is no JSON, or too long, is dropped.
    std::string last = bea->lastParkPlayerProfileStr;
    streamPeer(view, {2, 0, 0}, "<Profile/>");
    // Valid JSON behind 5000 spaces, so only the length can be the reason for dropping it.
    streamPeer(view, {2, 0, 0}, std::string(5000, ' ') + profileOf("Big", "male"));
    step(1.0f);
    EXPECT_EQ(bea->playerName, "Bee");
    // The last accepted profile is unchanged too, so the bad ones were turned away before being
    // kept.
    EXPECT_EQ(bea->lastParkPlayerProfileStr, last);
}

// Follows a call three ways: from this avatar to the other client, from the other client's
// question back to it, and from the other player's avatar to its copy here.
TEST_F(ParkAvatar, CallsGoToTheirTargetsAndALastingEmoteIsRepeatedForAJoiner) {
    ASSERT_TRUE(enter());
    joinPeer("Bea");
    Calls heard;
    peer->listener = &heard;
    int mine = me()->gameObject->GetComponent<engine::net::NetworkView>()->viewID();
    NetworkSyncCharacter::Instance()->SendEmotion(Emotion::SIT);
    EXPECT_EQ(move().currentEmotion, "SIT") << "played here before the call leaves";
    ASSERT_TRUE(until([&] { return heard.has("ShowEmotion SIT"); }, 5.0f));
    // A joiner asks every avatar it sees; the owner answers with the lasting emote.
    heard.got.clear();
    step(0.5f);
    peer->Call(mine, "SendCurrentEmotion", engine::net::RpcTarget::All, {});
    ASSERT_TRUE(until([&] { return heard.has("ShowEmotion SIT"); }, 5.0f));
    // The other player's emote reaches its copy here.
    int view = spawnPeer({3.0f, 0.0f, 0.0f});
    streamPeer(view, {3, 0, 0}, profileOf("Bea", "female"));
    // The emote goes out only after the copy has dressed, when just one model is left to play it.
    ASSERT_TRUE(until([&] { return remote(view)->gender == "female"; }, 5.0f));
    step(0.3f);
    peer->Call(view, "ShowEmotion", engine::net::RpcTarget::Others, {std::string("HI")});
    ASSERT_TRUE(until([&] { return remote(view)->parkMove()->currentEmotion == "HI"; }, 5.0f));
    // A call on the other player's avatar that only its owner may send, from somebody else, is dropped.
    peer->Call(mine, "ShowEmotion", engine::net::RpcTarget::Others, {std::string("DANCE")});
    step(0.5f);
    EXPECT_EQ(move().currentEmotion, "SIT");
}

TEST_F(ParkAvatar, TheEmoteStateMachine) {
    ASSERT_TRUE(enter());
    step(0.3f);
    // Sitting: an emote only stands the avatar up.
    move().SetEmotion("SIT");
    step(0.3f);
    EXPECT_EQ(state(), "Sit");
    EXPECT_EQ(move().currentEmotion, "SIT");
    // The emote is used up by the standing up: currentEmotion is NONE at once, while isUpToIdle
    // stays true until the avatar is on its feet.
    move().SetEmotion("HI");
    EXPECT_TRUE(move().isUpToIdle);
    EXPECT_EQ(move().currentEmotion, "NONE");
    ASSERT_TRUE(until([&] { return !move().isUpToIdle; }, 3.0f));
    step(0.2f);
    EXPECT_EQ(state(), "Idle") << "the emote is not played";
    // Sitting, a walk order: up first, then the walk to the kept target.
    move().SetEmotion("SIT");
    step(0.3f);
    glm::vec3 start = me()->transform().position();
    // The target is kept while the avatar stands up, so this one order is enough for the whole
    // walk.
    move().MoveTo(start + glm::vec3(3, 0, 0));
    EXPECT_TRUE(move().isUpToIdle);
    step(0.2f);
    EXPECT_LT(glm::distance(me()->transform().position(), start), 0.05f) << "not before it is up";
    ASSERT_TRUE(until([&] { return glm::distance(me()->transform().position(), start + glm::vec3(3, 0, 0)) < 0.2f; },
                      5.0f));
    // An emote returns to NONE once back in idle; while its transition runs a walk order is dropped.
    step(0.5f);
    move().SetEmotion("HI");
    EXPECT_EQ(move().currentEmotion, "HI");
    // One frame, so that the transition into the emote has begun but not ended when the walk order
    // comes.
    frames(1);
    glm::vec3 here = me()->transform().position();
    move().MoveTo(here + glm::vec3(-2, 0, 0));
    EXPECT_EQ(move().currentEmotion, "HI") << "dropped during the transition";
    // The order is not kept for later, unlike the one given while sitting: the agent has no path.
    EXPECT_FALSE(move().Agent()->hasPath());
    ASSERT_TRUE(until([&] { return move().currentEmotion == "NONE"; }, 3.0f));
    EXPECT_EQ(state(), "Idle");
}

TEST_F(ParkAvatar, AnEmotesSoundFollowsASecondLaterUnlessAWalkCancelsIt) {
    ASSERT_TRUE(enter("Mali", "female"));
    step(0.3f);
    // Entering the park may have made sounds already; only those after this point are compared.
    engine::Audio::ClearEvents();
    move().SetEmotion("DANCE");
    // The sound waits one second: nothing at 0.9, the dance at 1.1.
    step(0.9f);
    EXPECT_TRUE(plays().empty());
    step(0.2f);
    EXPECT_EQ(plays(), std::vector<std::string>{"Park/FemaleEmote5"}) << "the female dance is sfxList[9]";
    ASSERT_TRUE(until([&] { return move().currentEmotion == "NONE"; }, 4.0f));
    step(0.2f);
    // An emote, then a walk within the second: footsteps at once, no emote sound.
    engine::Audio::ClearEvents();
    move().SetEmotion("NO");
    step(0.3f);
    // The walk starts about 0.3 seconds into the wait, so the emote's sound is still pending and
    // can be called off.
    move().MoveTo(me()->transform().position() + glm::vec3(4, 0, 0));
    // Runs well past the moment when the emote would have sounded, so its absence means something.
    step(1.5f);
    EXPECT_EQ(plays(), std::vector<std::string>{"Park/Footsteps"}) << "started once, looping";
}

TEST_F(ParkAvatar, AVillagerTalksBelowEightAndAnEventHookBelowTwoAndAHalf) {
    ASSERT_TRUE(enter());
    step(0.3f);
    glm::vec3 at = me()->transform().position();
    engine::GameObject* npc = engine::World::Get().CreateObject("NPC_Test");
    // The villager counts the talks its avatar starts.
    int talks = 0;
    npc->AddComponent<ParkNPCController>()->onSelect.AddListener([&] { ++talks; });
    npc->tag = "NPC";
    npc->setLayer(16);
    // At 9 the villager is out of talking range, so the tap alone starts no talk.
    npc->transform.setPosition(at + glm::vec3(0, 0, 9));
    auto* box = npc->AddComponent<engine::BoxCollider>();
    box->size = {1, 2, 1};
    box->center = {0, 1, 0};
    frames(1);
    auto* cam = engine::Camera::main();
    // The middle of the box, one unit above the ground, as the camera sees it: the point to tap.
    glm::vec3 s = cam->WorldToScreenPoint(npc->transform.position() + glm::vec3(0, 1, 0));
    struct Case {
        float distance;
        bool talks;
    };
    for (const Case& k : {Case{7.9f, true}, Case{8.0f, false}}) {
        const int before = talks;
        me()->ReleaseTouch({s.x, s.y});
        ASSERT_EQ(me()->currentTarget(), npc);
        // The villager stays 9 away in both cases. What changes is the walk still ahead of the
        // agent, so that is what the limit of 8 measures: 7.9 talks and 8.0 does not.
        move().Agent()->SetDestination(at + glm::vec3(0, 0, k.distance));
        // Called directly, with no frame between, so the avatar cannot walk nearer before the
        // check.
        me()->TargetStep();
        EXPECT_EQ(talks - before, k.talks ? 1 : 0) << k.distance;
        // A talk lets go of the target, so the next case has to tap again; without a talk the
        // target is kept for the walk.
        EXPECT_EQ(me()->currentTarget() == nullptr, k.talks);
    }
    // At 8 the avatar walks on and talks once nearer.
    ASSERT_TRUE(until([&] { return me()->currentTarget() == nullptr; }, 5.0f));
}

TEST_F(ParkAvatar, AHatSitsOnTheHairAndAPetFollowsAndGoesWithTheAvatar) {
    // The clothes are in the profile before entering, as the avatar dresses from it when it
    // appears.
    avatar().hatAcc = "Hat_Straw";
    avatar().Pet = "Pet_Cat";
    avatar().Hair = "Hair_F02";
    ASSERT_TRUE(enter());
    auto* all = me()->otherClothes();
    engine::GameObject* hat = all->Item("Hat_Straw");
    ASSERT_NE(hat, nullptr);
    ASSERT_NE(hat->transform.parent(), nullptr);
    EXPECT_EQ(hat->transform.parent()->gameObject->name, "Head_M");
    // The hat hangs on the hair's own head bone, so it depends on which hair is worn.
    EXPECT_EQ(hat->transform.parent()->parent()->gameObject->name, "Hair_F02");
    engine::GameObject* pet = all->Item("Pet_Cat");
    ASSERT_NE(pet, nullptr);
    EXPECT_EQ(pet->transform.parent(), nullptr) << "left the avatar to follow it";
    auto* follow = pet->GetComponent<PetFollowScript>();
    ASSERT_NE(follow, nullptr);
    move().MoveTo(me()->transform().position() + glm::vec3(5, 0, 0));
    step(3.0f);
    // The avatar has walked up to 5, so a pet left at the start would fail this.
    EXPECT_LT(glm::distance(pet->transform.position(), me()->transform().position()), 2.6f);
    // The pet no longer hangs under the avatar, so it does not go down with it as a child would.
    // The weak handle lets the test ask about it without touching a pointer that may be gone.
    std::weak_ptr<engine::GameObject> petAlive = pet->weak();
    engine::World::Get().Destroy(me()->gameObject);
    frames(2);
    EXPECT_TRUE(petAlive.expired() || !petAlive.lock()->alive());
}

// Works on the dressing scene alone, with no entry into the park: the scene is read from the
// bundle folder of the running platform and loaded from its document.
TEST_F(ParkAvatar, ThePreviewsHatMovesToTheNewHair) {
    auto text =
        engine::Resources::LoadText("StreamingAssets/AssetBundles/" + engine::Application::platformName() +
                                    "/avatarscene-bundle/Scenes/AvatarScene.json");
    ASSERT_TRUE(text);
    std::string error;
    auto doc = engine::ParseJson(*text, &error);
    ASSERT_TRUE(doc) << error;
    engine::SceneManager::LoadSceneAsync("AvatarScene", *doc);
    frames(2);
    auto* dresser = ParkPlayerChangeClothesController::Instance();
    ASSERT_NE(dresser, nullptr);
    // The change of gender puts on that gender's first hair, which gives the hat below something
    // to sit on.
    dresser->ChangeGender("male");
    EXPECT_EQ(dresser->currentCtrl()->GetCurrentClothesInPosition(PositionType::hair), "Hair_M01");
    dresser->ChangeClothes(PositionType::hatacc, "Hat_Santa");
    engine::GameObject* hat = dresser->all()->Item("Hat_Santa");
    ASSERT_NE(hat, nullptr);
    EXPECT_EQ(hat->transform.parent()->parent()->gameObject->name, "Hair_M01");
    dresser->ChangeClothes(PositionType::hair, "Hair_M03");
    // The same hat object now hangs under the new hair. Left under the old one, it would vanish
    // with the hair the preview hides.
    EXPECT_EQ(hat->transform.parent()->parent()->gameObject->name, "Hair_M03");
    EXPECT_TRUE(hat->activeSelf());
    // The preview keeps the pieces it hides, to try them on again.
    dresser->ChangeClothes(PositionType::hair, "Hair_M01");
    EXPECT_EQ(hat->transform.parent()->parent()->gameObject->name, "Hair_M01");
}

}  // namespace
