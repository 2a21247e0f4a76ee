// Every packaged default loads into its class without loss: each member names
// a field, each value has the field's kind, and writing the record back gives
// the same JSON, so field names and order match the saved form exactly.
#include <string>

#include "data/records/FarmWorldProfiles.h"
#include "data/records/GoodsProfiles.h"
#include "data/records/ServiceConfigs.h"
#include "data/records/WorldConfigs.h"
#include "tests/data/RecordDefaults.h"
#include "tests/support/EngineFixture.h"

using namespace Brindle;

namespace {

class PackagedDefaults : public testing_support::GameResourcesTest {
protected:
    // Reads the default twice: first through FromJson with a report, which names the fields that
    // went wrong, then through Init, whose result is written back and compared. A failed ASSERT
    // leaves only this function, so the remaining classes are still checked.
    void CheckClass(const RecordClass& cls) {
        SCOPED_TRACE(cls.name);
        const std::string name = cls.name;
        auto text = engine::Resources::LoadText("Pantrel/" + name);
        // The player record belongs to the record store's own defaults.
        if (name == "PlayerProfile" && !text) return;
        ASSERT_TRUE(text.has_value()) << "missing packaged default";
        // The last argument turns exceptions off, so bad text gives a discarded value that the
        // next line can test for.
        engine::Json parsed = engine::Json::parse(*text, nullptr, false);
        ASSERT_FALSE(parsed.is_discarded()) << "not valid JSON";

        auto record = cls.make();
        engine::ReadReport report;
        // Makes a member that matches no field count as an error; otherwise a misspelt name could
        // go by without being reported.
        report.reportUnknown = true;
        record->FromJson(parsed, &report);
        EXPECT_TRUE(report.ok()) << ::testing::PrintToString(report.errors);

        record->Init(*text);
        // Both sides are parsed, so spacing and line breaks in the packaged text do not matter,
        // only its content.
        EXPECT_EQ(engine::Json::parse(record->GetJson()), parsed) << "default does not round-trip";
    }
};

TEST_F(PackagedDefaults, EveryRecordClassLoadsItsDefaultWithoutLoss) {
    for (const auto& cls : ProfileClasses()) CheckClass(cls);
    for (const auto& cls : ConfigClasses()) CheckClass(cls);
    // The counts are fixed here, so a class that drops out of a list fails the test instead of
    // silently going unchecked. Adding a class means raising the number.
    EXPECT_EQ(ProfileClasses().size(), 33u);
    EXPECT_EQ(ConfigClasses().size(), 45u);
}

TEST(RecordForm, ConstructorDefaultsFillWhatTheTextLacks) {
    FishPondProfile pond;
    EXPECT_EQ(pond.maxSlot, 10);
    pond.maxSlot = 40;
    // This row is there to be lost: after Init the list must hold only the row from the text, not
    // that row added behind this one.
    pond.data.push_back({"Fish", 3});
    // The text leaves out maxSlot and the row's finishTime. Init goes back to the constructor's
    // values before it reads, so they come out as 10 and 0.
    pond.Init(R"({"data":[{"id":"FishGolden"}]})");
    EXPECT_EQ(pond.maxSlot, 10);  // not the 40 it held before
    ASSERT_EQ(pond.data.size(), 1u);
    EXPECT_EQ(pond.data[0].id, "FishGolden");
    EXPECT_EQ(pond.data[0].finishTime, 0);

    ParkEventProfile park;
    // The stamp is above 2147483647, the most a signed 32-bit integer can hold, so it would not
    // survive being stored in one.
    park.Init(R"({"santaNewYearCooldownTimeStamp": 4102444800})");
    EXPECT_EQ(park.santaNewYearCooldownTimeStamp, 4102444800LL);  // beyond 32 bits
    EXPECT_EQ(park.chineseNewYearCooldownTimeStamp, 0);
}

TEST(RecordForm, NestedPartsAreWrittenEvenWhenEmpty) {
    // The service tables create their parts, so a fresh record already has the
    // whole shape the agents read.
    EXPECT_EQ(engine::Json::parse(CloudConfig().GetJson()),
              engine::Json::parse(R"({"parse":{"server":"","applicationID":"","restApiKey":""},
                                      "firebase":{"projectId":"","secret":""}})"));
    EXPECT_EQ(engine::Json::parse(AdConfig().GetJson()),
              engine::Json::parse(R"({"iOS":{"adMob":{"adUnit":""}},"android":{"adMob":{"adUnit":""}}})"));
    EXPECT_EQ(engine::Json::parse(DisasterConfig().GetJson()),
              engine::Json::parse(R"({"disasters":[],"crowDisaster":{"percent":0},
                                      "moleDisaster":{"percent":0},"stormDisaster":{"percent":0}})"));
    // Only this member is compared; the rest of the record is not part of the check.
    EXPECT_EQ(engine::Json::parse(CookingProfile().GetJson())["kitchenwareData"],
              engine::Json::parse(R"({"whisk":"","knife":"","mixer":"","oven":"","pan":"","pot":"","roaster":""})"));
}

TEST(RecordForm, AvatarSentToThePeersHoldsAllTenFieldsInOrder) {
    AvatarParkProfile avatar;
    avatar.AvatarName = "Fern";
    auto j = engine::Json::parse(avatar.GetJson());
    std::vector<std::string> keys;
    // The keys are gathered by walking the object, which tests their order as well as their names.
    // The expected order is not alphabetical, so this relies on engine::Json keeping the order in
    // which members were written.
    for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"AvatarName", "EventCoin", "Gender", "Hair", "Top", "Bottom", "Foots",
                                              "hatAcc", "Pet", "myClothingList"}));
    EXPECT_EQ(j["hatAcc"], "");
    EXPECT_EQ(j["myClothingList"], engine::Json::array());
}

TEST(RecordForm, RowsKeepTheirFieldOrderAndNestedDates) {
    HomeProfile home;
    home.roomInfoList.push_back(RoomProfileData("r_gym01", DateData(5, 1, 0)));
    // Compared as raw text, so field order and the lack of spaces count too. DateData(5, 1, 0)
    // must come out as day 5, season 1, year 0, nested inside the row.
    EXPECT_EQ(home.GetJson(),
              R"({"wood":0,"roomInfoList":[{"id":"r_gym01","finishTime":{"day":5,"season":1,"year":0}}],"kitchenwareList":[]})");

    // The constructor takes its values in the order in which they are written: 2 and 3 are x and
    // y, the first 0 is plantingDay, the 1 is unwatering and the last 0 is havestable.
    FarmTile tile(2, 3, "Dug", "Seed", "Corn", "CornSeed", 0, "None", 1, 0);
    EXPECT_EQ(engine::to_json(tile).dump(),
              R"({"x":2,"y":3,"status":"Dug","type":"Seed","obj":"Corn","objectName":"CornSeed","plantingDay":0,)"
              R"("fertilizer":"None","unwatering":1,"havestable":0})");
}

}  // namespace
