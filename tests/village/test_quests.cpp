// Quests: tier ids, claims, new quests, the rows and the HUD badge.
#include <gtest/gtest.h>

#include "shell/SpecialItemManager.h"
#include "tests/village/ProgressFixture.h"
#include "village/QuestControl.h"
#include "village/QuestManager.h"

using namespace Brindle;

namespace {

// Replaces the quest table and the saved quest records with small ones, then checks claims, counts
// and new quests through QuestManager's static functions. A record holds one count and three flags
// stored as the strings "true" and "false". The current tier id is worked out from those flags, so
// a claim moves a quest on by setting a flag and leaves the count alone. The panel tests keep the
// loaded data and drive the same records through counts and taps, then read the rows and the HUD
// badge back from the scene.
QuestData quest(const std::string& id, int count, const char* l1 = "false", const char* l2 = "false",
                const char* l3 = "false") {
    return QuestData(id, count, l1, l2, l3);
}

// A small table: a tiered quest (10, 30, 60), a one-shot one, a pair of base
// ids one inside the other, and a quest the table has no rows for.
class QuestTest : public testing_support::ProgressTest {
protected:
    // The base SetUp has to run first, because the lines after it write through the profile slot
    // and the DataManager tables.
    void SetUp() override {
        ProgressTest::SetUp();
        auto& rows = DataManager::questConfig->quests;
        // After the id come the objective, money, experience and fame. Claiming FirstBuyCow (1,
        // 500, 50, 10) therefore needs a count of 1 and gives 500 money before any booster, 50
        // experience and 10 fame.
        rows = {{"DestroyGrass_Level_1", 10, 100, 5, 1},  {"DestroyGrass_Level_2", 30, 200, 10, 2},
                {"DestroyGrass_Level_3", 60, 300, 20, 3}, {"FirstBuyCow", 1, 500, 50, 10},
                {"Dig_Level_1", 5, 10, 1, 1},             {"DigDeep_Level_1", 5, 20, 2, 2}};
        // The count of 35 passes the DestroyGrass objectives 10 and 30 but not 60. "Dig" stands
        // before "DigDeep" so that a lookup matching on the start of the id would pick the wrong
        // record.
        DataManager::questProfile->quests = {quest("DestroyGrass", 35), quest("FirstBuyCow", 1), quest("Dig", 0),
                                             quest("DigDeep", 5), quest("Mystery", 0)};
        // Starting from zero makes the totals in the claim test plain sums of the rewards.
        s->Money = 0;
        s->Fame = 0;
        s->Level = 1;
        s->Exp = 0;
    }
    // The result of QuestOf is dereferenced unchecked, so pass a base id that is in the saved
    // records, without any tier ending.
    QuestData& q(const std::string& id) { return *QuestManager::QuestOf(id); }
};

TEST_F(QuestTest, TierIdsFollowTheClaims) {
    struct Case {
        QuestData saved;
        const char* tier;
    };
    // The records are passed in directly with a count of 0, so the flags alone move the tier.
    // StableFullCow has no row in this table and must still come out as a one-shot quest.
    const Case cases[] = {
        {quest("DestroyGrass", 0), "DestroyGrass_Level_1"},
        {quest("DestroyGrass", 0, "true"), "DestroyGrass_Level_2"},
        {quest("DestroyGrass", 0, "true", "true"), "DestroyGrass_Level_3"},
        {quest("DestroyGrass", 0, "true", "true", "true"), "DestroyGrassComplete"},
        {quest("FirstBuyCow", 0), "FirstBuyCow"},
        {quest("StableFullCow", 0, "true"), "StableFullCow"},  // one-shot: complete by its third flag
        {quest("StableFullCow", 0, "true", "true", "true"), "StableFullCowComplete"},
    };
    for (const Case& c : cases) EXPECT_EQ(QuestManager::CurrentTierId(c.saved), c.tier) << c.tier;
    // BaseOf cuts a "_Level_n" or "Complete" ending and returns an id without either as it is.
    EXPECT_EQ(QuestManager::BaseOf("DestroyGrass_Level_3"), "DestroyGrass");
    EXPECT_EQ(QuestManager::BaseOf("FirstBuyCowComplete"), "FirstBuyCow");
    EXPECT_EQ(QuestManager::BaseOf("FirstBuyCow"), "FirstBuyCow");
}

// The booster doubles the money but not the fame or the experience. Money runs 100 x 2 = 200, then
// + 200 x 2 = 600, + 500 x 2 = 1600 and + 20 x 2 = 1640, while fame adds up to 1 + 2 + 10 + 2 =
// 15.
TEST_F(QuestTest, ClaimsPayAndMoveToTheNextTier) {
    struct Case {
        const char* tier;
        bool claimable;
        const char* next;
        int money, fame;
    };
    // In order, on the same records: each claim sees the ones before it.
    const Case cases[] = {
        {"DestroyGrass_Level_1", true, "DestroyGrass_Level_2", 200, 1},  // the coin booster doubles money
        {"DestroyGrass_Level_2", true, "DestroyGrass_Level_3", 600, 3},  // 35 ≥ 30 at once
        {"DestroyGrass_Level_3", false, "", 600, 3},                     // 35 < 60
        {"FirstBuyCow", true, "FirstBuyCowComplete", 1600, 13},
        {"FirstBuyCowComplete", false, "", 1600, 13},
        {"DigDeep_Level_1", true, "DigDeep_Level_2", 1640, 15},  // "Dig" listed first does not take it
        {"Dig_Level_1", false, "", 1640, 15},                    // 0 < 5
        {"Mystery_Level_1", true, "Mystery_Level_2", 1640, 15},  // no row: nothing paid, still claimed
        {"NoSuchQuest_Level_1", false, "", 1640, 15},
    };
    // The booster has to exist before the first claim, or the first row would pay 100 and each
    // later total would be off.
    SpecialItemManager::CreateSpecialData(SpecialItemManager::coin, 2, 3);
    for (const Case& c : cases) {
        // A wrong answer stops the test here, because the totals of the later rows build on the
        // claims made before them.
        ASSERT_EQ(QuestManager::IsClaimable(c.tier), c.claimable) << c.tier;
        if (c.claimable) {
            EXPECT_EQ(QuestManager::SetClaim(c.tier), c.next) << c.tier;
        }
        // The totals are compared for refused rows too, which shows that asking IsClaimable pays
        // nothing.
        EXPECT_EQ(s->Money, c.money) << c.tier;
        EXPECT_EQ(s->Fame, c.fame) << c.tier;
    }
    // A claim writes to the record of the base id: tiers 1 and 2 set the first two flags, while
    // the one-shot quest goes straight to the third.
    EXPECT_EQ(q("DestroyGrass").level1, "true");
    EXPECT_EQ(q("DestroyGrass").level2, "true");
    EXPECT_EQ(q("DestroyGrass").level3, "false");
    EXPECT_EQ(q("FirstBuyCow").level3, "true");
    EXPECT_EQ(q("Dig").level1, "false");
    EXPECT_EQ(q("DigDeep").level1, "true");
    // A finished quest answers 0 for both objective and progress, although its record still holds
    // the count 35.
    EXPECT_EQ(QuestManager::GetObjective("DestroyGrassComplete"), 0);
    EXPECT_EQ(QuestManager::GetProgessive("DestroyGrassComplete"), 0);
    EXPECT_EQ(QuestManager::GetProgessive("DestroyGrass_Level_3"), 35);
    EXPECT_EQ(s->Exp, 5 + 10 + 50 + 2) << "the rewards' experience through the level rules";
}

// SetQuestCount adds to the count, by 1 when no amount is given: 0 + 1 + 3 = 4. The key must equal
// a whole base id, so "Di" and "Unknown" change no record and raise no error.
TEST_F(QuestTest, CountsGoToTheQuestOfThatKeyOnly) {
    QuestManager::SetQuestCount("Dig");
    QuestManager::SetQuestCount("Dig", 3);
    QuestManager::SetQuestCount("Di");
    QuestManager::SetQuestCount("Unknown", 7);
    EXPECT_EQ(q("Dig").count, 4);
    EXPECT_EQ(q("DigDeep").count, 5);
    // 4 of 5 is not enough, and the next single count reaches 5, so the objective itself is
    // included.
    EXPECT_FALSE(QuestManager::IsClaimable("Dig_Level_1"));
    QuestManager::SetQuestCount("Dig");
    EXPECT_TRUE(QuestManager::IsClaimable("Dig_Level_1"));
}

// Guards against keeping an index or a copy of the rows between calls: objectives and ids edited
// through the reference must show in the very next lookup.
TEST_F(QuestTest, ATableChangedInPlaceIsReadAfresh) {
    EXPECT_EQ(QuestManager::GetObjective("Dig_Level_1"), 5);
    auto& rows = DataManager::questConfig->quests;
    // Index 4 is the Dig_Level_1 row in the order SetUp lists them.
    rows[4].objective = 7;
    EXPECT_EQ(QuestManager::GetObjective("Dig_Level_1"), 7);
    rows[4].id = "Dug_Level_1";
    EXPECT_EQ(QuestManager::GetObjective("Dig_Level_1"), 0);
    EXPECT_EQ(QuestManager::GetObjective("Dug_Level_1"), 7);
    // The badge's check reads the table afresh too: "Dig" now has no row and counts as reached.
    DataManager::questProfile->quests = {quest("Dig", 0)};
    // With a single record in the profile the answer depends on "Dig" alone: no row means
    // objective 0, and a count of 0 reaches that.
    EXPECT_TRUE(QuestManager::AnyClaimable());
    // The row returns with objective 3, so the count of 0 falls short again. The reference is to
    // the vector itself and stays valid when the vector grows.
    rows.emplace_back("Dig_Level_1", 3, 0, 0, 0);
    EXPECT_FALSE(QuestManager::AnyClaimable());
}

// The table's new quests must be matched by id. Both lists hold two entries here, so comparing
// their lengths would miss C.
TEST_F(QuestTest, NewQuestsOfTheTableAreAddedWhateverTheListsLengths) {
    auto& saved = *DataManager::questProfile;
    saved.quests = {quest("A", 4), quest("B", 2)};
    saved.newQuests = {NewQuestData("A"), NewQuestData("B")};
    // A revision of the same length that replaced B by C, and a save that holds D without having noted it.
    DataManager::questConfig->newQuests = {NewQuest("A"), NewQuest("C")};
    QuestManager::AddNewQuests();
    // B has left the table but stays in the save, which gives A, B and C. The size is asserted
    // before the list is indexed.
    ASSERT_EQ(saved.quests.size(), 3u);
    EXPECT_EQ(saved.quests[0].count, 4);
    EXPECT_EQ(saved.quests[2].id, "C");
    EXPECT_EQ(saved.quests[2].count, 0);
    // D is in the save with a count of 9 but not in its list of noted new quests. The second call
    // has to note it without adding a record or resetting the count.
    saved.quests.push_back(quest("D", 9));
    DataManager::questConfig->newQuests.emplace_back("D");
    QuestManager::AddNewQuests();
    ASSERT_EQ(saved.quests.size(), 4u) << "a quest already saved is not added twice";
    EXPECT_EQ(saved.quests[3].count, 9);
    EXPECT_EQ(saved.newQuests.back().id, "D");
}

// Works on the real panel and the loaded quest table. Rows are looked up by base id, which stays
// the same while a row's own id moves from tier to tier.
class QuestPanelTest : public testing_support::ProgressSceneTest {
protected:
    QuestControl* row(const std::string& base) { return QuestManager::Instance()->RowOf(base); }
    // A row shows and hides its parts by moving them sideways, not by switching them off, so the
    // tests compare x positions with the QuestControl constants.
    float x(QuestControl* r, const engine::ObjectRef& part) {
        return part.Get<engine::RectTransform>(r->gameObject)->anchoredPosition.x;
    }
    float badgeX() { return hud->Rect(hud->questAlert)->anchoredPosition.x; }
};

TEST_F(QuestPanelTest, RowsDrawTheirTierAndTheBadgeFollowsTheCounts) {
    QuestManager* manager = QuestManager::Instance();
    ASSERT_NE(manager, nullptr);
    const auto& saved = DataManager::questProfile->quests;
    // The panel builds one row per saved record, named with a three-digit index that starts at
    // 000.
    ASSERT_EQ(manager->listQuest.size(), saved.size());
    EXPECT_EQ(manager->listQuest[0]->name, "Title000");
    EXPECT_EQ(manager->listQuest[21]->name, "Title021");
    EXPECT_EQ(badgeX(), GameInterfaceManager::kBadgeParked);

    // The objective is read from the table, so the test holds when the numbers there change. One
    // count below it leaves the badge parked, and the next moves it without a frame being run.
    const int target = QuestManager::GetObjective("DestroyGrass_Level_1");
    QuestManager::SetQuestCount("DestroyGrass", target - 1);
    EXPECT_EQ(badgeX(), GameInterfaceManager::kBadgeParked);
    QuestManager::SetQuestCount("DestroyGrass");
    EXPECT_EQ(badgeX(), hud->questAlertX) << "x 238 while something can be claimed";

    call("ShowQuest");
    frames(1);
    QuestControl* grass = row("DestroyGrass");
    EXPECT_EQ(x(grass, grass->claimButton), QuestControl::kClaimX);
    EXPECT_EQ(x(grass, grass->progessGroup), QuestControl::kParkedX);
    EXPECT_EQ(grass->starSprite.Get<engine::Image>(grass->gameObject)->sprite->name, "Starcopper");
    // DestroyStone has no counts yet and shows the reverse of the claimable row: progress in view,
    // button parked.
    QuestControl* stone = row("DestroyStone");
    EXPECT_EQ(x(stone, stone->claimButton), QuestControl::kParkedX);
    EXPECT_EQ(x(stone, stone->progessGroup), QuestControl::kShownX);
    // The expected reward comes from the table's fourth row, so this line depends on the order of
    // the loaded table.
    EXPECT_EQ(stone->moneyLabel.Get<engine::Text>(stone->gameObject)->text,
              std::to_string(DataManager::questConfig->quests[3].rewardMoney));

    // The tap changes the same row object in place to its next tier, so the pointer taken earlier
    // stays usable.
    press(grass->claimButton.Resolve(grass->gameObject));
    EXPECT_EQ(grass->id, "DestroyGrass_Level_2");
    EXPECT_EQ(grass->starSprite.Get<engine::Image>(grass->gameObject)->sprite->name, "Starsilver");
    EXPECT_EQ(x(grass, grass->progessGroup), QuestControl::kShownX);
    // The claim keeps the count, so the bar starts partly filled. With objectives of 10 and 30 it
    // would stand at a third, where integer division would give 0.
    EXPECT_FLOAT_EQ(grass->progessSprite.Get<engine::Image>(grass->gameObject)->fillAmount,
                    static_cast<float>(target) / QuestManager::GetObjective("DestroyGrass_Level_2"));
    EXPECT_EQ(grass->questTitle.Get<engine::Text>(grass->gameObject)->text, TextManager::GetText("DestroyGrass_Level_2"));
    EXPECT_EQ(badgeX(), GameInterfaceManager::kBadgeParked);
}

TEST_F(QuestPanelTest, AOneShotClaimShowsTheGoldStarAndNoButton) {
    QuestManager::SetQuestCount("FirstBuyCow");
    call("ShowQuest");
    frames(1);
    QuestControl* cow = row("FirstBuyCow");
    ASSERT_EQ(cow->id, "FirstBuyCow");
    EXPECT_EQ(cow->starSprite.Get<engine::Image>(cow->gameObject)->sprite->name, "Starcopper");
    QuestManager::Instance()->ScrollTo(cow);
    // The balance is noted before the tap because the reward comes from the loaded table, so the
    // test asks just for a rise.
    const int money = s->Money;
    press(cow->claimButton.Resolve(cow->gameObject));
    EXPECT_EQ(cow->id, "FirstBuyCowComplete");
    EXPECT_EQ(cow->starSprite.Get<engine::Image>(cow->gameObject)->sprite->name, "StarGloden");
    EXPECT_EQ(x(cow, cow->claimButton), QuestControl::kParkedX);
    EXPECT_GT(s->Money, money);
    // A second tap where the button was pays nothing.
    const int paid = s->Money;
    // ClaimQuest is called directly, past the parked button, so the refusal has to come from the
    // claim itself.
    cow->ClaimQuest();
    EXPECT_EQ(s->Money, paid);
}

}  // namespace
