// The Christmas Santa of the park over the in-process room: the master walks
// him along paths of one, two and five points and saves him every second, one
// save at a time; the other clients place him where the stream says; a new
// master takes him over, with or without a stored record, and walks him on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <set>

#include "engine/core/Random.h"
#include "engine/io/Settings.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMesh.h"
#include "online/Cloud.h"
#include "online/Social.h"
#include "online/agents/FacebookSocial.h"
#include "online/agents/FirebaseCloud.h"
#include "park/ParkXmasManager.h"
#include "park/SantaController.h"
#include "park/SantaSyncScript.h"
#include "tests/park/ParkWalkerFixture.h"
#include "tests/support/CloudStandIn.h"

using namespace Brindle;
using namespace parktest;
using State = SantaController::State;

namespace {

// The Christmas park, with the cloud's stand-in and a signed-in player.
class ParkSanta : public ParkWalkerTest {
protected:
    void SetUp() override {
        ParkWalkerTest::SetUp();
        engine::Settings::Set("parkEvent", "christmas");
        cloud = std::make_unique<testing_support::CloudStandIn>();
        Cloud::Init(std::make_shared<FirebaseCloud>());
        Social::Init(std::make_shared<FacebookSocial>());
        Social::Info.loggedIn = true;
        Social::Info.network = "Facebook";
        Social::Info.userId = "fb1";
        Social::Info.accessToken = "test:fb1";
        // Waits for the sign-up to be answered. A fatal failure in SetUp keeps the test body from
        // running, so no Santa test goes on without a submitted user.
        ASSERT_TRUE(testing_support::Await(Social::SubmitUser()).succeeded);
    }
    void TearDown() override {
        Cloud::Init(nullptr);
        Social::Init(nullptr);
        cloud.reset();
        ParkWalkerTest::TearDown();
    }
    // The Santa as this client's copy of the room object.
    static SantaController* santa() {
        // Null while no Santa exists. Tests therefore wait on santa() before they use it, and ask
        // again after one has been replaced.
        SantaSyncScript* s = SantaSyncScript::Instance();
        return s ? s->santa() : nullptr;
    }
    void spawner(const glm::vec3& at = {3, 0, -6}) {
        engine::GameObject* o = engine::World::Get().CreateObject("ParkXmasManager");
        o->transform.setPosition(at);
        o->AddComponent<ParkXmasManager>();
    }
    void store(const glm::vec3& at) {
        engine::Json r{{"isActive", false}, {"hp", 0}, {"posX", at.x}, {"posY", at.y}, {"posZ", at.z}};
        ASSERT_EQ(cloud->Call("PUT", "/_admin/db/BossData/santa01.json", r.dump()).status, 200);
    }
    // The requests for the Santa's record by method ("GET" reads, anything else writes).
    int requests(bool reads) {
        int n = 0;
        const engine::Json log = cloud->Json("GET", "/_admin/requests");
        // rfind with position 0 is a prefix test. The method test is compared with the flag, so
        // one expression serves both kinds: for a PUT with reads = false it is false == false,
        // which counts.
        for (const auto& r : log["requests"])
            n += r["path"].get<std::string>().rfind("/db/BossData/santa01", 0) == 0 &&
                 (r["method"] == "GET") == reads;
        return n;
    }
    // NaN when there is no record or it has no position. A distance to NaN is NaN and is not less
    // than any limit, so an EXPECT_LT on a missing record fails instead of passing by chance.
    glm::vec3 saved() {
        engine::Json r = cloud->Dump("BossData/santa01");
        if (!r.is_object() || !r.contains("posX")) return glm::vec3(NAN);
        return {r["posX"].get<float>(), r["posY"].get<float>(), r["posZ"].get<float>()};
    }
    // A new Santa of the room on that path, the one the scene made gone.
    SantaController* fresh(const std::vector<glm::vec3>& points) {
        // Only EXPECT can be used in here, because a fatal ASSERT needs a void function. Failure
        // to start is handed back as null, which the callers assert on.
        if (SantaController* old = santa()) {
            EXPECT_TRUE(engine::net::Network::Destroy(old->gameObject));
        }
        // The old Santa has to be gone before the wait below: he may have isStartCheckSaving set
        // already and would be taken for the new one.
        frames(2);
        // Laid before the new Santa is made, so that the first point he picks is already one of
        // these.
        onlyPath(points);
        EXPECT_NE(engine::net::Network::InstantiateRoomObject("SantaPrefab", {3, 0, -6}, glm::quat(1, 0, 0, 0), 0),
                  nullptr);
        // Started once his record's read is answered.
        return until([] { return santa() && SantaSyncScript::Instance()->isStartCheckSaving; }, 5.0f) ? santa()
                                                                                                      : nullptr;
    }

    // Owned by the fixture: made in SetUp for each test and released in TearDown, so records and
    // the request log do not carry over from one test to the next.
    std::unique_ptr<testing_support::CloudStandIn> cloud;
};

TEST_F(ParkSanta, ARandomPointOtherThanTheCurrentOneOnPathsOfNoneOneAndMore) {
    engine::GameObject* o = engine::World::Get().CreateObject("Path");
    auto* path = o->AddComponent<PathScript>();
    EXPECT_EQ(path->GetRandomPoint(), nullptr) << "none: none";
    EXPECT_EQ(path->GetRandomPoint(&o->transform), nullptr);
    // Each round adds one more point to the same path, so the 60 draws below run with one, then
    // two, then three points. A point is a child object together with its name in pointList.
    for (const char* n : {"A", "B", "C"}) {
        engine::World::Get().CreateObject(n, &o->transform);
        path->pointList.push_back(n);
        std::set<engine::Transform*> seen;
        engine::Transform* at = path->GetPoint(0);
        for (int i = 0; i < 60; ++i) {
            engine::Transform* next = path->GetRandomPoint(at);
            ASSERT_NE(next, nullptr);
            // With a single point there is no other to give, so the current one may come back;
            // from two points on it must not.
            if (path->Count() > 1) {
                EXPECT_NE(next, at) << path->Count() << " points";
            }
            seen.insert(next);
            at = next;
        }
        // The starting point counts only once it is drawn. With two points the draws must
        // alternate, so both turn up; with three, 60 draws leave next to no chance of missing one.
        EXPECT_EQ(static_cast<int>(seen.size()), path->Count()) << "one point gives it; more: each of them in turn";
    }
}

TEST_F(ParkSanta, TheMasterWalksPathsOfOneTwoAndFivePointsRestingAtEach) {
    ASSERT_TRUE(enter());
    ASSERT_TRUE(NetworkController::IsMainServer());
    struct Case {
        std::vector<glm::vec3> points;
        int legs;
    };
    const Case cases[] = {
        {{{-10, 0, -6}, {10, 0, -6}}, 4},
        {{{-12, 0, -6}, {-6, 0, 10}, {6, 0, 10}, {12, 0, -6}, {0, 0, -2}}, 6},
    };
    // A fixed seed, so the points drawn and the lengths of the rests do not vary by chance between
    // runs.
    engine::Random::InitState(3);
    for (const Case& c : cases) {
        const size_t n = c.points.size();
        SantaController* s = fresh(c.points);
        ASSERT_NE(s, nullptr) << n << " points";
        EXPECT_EQ(s->state, State::MOVE);
        PathScript* path = s->path();
        EXPECT_FLOAT_EQ(s->Agent()->speed, s->normalSpeed);
        int previous = indexOf(path, s->currentPoint());
        ASSERT_GE(previous, 0);
        std::set<int> seen{previous};
        // One leg is the walk to the current point, the rest there and the setting out for the
        // next. The point is read again only after he moves, when the new one has been picked.
        for (int leg = 0; leg < c.legs; ++leg) {
            ASSERT_TRUE(until([&] { return s->state == State::IDLE; }, 20.0f)) << n << " points, leg " << leg;
            EXPECT_LT(glm::distance(s->transform().position(), s->currentPoint()->position()), 0.3f);
            EXPECT_GE(s->waitDelay, 5.0f);
            EXPECT_LE(s->waitDelay, 10.0f);
            // The longest rest is 10 s; the eleventh second is slack.
            ASSERT_TRUE(until([&] { return s->state == State::MOVE; }, 11.0f));
            int next = indexOf(path, s->currentPoint());
            ASSERT_GE(next, 0);
            EXPECT_NE(next, previous) << n << " points: never the same twice in a row";
            seen.insert(next);
            previous = next;
        }
        // Two points must alternate, so both are seen. With five, six legs give seven picks with
        // the first, but only an immediate repeat is ruled out: he may return to earlier points,
        // so four different ones are enough.
        EXPECT_GE(seen.size(), n == 2 ? 2u : 4u);
    }

    // One point: he goes to it and stays there, resting again and again.
    SantaController* one = fresh({{-6, 0, -6}});
    ASSERT_NE(one, nullptr);
    const glm::vec3 point(-6, 0, -6);
    ASSERT_TRUE(until([&] { return glm::distance(one->transform().position(), point) < 0.3f; }, 3.0f));
    float farthest = 0.0f;
    // The predicate is false every time, so this runs the full 25 s and measures on each check.
    // That is longer than two rests of 10 s, so a step away between rests would show up in
    // farthest.
    until(
        [&] {
            farthest = std::max(farthest, glm::distance(one->transform().position(), point));
            return false;
        },
        25.0f);
    EXPECT_LT(farthest, 0.3f);
    EXPECT_EQ(indexOf(one->path(), one->currentPoint()), 0);
    // A pending GoToNextPoint is what tells a rest from standing still for good; the Santa without
    // points below is idle with nothing pending.
    EXPECT_TRUE(one->state == State::IDLE && one->IsInvoking("GoToNextPoint")) << "resting between his non-walks";

    // A path without points: he stands where his record (the last Santa's place) puts him and plans no walk.
    SantaController* lost = fresh({});
    ASSERT_NE(lost, nullptr);
    step(3.0f);
    EXPECT_EQ(lost->state, State::IDLE);
    EXPECT_FALSE(lost->IsInvoking("GoToNextPoint"));
    EXPECT_LT(glm::distance(lost->transform().position(), point), 0.3f);
}

TEST_F(ParkSanta, TheMasterSpawnsOneSantaStartsHimAtHisRecordAndSavesHimEverySecond) {
    // Stored before entering, since the record is read when he starts.
    store({-4, 0, 0});
    ASSERT_TRUE(enter());
    ASSERT_TRUE(until([] { return santa() && santa()->state == State::MOVE; }, 5.0f));
    spawner();  // a master back in the park scene finds the Santa there
    frames(3);
    int santas = 0;
    // Counted among the room's objects, not in the scene, so a second Santa made by the added
    // manager would be found here.
    for (const auto& o : engine::net::Network::Client().Objects()) santas += o.prefab == "SantaPrefab";
    EXPECT_EQ(santas, 1);
    EXPECT_EQ(requests(true), 1);
    SantaSyncScript* sync = SantaSyncScript::Instance();
    EXPECT_TRUE(sync->IsMine());
    EXPECT_TRUE(sync->isStartCheckSaving);

    // Empties the log, so that only the saves of the next four seconds are counted. Three or four
    // fit, depending on where in its second the saving stands when the count begins.
    cloud->Call("DELETE", "/_admin/requests");
    step(4.0f);
    const int writes = requests(false);
    EXPECT_GE(writes, 3);
    EXPECT_LE(writes, 4) << "at most one a second";
    // A save still under way could leave the older record in place; the comparison waits until it
    // is done.
    ASSERT_TRUE(until([&] { return !sync->isSaving; }, 2.0f));
    // He walks on after a save, so the record may lag by about a second of walking; the tenth on
    // top is slack.
    EXPECT_LT(glm::distance(saved(), santa()->transform().position()), santa()->normalSpeed * 1.1f)
        << "his place of the last second";
    engine::Json r = cloud->Dump("BossData/santa01");
    EXPECT_EQ(r["bossId"], "santa01");
    EXPECT_EQ(r["isActive"], false);
    EXPECT_EQ(r["hp"], 0);
}

TEST_F(ParkSanta, AnotherClientPlacesHimWhereTheStreamSaysAndLeavesHimIdle) {
    // Bea is in the room first and is its master, so this client enters as an ordinary one.
    joinPeer("Bea");
    ASSERT_TRUE(enter());
    ASSERT_FALSE(NetworkController::IsMainServer());
    // A record lies ready at a place the stream does not name, so the check for no reads below is
    // made with something there to read.
    store({1, 0, 1});
    int view = peer->Instantiate("SantaPrefab", {3, 0, -6}, glm::quat(1, 0, 0, 0), 0, true);
    ASSERT_TRUE(until([] { return santa() != nullptr; }, 5.0f));
    SantaController* s = santa();
    for (glm::vec3 at : {glm::vec3(-5, 0, 2), glm::vec3(7, 0, -3), glm::vec3(0, 0, 8)}) {
        peer->Stream(view, {at});
        ASSERT_TRUE(until([&] { return glm::distance(s->transform().position(), at) < 0.05f; }, 2.0f))
            << "jumps to the streamed place at once";
        EXPECT_EQ(s->state, State::IDLE);
    }
    // A position that is not a number, then a text where a position belongs. Neither may move him
    // from the last good place, (0, 0, 8).
    const float nan = std::numeric_limits<float>::quiet_NaN();
    peer->Stream(view, {glm::vec3(nan, 0, 0)});
    peer->Stream(view, {std::string("far away")});
    step(0.5f);
    EXPECT_LT(glm::distance(s->transform().position(), glm::vec3(0, 0, 8)), 0.05f) << "bad packets dropped";
    EXPECT_EQ(requests(true), 0) << "only the master reads his record";
    EXPECT_FALSE(SantaSyncScript::Instance()->IsMine());
    EXPECT_FALSE(SantaSyncScript::Instance()->isStartCheckSaving);
}

class ParkSantaHandOver : public ParkSanta, public testing::WithParamInterface<bool> {};

TEST_P(ParkSantaHandOver, ANewMasterTakesHimOverAndWalksHimOnWithOrWithoutARecord) {
    const bool stored = GetParam();
    joinPeer("Bea");
    ASSERT_TRUE(enter());
    onlyPath({{-12, 0, -6}, {-6, 0, 10}, {6, 0, 10}, {12, 0, -6}, {0, 0, -2}});
    int view = peer->Instantiate("SantaPrefab", {3, 0, -6}, glm::quat(1, 0, 0, 0), 0, true);
    ASSERT_TRUE(until([] { return santa() != nullptr; }, 5.0f));
    // Moves him off his spawn place, so that spawn (3, 0, -6), stream (-2, 0, 4) and record (5, 0,
    // 0) all differ. Stream and record lie about 8 apart, far more than the 0.6 allowed below, so
    // the check shows which one he started from.
    peer->Stream(view, {glm::vec3(-2, 0, 4)});
    ASSERT_TRUE(until([&] { return glm::distance(santa()->transform().position(), glm::vec3(-2, 0, 4)) < 0.05f; }));
    if (stored) store({5, 0, 0});

    // Bea was the master; with her gone this client becomes it and has to take over the Santa she
    // made.
    peer->LeaveRoom();
    ASSERT_TRUE(until([] { return NetworkController::IsMainServer(); }, 5.0f));
    SantaController* s = santa();
    ASSERT_TRUE(until([&] { return s->state == State::MOVE; }, 3.0f)) << "walks on";
    // One read in both cases: without a record the answer is empty, and he starts from where the
    // stream left him.
    EXPECT_EQ(requests(true), 1);
    const glm::vec3 from = stored ? glm::vec3(5, 0, 0) : glm::vec3(-2, 0, 4);
    EXPECT_LT(glm::distance(s->transform().position(), from), 0.6f) << "from the record, else from the stream";
    ASSERT_TRUE(until(
        [&] {
            // Looked up by the view number Bea was given: the same room object lives on under a
            // new owner, not a second Santa in its place.
            const engine::net::RoomObject* o = engine::net::Network::Client().FindObject(view);
            return o && o->owner == engine::net::Network::Client().LocalActor();
        },
        2.0f));
    EXPECT_TRUE(SantaSyncScript::Instance()->IsMine());
    ASSERT_TRUE(until([&] { return requests(false) >= 2; }, 3.0f)) << "and goes on saving him";
    ASSERT_TRUE(until([&] { return !SantaSyncScript::Instance()->isSaving; }, 2.0f));
    EXPECT_LT(glm::distance(saved(), s->transform().position()), s->normalSpeed * 1.1f);
    ASSERT_TRUE(until([&] { return s->state == State::IDLE; }, 20.0f));
    ASSERT_TRUE(until([&] { return s->state == State::MOVE; }, 11.0f)) << "rests and walks on";
}

// Runs the hand-over twice, named Stored and None after whether a record exists.
INSTANTIATE_TEST_SUITE_P(Record, ParkSantaHandOver, testing::Bool(),
                         [](const auto& info) { return info.param ? "Stored" : "None"; });

}  // namespace
