/*
 * Checks how coroutines and delayed calls advance with the frame loop: what each kind of wait
 * resumes on, what ends a routine, and which clock a delayed call follows. The routines of Host
 * append a word to its log at each stage, and the tests read progress from that log. Game time
 * moves only through the fixture's frames and seconds, so between two such calls the log changes
 * only by what the test itself starts. The seconds helper counts unscaled time, which lets a test
 * set Time::timeScale and see the two clocks part.
 */
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Time.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class Host : public Behaviour {
public:
    std::vector<std::string> log;
    bool flag = false;

    Routine Steps() {
        log.push_back("begin");
        co_await WaitForSeconds(0.5f);
        log.push_back("after scaled");
        co_await NextFrame();
        log.push_back("next frame");
    }
    Routine Realtime() {
        co_await WaitForSecondsRealtime(0.5f);
        log.push_back("real");
    }
    Routine UntilFlag() {
        // The condition reads the member through this, so a test can set the flag from outside and
        // the routine sees it in the next frame.
        co_await WaitUntil([this] { return flag; });
        log.push_back("flag");
    }
    Routine EndOfFrame() {
        co_await WaitForEndOfFrame();
        log.push_back("end of frame " + std::to_string(Time::frameCount));
    }
    Routine Child() {
        co_await WaitForSeconds(0.1f);
        log.push_back("child");
    }
    Routine Parent() {
        // Awaiting the child directly holds the parent until the child has finished, so "child" is
        // logged before "parent".
        co_await Child();
        log.push_back("parent");
    }
    // The tag is taken by value because the routine outlives the call that made it. A reference to
    // a temporary string would dangle after the first wait.
    Routine Forever(std::string tag) {
        for (;;) {
            co_await NextFrame();
            log.push_back(tag);
        }
    }
    // Copies of a Task share one result: the test keeps one, the routine holds another, and a
    // value set through any of them reaches the wait.
    Routine AwaitTask(Task<int> t) {
        int v = co_await t;
        log.push_back("task " + std::to_string(v));
    }
};

class RoutineTest : public testing_support::EngineTest {
protected:
    Host* host() {
        auto* go = GameObject::Create("host");
        return go->AddComponent<Host>();
    }
};

TEST_F(RoutineTest, RunsAtOnceUpToTheFirstWait) {
    auto* h = host();
    // No frame runs in this test, so "begin" can only come from StartCoroutine itself.
    h->StartCoroutine(h->Steps());
    EXPECT_EQ(h->log, (std::vector<std::string>{"begin"}));
}

TEST_F(RoutineTest, ScaledWaitsStandStillAtTimeScaleZeroRealWaitsDoNot) {
    auto* h = host();
    h->StartCoroutine(h->Steps());
    h->StartCoroutine(h->Realtime());
    Time::timeScale = 0.0f;
    seconds(2.0f);
    EXPECT_EQ(h->log, (std::vector<std::string>{"begin", "real"}));
    Time::timeScale = 1.0f;
    // 0.45 s of the 0.5 s wait pass, which leaves 0.05 s. The two seconds spent at scale zero
    // counted for nothing.
    seconds(0.45f);
    EXPECT_EQ(h->log.size(), 2u);
    // Stepping one frame at a time finds the frame in which the wait ends. The limit of one game
    // second keeps the loop finite if it never does.
    double start = Time::time;
    while (h->log.size() == 2u && Time::time < start + 1.0) frames(1);
    EXPECT_EQ(h->log.back(), "after scaled");
    EXPECT_NEAR(Time::time - start, 0.05, 0.02);
    frames(1);
    EXPECT_EQ(h->log.back(), "next frame");
}

TEST_F(RoutineTest, ScaledWaitsFollowTheTimeScale) {
    auto* h = host();
    Time::timeScale = 2.0f;
    h->StartCoroutine(h->Steps());
    seconds(0.2f);  // 0.4 s of game time
    EXPECT_EQ(h->log.size(), 1u);
    // Adds 0.12 s of game time, 0.52 s in all, which passes the 0.5 s wait. The following frame's
    // entry may be there too, hence the check for at least two.
    seconds(0.06f);
    ASSERT_GE(h->log.size(), 2u);
    EXPECT_EQ(h->log[1], "after scaled");
}

TEST_F(RoutineTest, ConditionsEndOfFrameAndChildren) {
    auto* h = host();
    h->StartCoroutine(h->UntilFlag());
    frames(3);
    EXPECT_TRUE(h->log.empty());
    h->flag = true;
    frames(1);
    EXPECT_EQ(h->log.back(), "flag");

    h->StartCoroutine(h->EndOfFrame());
    frames(1);
    // The logged count equals the current one, so the routine resumed within the frame just run
    // and not at the start of another.
    EXPECT_EQ(h->log.back(), "end of frame " + std::to_string(Time::frameCount));

    h->StartCoroutine(h->Parent());
    seconds(0.2f);
    ASSERT_GE(h->log.size(), 2u);
    EXPECT_EQ(h->log[h->log.size() - 2], "child");
    EXPECT_EQ(h->log.back(), "parent");
}

TEST_F(RoutineTest, StopByNameByHandleAndAll) {
    auto* h = host();
    auto a = h->StartCoroutine(h->Forever("a"), "A");
    h->StartCoroutine(h->Forever("b"), "B");
    // Started without a name, so it is stopped through its handle.
    auto c = h->StartCoroutine(h->Forever("c"));
    frames(1);
    EXPECT_EQ(h->log.size(), 3u);
    EXPECT_TRUE(h->IsRunning("A"));
    h->StopCoroutine("A");
    EXPECT_FALSE(h->IsRunning("A"));
    // Stopping by name is visible through the handle as well.
    EXPECT_TRUE(a.done());
    h->StopCoroutine(c);
    h->log.clear();
    frames(1);
    EXPECT_EQ(h->log, (std::vector<std::string>{"b"}));
    h->StopAllCoroutines();
    h->log.clear();
    frames(2);
    EXPECT_TRUE(h->log.empty());
}

TEST_F(RoutineTest, EndsWhenTheObjectIsDeactivatedOrDestroyedButNotWhenDisabled) {
    auto* h = host();
    h->StartCoroutine(h->Forever("x"));
    h->SetEnabled(false);
    frames(1);
    EXPECT_EQ(h->log.size(), 1u) << "a disabled behaviour's routines go on";
    // Deactivating ends the routine for good, unlike disabling: the world no longer counts it.
    h->gameObject->SetActive(false);
    frames(2);
    EXPECT_EQ(h->log.size(), 1u);
    EXPECT_EQ(World::Get().RoutineCount(), 0u);

    h->gameObject->SetActive(true);
    auto r = h->StartCoroutine(h->Forever("y"));
    // The handle stays usable after its object is gone, while h must not be touched from here on.
    Destroy(h->gameObject);
    frames(1);
    EXPECT_TRUE(r.done());
    EXPECT_EQ(World::Get().RoutineCount(), 0u);
}

TEST_F(RoutineTest, CannotStartOnAnInactiveObject) {
    auto* h = host();
    h->gameObject->SetActive(false);
    LogCapture log;
    auto r = h->StartCoroutine(h->Forever("x"));
    EXPECT_TRUE(r.done());
    EXPECT_TRUE(log.contains("inactive"));
}

TEST_F(RoutineTest, AwaitsAValueFromAnotherThreadOnTheMainLoop) {
    auto* h = host();
    Task<int> t;
    h->StartCoroutine(h->AwaitTask(t));
    // The worker has set the value and ended before any frame runs. The log is still empty then,
    // so the routine did not resume on that thread.
    std::thread worker([t] { t.set(42); });
    worker.join();
    EXPECT_TRUE(h->log.empty()) << "resumes only in a frame";
    frames(1);
    EXPECT_EQ(h->log, (std::vector<std::string>{"task 42"}));
}

TEST_F(RoutineTest, DelayedAndRepeatingCallsWithCancellation) {
    auto* h = host();
    int once = 0, rep = 0;
    h->Invoke("Once", 0.5f, [&] { ++once; });
    h->InvokeRepeating("Rep", 0.1f, 0.2f, [&] { ++rep; });
    EXPECT_TRUE(h->IsInvoking("Once"));
    // "Rep" is next due at 0.7 s, so stopping at 0.55 s leaves room on both sides of the count of
    // three.
    seconds(0.55f);
    EXPECT_EQ(once, 1);
    EXPECT_FALSE(h->IsInvoking("Once"));
    EXPECT_EQ(rep, 3);  // 0.1, 0.3, 0.5
    h->CancelInvoke("Rep");
    seconds(1.0f);
    EXPECT_EQ(rep, 3);

    int named = 0;
    // Gives the name a body, which the Invoke without a callable below looks up.
    h->RegisterMethod("Ping", [&] { ++named; });
    h->Invoke("Ping", 0.2f);
    Time::timeScale = 0.0f;
    seconds(1.0f);
    EXPECT_EQ(named, 0) << "delayed calls run on scaled time";
    Time::timeScale = 1.0f;
    seconds(0.25f);
    EXPECT_EQ(named, 1);
}

TEST_F(RoutineTest, DestroyCancelsDelayedCalls) {
    auto* h = host();
    int n = 0;
    h->InvokeRepeating("Rep", 0.0f, 0.1f, [&] { ++n; });
    frames(1);
    Destroy(h->gameObject);
    frames(1);
    // Taken after the frame that carries out the destruction, so a call made during that frame
    // does no harm to the comparison.
    int after = n;
    seconds(1.0f);
    EXPECT_EQ(n, after);
}

}  // namespace
