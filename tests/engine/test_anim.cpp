// State machines from data, the farmer's controller, and the clip player.
#include <gtest/gtest.h>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// Checks animator state machines, the farmer's controller and the clip player by setting
// parameters, stepping frames and reading back the current state. CountingBehaviour appends state
// entries and exits to the shared static log, so a test can compare their exact order. AnimTest
// empties that log and the controller cache before a test body runs, and make() supplies an
// Animator on a named controller. FarmerControllerTest runs on the game's own resources instead.
// Parameters must be set before the frame that is meant to act on them, while Play switches state
// at once.
struct Calls {
    static inline std::vector<std::string> log;
};

class CountingBehaviour : public StateMachineBehaviour {
public:
    void OnStateEnter(Animator& a, const AnimatorStateInfo& s, int) override {
        // Entry matches by full path and exit by short name, so both forms of IsName are used. A
        // state other than Rest is logged as "Work".
        Calls::log.push_back(std::string("enter ") + (s.IsName("Base.Rest") ? "Rest" : "Work"));
        // Writes a parameter from inside the callback, which lets the tests read the number of
        // entries back from the machine itself.
        a.SetInteger("level", a.GetInteger("level") + 1);
    }
    void OnStateExit(Animator&, const AnimatorStateInfo& s, int) override {
        Calls::log.push_back(std::string("exit ") + (s.IsName("Rest") ? "Rest" : "Work"));
    }
};
REGISTER_STATE_BEHAVIOUR(CountingBehaviour)

class AnimTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A controller loaded by an earlier test must not be handed back here.
        AnimatorController::ClearCache();
        // The log is static and outlives a test; leftovers would break the exact comparisons
        // below.
        Calls::log.clear();
    }
    // Assigning the path loads the controller immediately: a missing one is reported before a
    // frame has run.
    Animator* make(const std::string& controller) {
        auto* a = GameObject::Create("Model")->AddComponent<Animator>();
        a->controller = controller;
        return a;
    }
};

TEST_F(AnimTest, HashesAreCrc32AsSignedInts) {
    EXPECT_EQ(Animator::StringToHash(""), 0);
    // 0xCBF43926 is the standard CRC-32 check value for these nine digits. Its top bit is set, so
    // as a signed int it is negative (-873187034).
    EXPECT_EQ(Animator::StringToHash("123456789"), static_cast<int>(0xCBF43926u));
    // The path and the short name hash differently, which is why a state info carries both hashes.
    EXPECT_NE(Animator::StringToHash("Base.Idle"), Animator::StringToHash("Idle"));
}

TEST_F(AnimTest, TriggersMoveThroughStatesAndExitTimeReturns) {
    auto* a = make("Animators/Counter");
    frames(1);
    auto s = a->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(s.IsName("Rest"));
    EXPECT_TRUE(s.IsName("Base.Rest"));
    EXPECT_EQ(s.fullPathHash, Animator::StringToHash("Base.Rest"));
    EXPECT_EQ(s.shortNameHash, Animator::StringToHash("Rest"));
    EXPECT_EQ(Calls::log, std::vector<std::string>{"enter Rest"});  // the default state is entered

    // A trigger with a failing second condition stays set until the condition holds.
    a->SetFloat("speed", 0.0f);
    a->SetTrigger("go");
    frames(3);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("Rest"));
    EXPECT_TRUE(a->IsTriggerSet("go"));
    // The trigger is not set again: the one still pending fires as soon as the speed condition
    // holds too.
    a->SetFloat("speed", 1.0f);
    frames(1);
    s = a->GetCurrentAnimatorStateInfo();
    EXPECT_TRUE(s.IsName("Work"));
    EXPECT_TRUE(s.IsTag("Busy"));
    EXPECT_FALSE(a->IsTriggerSet("go"));  // used up
    EXPECT_FLOAT_EQ(s.length, 0.5f);

    // Work lasts 0.5 s, then its exit time takes it back.
    seconds(0.4f);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("Work"));
    // 0.4 s of a 0.5 s state is 0.8. The tolerance of 0.05 is 0.025 s, about one and a half
    // frames.
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo().normalizedTime, 0.8f, 0.05f);
    // 0.4 + 0.15 = 0.55 s, just past the end of the state.
    seconds(0.15f);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("Rest"));
    // The old state's exit is logged before the new state's entry.
    EXPECT_EQ(Calls::log, (std::vector<std::string>{"enter Rest", "exit Rest", "enter Work", "exit Work", "enter Rest"}));

    // Each entry bumped the level (2 + 3): the any-state transition on bool and int fires.
    EXPECT_EQ(a->GetInteger("level"), 5);
    // Both parameters are in place before the frame, so the transition sees them together.
    a->SetInteger("level", 3);
    a->SetBool("fast", true);
    frames(1);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("Rush"));
    frames(5);  // no transition back into itself: time runs on from the entry
    // Five frames at 1/60 s after the entry, read against a length of one second. Entering the
    // state again on a later frame would restart the time and leave a smaller value.
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo().normalizedTime, 5.0f / 60.0f, 1e-3f);
    a->SetBool("fast", false);
    frames(1);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("Rest"));
}

// Two machines share one controller, so the test also shows that state, time and speed belong to
// the Animator and not to the loaded data.
TEST_F(AnimTest, PlayByHashAtANormalisedTimeAndTheUpdateModes) {
    auto* scaled = make("Animators/Counter");
    auto* unscaled = make("Animators/Counter");
    unscaled->SetUpdateMode(AnimatorUpdateMode::UnscaledTime);
    frames(1);

    // Play acts within the call: the state, its time and the "enter Work" entry are checked with
    // no frame in between. 0.5 is a share of the length, here 0.25 s.
    scaled->Play(Animator::StringToHash("Base.Work"), 0, 0.5f);
    auto s = scaled->GetCurrentAnimatorStateInfo();
    EXPECT_TRUE(s.IsName("Work"));
    EXPECT_FLOAT_EQ(s.normalizedTime, 0.5f);
    EXPECT_EQ(Calls::log.back(), "enter Work");
    unscaled->Play("Work");  // by short name
    EXPECT_FLOAT_EQ(unscaled->GetCurrentAnimatorStateInfo().normalizedTime, 0.0f);

    // With game time stopped only the unscaled machine moves on.
    Time::timeScale = 0.0f;
    // Frames still pass in real time. The unscaled machine gains 0.3 / 0.5 = 0.6, and the other
    // stays at the 0.5 it was given.
    seconds(0.3f);
    EXPECT_FLOAT_EQ(scaled->GetCurrentAnimatorStateInfo().normalizedTime, 0.5f);
    EXPECT_NEAR(unscaled->GetCurrentAnimatorStateInfo().normalizedTime, 0.6f, 0.05f);
    // 0.6 s in total is past the 0.5 s length, so the exit time fires even with game time stopped.
    seconds(0.3f);
    EXPECT_TRUE(unscaled->GetCurrentAnimatorStateInfo().IsName("Rest"));
    // The scale is static and would hold the next check still, since that one runs on game time.
    Time::timeScale = 1.0f;

    // Speed scales the machine; an unknown state is reported and changes nothing.
    scaled->speed = 2.0f;
    // From 0.5 the state has 0.25 s left. At double speed 0.15 s counts as 0.3 s and ends it; at
    // normal speed it would reach only 0.8.
    seconds(0.15f);
    EXPECT_TRUE(scaled->GetCurrentAnimatorStateInfo().IsName("Rest"));
    LogCapture log;
    scaled->Play("Nowhere");
    EXPECT_TRUE(log.contains("has no state"));
    scaled->SetTrigger("missing");
    EXPECT_TRUE(log.contains("has no parameter"));
    // The parameter exists but has another type, which is reported differently from a missing one.
    scaled->SetFloat("go", 1.0f);
    EXPECT_TRUE(log.contains("is a Trigger"));
}

// A single pass must collect all of these problems, so an author sees the whole list and not just
// the first. The messages carry the path of the entry at fault, with indexes counted from zero.
TEST_F(AnimTest, BrokenControllersAreReportedWithTheirPlace) {
    Json doc = Json::parse(R"({"name": "Bad",
        "parameters": [{"name": "go", "type": "Trigger"}, {"name": "n", "type": "Number"}],
        "layers": [{"name": "Base", "defaultState": "Nope",
                    "states": [{"name": "A"}, {"name": "A"}],
                    "transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "gone", "mode": "If"}]},
                                    {"from": "A", "to": "A", "conditions": [{"parameter": "go", "mode": "Greater"}]},
                                    {"from": "Any", "to": "A"}]}]})");
    std::vector<std::string> errors;
    AnimatorController::FromJson(doc, "Bad.json", errors);
    auto has = [&](const std::string& needle) {
        for (auto& e : errors)
            if (e.find(needle) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(has("parameters[1].type"));
    EXPECT_TRUE(has("states[1].name: 'A' is declared twice"));
    EXPECT_TRUE(has("defaultState: no state named 'Nope'"));
    EXPECT_TRUE(has("transitions[0].to: no state named 'B'"));
    EXPECT_TRUE(has("no parameter named 'gone'"));
    EXPECT_TRUE(has("Greater does not apply to the Trigger parameter 'go'"));
    EXPECT_TRUE(has("transitions[2]: a transition needs conditions or an exit time"));

    // The capture has to exist before make(), because the assignment itself logs the error.
    LogCapture log;
    auto* a = make("Animators/Missing");
    EXPECT_FALSE(a->isInitialized());
    EXPECT_TRUE(log.contains("not found"));
    frames(1);  // and nothing breaks
    // With no controller there is no current state, and the info comes back with a zero hash.
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo().fullPathHash, 0);
}

class FarmerControllerTest : public testing_support::GameResourcesTest {
protected:
    void SetUp() override {
        GameResourcesTest::SetUp();
        AnimatorController::ClearCache();
        a = GameObject::Create("Farmer")->AddComponent<Animator>();
        a->controller = "Animators/Farmer";
        frames(1);
    }
    bool in(const std::string& state) { return a->GetCurrentAnimatorStateInfo().IsName(state); }
    // Groups the four moving poses, with or without shoes and with or without an item. Renaming
    // one in the controller data breaks this check.
    bool walking() { return in("Base.Run") || in("Base.FasterRun") || in("Base.holdandrun") || in("Base.FasterHoldAndRun"); }
    bool tired() { return in("tired1") || in("tired2") || in("fallingdown"); }
    Animator* a = nullptr;
};

// Parameters and states are looked up by the hash of their name, so a misspelling in the data
// would not show at compile time. The types are checked as well, since a setter refuses a
// parameter of another type.
TEST_F(FarmerControllerTest, HoldsEveryParameterAndStateTheGameNames) {
    const AnimatorController* c = a->runtimeController();
    ASSERT_NE(c, nullptr);
    for (const char* p : {"action", "break", "crop", "dig", "eat", "fill", "handing", "inject", "keep1", "keep2",
                          "pickup", "putinbag", "selecttool", "throw", "tired1", "tired2", "watering1", "watering2",
                          "inseminate", "falling", "backtoidle", "holding"}) {
        int i = c->FindParameter(Animator::StringToHash(p));
        // Stops here when the lookup gives a negative index, which must not reach the array below.
        ASSERT_GE(i, 0) << p;
        EXPECT_EQ(c->parameters[i].type, AnimatorParameterType::Trigger) << p;
    }
    for (const char* p : {"fishing", "sleep", "walkbackward", "haveshoes"})
        EXPECT_EQ(c->parameters[c->FindParameter(Animator::StringToHash(p))].type, AnimatorParameterType::Bool) << p;
    EXPECT_EQ(c->parameters[c->FindParameter(Animator::StringToHash("velocity"))].type, AnimatorParameterType::Float);
    for (const char* p : {"randomidle", "randomlazy"})
        EXPECT_EQ(c->parameters[c->FindParameter(Animator::StringToHash(p))].type, AnimatorParameterType::Int) << p;
    for (const char* s : {"Base.Idle", "Base.Run", "Base.FasterRun", "Base.holdandrun", "Base.FasterHoldAndRun",
                          "Base.Holding", "tired1", "tired2", "fallingdown", "eating"})
        EXPECT_TRUE(a->HasState(0, Animator::StringToHash(s))) << s;
    EXPECT_TRUE(in("Base.Idle"));
}

TEST_F(FarmerControllerTest, WalkHoldToolAndTiredPosesAsTheInputGatesSeeThem) {
    // The walk pose: "action" and a velocity; with shoes the faster run.
    a->SetTrigger("action");
    a->SetFloat("velocity", 0.2f);
    frames(1);
    EXPECT_TRUE(in("Base.Run"));
    EXPECT_TRUE(walking());
    // A bool change alone switches between the two runs; no new trigger is set.
    a->SetBool("haveshoes", true);
    frames(1);
    EXPECT_TRUE(in("Base.FasterRun"));
    a->SetBool("haveshoes", false);
    // The idle pose holding an item, then walking with it.
    a->SetFloat("velocity", 0.0f);
    a->SetTrigger("holding");
    frames(2);
    EXPECT_TRUE(in("Base.Holding"));
    a->SetTrigger("action");
    a->SetFloat("velocity", 0.2f);
    frames(1);
    EXPECT_TRUE(in("Base.holdandrun"));
    // Stopping while carrying leads back to the holding pose, not to plain idle.
    a->SetFloat("velocity", 0.0f);
    frames(1);
    EXPECT_TRUE(in("Base.Holding"));

    // Throwing leaves the hands empty: back to idle once the throw has played.
    a->SetTrigger("action");
    a->SetTrigger("throw");
    // A set trigger stays pending until a transition uses it, so a leftover "pickup" or "holding"
    // could pull him back into a carrying pose after the throw.
    a->ResetTrigger("pickup");
    a->ResetTrigger("holding");
    frames(1);
    EXPECT_TRUE(in("throw"));
    EXPECT_FALSE(in("Base.Idle"));
    seconds(0.7f);
    EXPECT_TRUE(in("Base.Idle"));

    // The hoe: a one-second pose, then idle.
    a->SetTrigger("action");
    a->SetTrigger("break");
    frames(1);
    EXPECT_TRUE(in("break"));
    // Slightly over the one-second pose, so the exit time has passed.
    seconds(1.05f);
    EXPECT_TRUE(in("Base.Idle"));

    // Tired poses block input while they play and return by themselves.
    a->SetTrigger("action");
    a->SetTrigger("tired1");
    frames(1);
    EXPECT_TRUE(tired());
    seconds(1.6f);
    EXPECT_FALSE(tired());
    EXPECT_TRUE(in("Base.Idle"));
    a->SetTrigger("action");
    a->SetTrigger("falling");
    frames(1);
    EXPECT_TRUE(in("fallingdown"));
    // Far longer than the tired pose above needed to end by itself; this one waits for
    // "backtoidle".
    seconds(5.0f);
    EXPECT_TRUE(tired());  // he stays down
    a->SetTrigger("backtoidle");
    frames(1);
    EXPECT_TRUE(in("Base.Idle"));

    // Eating, and the held sleep and fishing poses.
    a->SetTrigger("action");
    a->SetTrigger("eat");
    frames(1);
    EXPECT_TRUE(in("eating"));
    seconds(1.0f);
    EXPECT_TRUE(in("Base.Idle"));
    a->SetTrigger("action");
    // Sleep is a bool, so the pose has no trigger to use up and is left by setting it to false.
    a->SetBool("sleep", true);
    frames(1);
    EXPECT_TRUE(in("sleep"));
    a->SetTrigger("action");
    a->SetBool("sleep", false);
    frames(1);
    EXPECT_TRUE(in("Base.Idle"));
}

// Covers looping, replacing one clip with another, and playing in reverse, with clip ends counted
// through the callback.
TEST_F(AnimTest, ClipPlayerPlaysLoopsAndEndsClips) {
    auto* obj = GameObject::Create("Cow");
    auto* anim = obj->AddComponent<Animation>();
    anim->AddClip("walk", 1.0f, true);
    anim->AddClip("eat", 0.5f);
    std::vector<std::string> ended;
    anim->onClipEnd = [&](const std::string& n) { ended.push_back(n); };

    EXPECT_FALSE(anim->isPlaying());
    ASSERT_TRUE(anim->Play("walk"));
    seconds(2.5f);
    EXPECT_TRUE(anim->IsPlaying("walk"));
    // 2.5 s of a one-second loop: the normalised time wraps to 0.5 and does not grow to 2.5.
    EXPECT_NEAR(anim->GetState("walk")->normalizedTime(), 0.5f, 0.05f);

    ASSERT_TRUE(anim->Play("eat"));  // stops the walk
    EXPECT_FALSE(anim->IsPlaying("walk"));
    seconds(0.6f);
    EXPECT_FALSE(anim->isPlaying());
    // Neither the loop's wraps nor the interrupted walk reported an end.
    EXPECT_EQ(ended, std::vector<std::string>{"eat"});

    // Backwards from its end, as a splash plays in reverse.
    auto* eat = anim->GetState("eat");
    eat->speed = -1.0f;
    // Play starts from the time the state holds, so a reversed clip is put at its end first.
    eat->setNormalizedTime(1.0f);
    anim->Play("eat");
    seconds(0.25f);
    // 0.25 s backwards over a 0.5 s clip goes from 1.0 to 0.5.
    EXPECT_NEAR(eat->normalizedTime(), 0.5f, 0.05f);
    // 0.55 s in all passes the start of the clip, which counts as its end when speed is negative
    // and calls the callback a second time.
    seconds(0.3f);
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_EQ(ended.size(), 2u);

    LogCapture log;
    EXPECT_FALSE(anim->Play("fly"));
    EXPECT_TRUE(log.contains("no clip named fly"));
}

}  // namespace
