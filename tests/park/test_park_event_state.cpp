// The park events' shared state: the small XML records, the creatures'
// records in the cloud (against the stand-in over loopback) and the event
// query's answers.
#include <gtest/gtest.h>

#include "data/DataManager.h"
#include "engine/device/DeviceClock.h"
#include "engine/io/PlayerPrefs.h"
#include "online/Cloud.h"
#include "online/Social.h"
#include "online/agents/FacebookSocial.h"
#include "online/agents/FirebaseCloud.h"
#include "park/BossCloudManager.h"
#include "park/BossData.h"
#include "park/EventCloudManager.h"
#include "park/PumpkinData.h"
#include "park/UtcTicks.h"
#include "tests/support/CloudStandIn.h"
#include "tests/support/EngineFixture.h"

using namespace Brindle;
using engine::Json;
using testing_support::Await;

namespace {

// Checks the records and answers the park events share, from plain text parsing up to requests
// over loopback. The first tests use no fixture: they feed XML and ISO texts to the data classes
// and compare what comes back. The fixture further down starts a server of its own, boots the data
// and installs the cloud and social agents. Its tests plant JSON through the server's admin paths,
// drive the managers' asynchronous calls to their end and look at what arrived. The agents are
// process-wide, so the teardown clears them again.
TEST(PumpkinDataTest, TheXmlFormRoundTripsAndIsDeclaredUtf8) {
    PumpkinData a({-0.0025f, 1.5f, 1234.75f}, 17);
    const std::string xml = a.GetXML();
    // rfind with position 0 can match only at the start, so this is a prefix check. The tag is
    // left open to allow namespace attributes after the name.
    EXPECT_EQ(xml.rfind("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<PumpkinData", 0), 0u) << xml;
    EXPECT_NE(xml.find("<x>-0.0025</x>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<hp>17</hp>"), std::string::npos) << xml;
    EXPECT_EQ(a.Xml(), xml);
    EXPECT_EQ(a.Code(), MiniData::HashOf(xml));

    PumpkinData b;
    ASSERT_TRUE(b.Init(xml));
    EXPECT_EQ(b.position, a.position);
    EXPECT_EQ(b.hp, 17);
    // The code is the hash of the text, so equal codes mean that b would send the very text it
    // read.
    EXPECT_EQ(b.Code(), a.Code());

    // A peer's text without the namespaces or in another order reads the same.
    PumpkinData c;
    // Here hp comes before position, z before x, and y is missing and reads as 0.
    ASSERT_TRUE(c.Init("<PumpkinData><hp>3</hp><position><z>2</z><x>1</x></position></PumpkinData>"));
    EXPECT_EQ(c.position, glm::vec3(1, 0, 2));
    EXPECT_EQ(c.hp, 3);
}

// Init has to be all or nothing: a text it refuses may not change a single member.
TEST(PumpkinDataTest, RefusedTextsLeaveTheRecordAsItWas) {
    // The filler alone is as long as the limit, so the tags push the text over it. Its XML is
    // otherwise well formed, which leaves the size as the reason to refuse it.
    const std::string big = "<PumpkinData><hp>1</hp><!--" + std::string(MiniData::kMaxXmlBytes, 'x') + "--></PumpkinData>";
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"document type", "<!DOCTYPE PumpkinData [<!ENTITY e \"9\">]><PumpkinData><hp>&e;</hp></PumpkinData>"},
        {"entity", "<PumpkinData><hp>&e;</hp></PumpkinData>"},
        {"oversize", big},
        {"foreign member", "<PumpkinData><hp>1</hp><speed>9</speed></PumpkinData>"},
        {"foreign axis", "<PumpkinData><position><w>1</w></position></PumpkinData>"},
        {"foreign root", "<BossData><hp>1</hp></BossData>"},
        {"hp not an integer", "<PumpkinData><hp>1.5</hp></PumpkinData>"},
        {"hp out of range", "<PumpkinData><hp>99999999999</hp></PumpkinData>"},
        {"infinite axis", "<PumpkinData><position><x>1e999</x></position><hp>1</hp></PumpkinData>"},
        {"not XML", "hp=1"},
    };
    for (const auto& c : cases) {
        PumpkinData p({1, 2, 3}, 20);
        const std::string before = p.GetXML();
        EXPECT_FALSE(p.Init(c.text)) << c.what;
        // In the "foreign member" case a valid hp of 1 comes before the unknown element. A reader
        // that stored members as it met them would leave 1 here instead of 20.
        EXPECT_EQ(p.hp, 20) << c.what;
        EXPECT_EQ(p.position, glm::vec3(1, 2, 3)) << c.what;
        EXPECT_EQ(p.Xml(), before) << c.what;
    }
    // Character references and the predefined entities are plain text.
    PumpkinData ok;
    // 52 is the decimal character code of the digit 4.
    EXPECT_TRUE(ok.Init("<PumpkinData><hp>&#52;</hp></PumpkinData>"));
    EXPECT_EQ(ok.hp, 4);
}

TEST(BossDataTest, TheXmlAndCloudFormsRoundTrip) {
    BossData a;
    a.bossId = "b_pumpkin01";
    a.isActive = true;
    a.delayTime = UtcTicks::FromUnix(1'798'000'000);
    a.position = {4.5f, 0, -3};
    a.hp = 12;
    BossData b;
    ASSERT_TRUE(b.Init(a.GetXML()));
    // Compared through the cloud form, so this covers the members which that form carries.
    EXPECT_EQ(b.ToCloud(), a.ToCloud());

    const Json cloud = a.ToCloud();
    EXPECT_EQ(cloud["delay"], "2026-12-23T04:26:40Z");
    auto back = BossData::FromCloud(cloud, 0);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->ToCloud(), cloud);
}

// The times with a zone and with a fraction name the same second: 09:00 at +07:00 is 02:00 UTC.
// 2147483648 is one more than a signed 32-bit count can hold, and 2026 is no leap year, so its 29
// February is refused.
TEST(UtcTicksTest, IsoTextsAndTheirMoments) {
    const struct {
        const char* text;
        std::optional<int64_t> unix;
    } cases[] = {
        {"1970-01-01T00:00:00Z", 0},
        {"2038-01-19T03:14:08Z", 2147483648LL},
        {"2026-12-28T09:00:00+07:00", 1798423200LL},
        {"2026-12-28T02:00:00.9", 1798423200LL},  // no zone: UTC; the fraction stays below the second
        {"2026-02-29T00:00:00Z", std::nullopt},
        {"2026-12-28", std::nullopt},
        {"tomorrow", std::nullopt},
        {"2026-12-28T02:00:00Zjunk", std::nullopt},
    };
    for (const auto& c : cases) {
        auto t = UtcTicks::FromIso(c.text);
        // Stops the test on a mismatch, so the optional below is not read while empty.
        ASSERT_EQ(t.has_value(), c.unix.has_value()) << c.text;
        if (t) {
            EXPECT_EQ(UtcTicks::ToUnix(*t), *c.unix) << c.text;
        }
    }
    EXPECT_EQ(UtcTicks::ToIso(UtcTicks::FromUnix(2147483648LL)), "2038-01-19T03:14:08Z");
    // Tick 0 means "not set", while Unix second 0 is a real moment. The two scales therefore may
    // not be mixed without FromUnix and ToUnix.
    EXPECT_FALSE(UtcTicks::IsSet(0));
    EXPECT_TRUE(UtcTicks::IsSet(UtcTicks::FromUnix(0)));
}

// Runs the cloud managers against a fresh server for each test. The helpers hide the waiting, so a
// test reads as a plain sequence of calls.
class BossCloudTest : public testing_support::GameResourcesTest {
protected:
    void SetUp() override {
        GameResourcesTest::SetUp();
        // Cleared ahead of Boot, so that nothing an earlier test stored is there to be loaded.
        engine::PlayerPrefs::DeleteAll();
        cloud = std::make_unique<testing_support::CloudStandIn>();
        ASSERT_NE(DataManager::Boot(), nullptr);
        Cloud::Init(std::make_shared<FirebaseCloud>());
        Social::Init(std::make_shared<FacebookSocial>());
    }
    void TearDown() override {
        // The agents are let go before the server they talk to is destroyed.
        Cloud::Init(nullptr);
        Social::Init(nullptr);
        cloud.reset();
        // A test here points the functions' address at a dead port; left in place, that would
        // reach the next test.
        engine::Settings::ClearOverrides();
        GameResourcesTest::TearDown();
    }
    // Fills in the login by hand, then submits the user as the game would. A failed ASSERT in a
    // helper leaves only the helper, so the calling test still runs on.
    void signIn(const std::string& id) {
        Social::Info.loggedIn = true;
        Social::Info.network = "Facebook";
        Social::Info.userId = id;
        Social::Info.accessToken = "test:" + id;
        ASSERT_TRUE(Await(Social::SubmitUser()).succeeded);
    }
    // Goes through the admin path, which works without a sign-in. The JSON is passed as raw text,
    // so a test can plant members of the wrong type.
    void seed(const std::string& id, const std::string& json) {
        ASSERT_EQ(cloud->Call("PUT", "/_admin/db/BossData/" + id + ".json", json).status, 200);
    }
    // The record through the callback, which must run exactly once.
    std::shared_ptr<BossData> load(const std::string& id) {
        int calls = 0;
        std::shared_ptr<BossData> got;
        // The callback writes to locals by reference, so load may not return before Await has seen
        // the task end.
        auto t = BossCloudManager::LoadBossData(id, [&](std::shared_ptr<BossData> r) {
            ++calls;
            got = r;
        });
        auto result = Await(t);
        EXPECT_EQ(calls, 1);
        // Compares pointers: the task and the callback must hand out the same object, not two
        // equal ones.
        EXPECT_EQ(result, got);
        return got;
    }
    // Each comparison adds 1 when the path starts with the prefix. Seeding goes to paths under
    // "/_admin" and so is not counted under "/db".
    int requestsUnder(const std::string& prefix) {
        int n = 0;
        const engine::Json answer = cloud->Json("GET", "/_admin/requests");  // kept: the loop reads into it
        for (const auto& r : answer["requests"])
            n += r["path"].get<std::string>().rfind(prefix, 0) == 0;
        return n;
    }

    std::unique_ptr<testing_support::CloudStandIn> cloud;
};

TEST_F(BossCloudTest, ARecordMapsItsMembersAndAnEmptyNodeGivesNone) {
    signIn("fb1");
    seed("b_pumpkin01",
         R"({"isActive": true, "hp": 7, "delay": "2027-01-01T00:00:00Z", "posX": 1.5, "posY": 0, "posZ": -2})");
    auto r = load("b_pumpkin01");
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->isActive);
    EXPECT_EQ(r->hp, 7);
    EXPECT_EQ(UtcTicks::ToIso(r->delayTime), "2027-01-01T00:00:00Z");
    EXPECT_EQ(r->position, glm::vec3(1.5f, 0, -2));
    // The test made no manager itself, yet one must exist once a static load has returned.
    EXPECT_NE(BossCloudManager::Instance(), nullptr);
    EXPECT_NE(engine::GameObject::Find("BossCloudManager"), nullptr);

    // Nothing is seeded under this id yet, and an empty node must give null, not a record of
    // defaults.
    EXPECT_EQ(load("santa01"), nullptr);

    // An unreadable delay counts as due now, so the spawn checks go on.
    engine::DeviceClock::Set(1'800'000'000);
    seed("santa01", R"({"isActive": false, "hp": "x", "delay": "soon"})");
    auto s = load("santa01");
    ASSERT_TRUE(s);
    EXPECT_EQ(UtcTicks::ToUnix(s->delayTime), 1'800'000'000);
    // An hp that is no number reads as 0 and does not cost the rest of the record.
    EXPECT_EQ(s->hp, 0);
}

TEST_F(BossCloudTest, AReadThatFailsCallsBackWithNoRecord) {
    // Seeded first, so that a null answer cannot come from an empty node.
    seed("b_pumpkin01", R"({"isActive": true, "hp": 7})");
    EXPECT_EQ(load("b_pumpkin01"), nullptr);  // not signed in: the rules refuse the read
    Cloud::Init(nullptr);
    EXPECT_EQ(load("b_pumpkin01"), nullptr);  // no cloud at all
}

TEST_F(BossCloudTest, ASaveWritesTheWholeRecordWhereItIsRead) {
    BossData b;
    b.bossId = "b_pumpkin01";
    b.isActive = true;
    b.hp = 9;
    b.position = {3, 0, 4};
    b.delayTime = UtcTicks::FromUnix(1'800'000'000);
    EXPECT_FALSE(Await(BossCloudManager::SaveBossData(b)));
    // The save must give up before sending anything, not merely be turned down by the server.
    EXPECT_EQ(requestsUnder("/db/BossData"), 0);

    signIn("fb1");
    // The save has to replace the node: a merge would keep this member and fail the comparison
    // below.
    seed("b_pumpkin01", R"({"stale": 1})");
    ASSERT_TRUE(Await(BossCloudManager::SaveBossData(b)));
    EXPECT_EQ(cloud->Dump("BossData/b_pumpkin01"), b.ToCloud());
    auto back = load("b_pumpkin01");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->ToCloud(), b.ToCloud());
    // The Santa's record is its own.
    b.bossId = "santa01";
    b.hp = 0;
    ASSERT_TRUE(Await(BossCloudManager::SaveBossData(b)));
    EXPECT_EQ(cloud->Dump("BossData/b_pumpkin01")["hp"], 9);
}

TEST_F(BossCloudTest, TheEventIsOnOnlyForTheExactReplyTrue) {
    const struct {
        const char* reply;
        bool on;
    } cases[] = {{"true", true}, {"True", false}, {"true ", false}, {"", false}, {"\"true\"", false}, {"1", false}};
    for (const auto& c : cases) {
        ASSERT_EQ(cloud->Call("POST", "/_admin/event", engine::DumpJson(Json{{"id", "cny_01"}, {"reply", c.reply}})).status,
                  200);
        // The function answers the text byte for byte.
        EXPECT_EQ(cloud->Call("GET", "/functions/getevent?id=cny_01").body, c.reply);
        // An empty optional means "not answered yet", which a plain bool could not tell from
        // "off".
        std::optional<bool> answer;
        EventCloudManager::Instance()->LoadEventData("cny_01", [&](bool on) { answer = on; });
        engine::harness::StepUntilAnswered([&] { return answer.has_value(); }, 30.0f);
        ASSERT_TRUE(answer.has_value()) << c.reply;
        EXPECT_EQ(*answer, c.on) << '"' << c.reply << '"';
    }
    // An event without a reply follows the stand-in's options (none: off).
    EXPECT_EQ(cloud->Call("GET", "/functions/getevent?id=other").body, "false");
}

TEST_F(BossCloudTest, AFailedEventRequestCountsAsOff) {
    // Nothing is started on this port, so the request fails. The callback must come all the same,
    // or the caller would wait for ever.
    engine::Settings::Set("cloudFunctionsUrl", "http://127.0.0.1:1/functions");
    std::optional<bool> answer;
    EventCloudManager::Instance()->LoadEventData("cny_01", [&](bool on) { answer = on; });
    engine::harness::StepUntilAnswered([&] { return answer.has_value(); }, 30.0f);
    ASSERT_TRUE(answer.has_value());
    EXPECT_FALSE(*answer);
}

}  // namespace
