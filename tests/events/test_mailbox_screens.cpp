// The mailbox list and the letter reader on the farm, and the gift shop that
// queues Tida's thank-you letters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/DataManager.h"
#include "economy/BuyInterfaceManager.h"
#include "engine/base/Log.h"
#include "engine/io/JsonText.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Widgets.h"
#include "events/GiftShopInterfaceManager.h"
#include "events/LetterManager.h"
#include "events/MailBoxControl.h"
#include "events/MailBoxManager.h"
#include "tests/village/ProgressFixture.h"

using namespace Brindle;

namespace {

// These tests seed the static profiles in DataManager, load the real scene, and then check both
// what the interface objects show and what they write back to the profiles. MailBoxScreenTest
// fills mailProfile before the farm is loaded and the MailBox panel opened, because the list is
// made from those records. GiftShopTest loads the village in SetUp and refills the shop through
// offer(). The two halves meet in preAddMails: a purchase queues a letter there, and AddPreMail
// brings it into the mails that the box lists.
class MailBoxScreenTest : public testing_support::ProgressTest {
protected:
    // The farm with these letters (oldest first) in the box, the list made.
    void load(std::vector<Mail> mails) {
        engine::Screen::SetSize(1280, 720);
        s->DayTime = 60.0f;
        s->Weather = "None";
        DataManager::mailProfile->mails = std::move(mails);
        DataManager::eventMailProfile->eventDay = -1;
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow("FarmScene"));
        seconds(0.3f);
        // Fetched again on every load(), since a test may load the farm several times and the
        // pointers must belong to the scene that is up now.
        box = MailBoxManager::Instance();
        reader = LetterManager::Instance();
        ASSERT_NE(box, nullptr);
        ASSERT_NE(reader, nullptr);
        GameInterfaceManager::Instance()->OpenPanel("MailBox");
        frames(2);
    }
    // The index counts list rows from the top, so 0 is the newest letter, while mailProfile->mails
    // counts from the oldest. at() throws on a row that does not exist.
    MailBoxControl* row(size_t i) { return box->ListTitle.at(i)->GetComponent<MailBoxControl>(); }
    // A missing arrow object counts as not shown. Only the arrow's own active flag is read, not
    // that of its parents.
    bool arrow() {
        engine::GameObject* a = box->downUI.Resolve(box->gameObject);
        return a && a->activeSelf();
    }
    // A missing image or sprite gives an empty string, so a comparison with a sprite name fails as
    // a normal expectation and no null pointer is followed.
    static std::string sprite(const engine::ObjectRef& ref, const engine::GameObject* from) {
        auto* img = ref.Get<engine::Image>(from);
        return img && img->sprite ? img->sprite->name : "";
    }
    static bool markOn() { return engine::GameObject::Find("mail") != nullptr; }
    MailBoxManager* box = nullptr;
    LetterManager* reader = nullptr;
};

// Ids run from EventMail01 upwards, oldest first, and only the first is unread: letters(4) gives
// EventMail01 with "false" and 02 to 04 with "true". The fixed "0" in front keeps ids at two
// digits for n up to 9.
std::vector<Mail> letters(int n) {
    std::vector<Mail> out;
    for (int i = 0; i < n; ++i) out.emplace_back("EventMail0" + std::to_string(i + 1), "Boon", i == 0 ? "false" : "true");
    return out;
}

}  // namespace

TEST_F(MailBoxScreenTest, ListsNewestFirstWithTheArrowOnlyPastThreeLetters) {
    struct Case {
        int letters;
        bool arrowAtTop;
    };
    // Three letters and four lie on either side of the point where the arrow appears; zero covers
    // the empty list.
    for (const Case c : {Case{0, false}, Case{3, false}, Case{4, true}}) {
        SCOPED_TRACE(c.letters);
        load(letters(c.letters));
        // Fatal on a mismatch, because the loop below indexes the rows directly.
        ASSERT_EQ(box->ListTitle.size(), static_cast<size_t>(c.letters));
        for (int i = 0; i < c.letters; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "Title_%02d", i);
            EXPECT_EQ(box->ListTitle[static_cast<size_t>(i)]->name, name);
            // Checks the reversed order: with four letters, row 0 holds EventMail04 and row 3
            // holds EventMail01.
            EXPECT_EQ(row(static_cast<size_t>(i))->id, "EventMail0" + std::to_string(c.letters - i));
        }
        EXPECT_EQ(arrow(), c.arrowAtTop);
        if (c.letters > 3) {
            // Only the oldest letter is unread: its mark is in the bottom row.
            EXPECT_TRUE(row(3)->NewTagShown());
            EXPECT_FALSE(row(0)->NewTagShown());
            // The layout is brought up to date before scrolling, so that the scroll position
            // applies to the real height of the four rows. Position 0 is the bottom of the list.
            engine::UI::Layout();
            box->mailBoxPanel.Get<engine::ScrollRect>(box->gameObject)->SetVerticalNormalizedPosition(0.0f);
            frames(1);
            EXPECT_FALSE(arrow());
        }
    }
}

TEST_F(MailBoxScreenTest, TitlesCountCharactersNotBytes) {
    const std::string thai = "สวัสดี! ฤดูร้อนมาถึงแล้ว อย่าลืมหว่านเมล็ดพันธุ์";
    const std::string cut = MailBoxManager::FirstCharacters(thai, 30);
    // A cut made by bytes could end inside a three-byte Thai character, which would leave invalid
    // UTF-8.
    EXPECT_TRUE(engine::IsValidUtf8(cut));
    size_t points = 0;
    // Continuation bytes have the form 10xxxxxx, so counting the other bytes counts code points: a
    // Thai letter of three bytes adds one.
    for (unsigned char ch : cut) points += (ch & 0xC0) != 0x80;
    EXPECT_EQ(points, 30u);
    EXPECT_EQ(thai.compare(0, cut.size(), cut), 0);
    EXPECT_EQ(MailBoxManager::FirstCharacters("Short", 30), "Short");
    // A broken sequence stops nothing after it.
    EXPECT_EQ(MailBoxManager::FirstCharacters("\xE0" "ab", 2), "\xE0" "a");

    // The language is set before load(), since the row titles are written when the list is made.
    // It is global state, so the test puts EN back at the end.
    TextManager::SetLanguage("TH");
    load({Mail("112012_Tida", "Tida", "false")});
    auto* title = row(0)->labelTitle.Get<engine::Text>(box->ListTitle[0]);
    EXPECT_EQ(title->text, MailBoxManager::FirstCharacters(TextManager::GetText("112012_Tida"), 30));
    TextManager::SetLanguage("EN");
}

TEST_F(MailBoxScreenTest, TheThreeSendersPicturesAndClosingLines) {
    struct Case {
        Mail mail;
        std::string list, closing, picture;
    };
    // The third sender carries an item prefix. The list picture and the closing line drop it and
    // use Tida, while the reader's large picture keeps the whole Ring_Tida.
    const Case cases[] = {
        {Mail("1012012_ShopSeeds", "ShopSeeds", "false"), "Profile_ShopSeeds", "ShopSeeds_EndLetter", "Shop_ShopSeeds"},
        {Mail("EventMail02", "Boon", "false"), "Profile_Boon", "Boon_EndLetter", "NPC_Boon"},
        {Mail("Ring_Tida", "Ring_Tida", "false"), "Profile_Tida", "Tida_EndLetter", "NPC_Ring_Tida"},
    };
    std::vector<Mail> all;
    for (const Case& c : cases) all.push_back(c.mail);
    load(all);
    EXPECT_TRUE(markOn());
    for (size_t i = 0; i < 3; ++i) {
        // The cases are stored oldest first and the rows newest first, so row 0 belongs to
        // cases[2]. The same mirrored index finds the mail record further down.
        const Case& c = cases[2 - i];
        SCOPED_TRACE(c.mail.id);
        engine::GameObject* r = box->ListTitle[i];
        EXPECT_EQ(sprite(row(i)->profileImg, r), c.list);
        box->OpenMail(r);
        EXPECT_TRUE(reader->IsReading());
        EXPECT_EQ(reader->shownClosingKey, c.closing);
        EXPECT_EQ(reader->labelEnd.Get<engine::Text>(reader->gameObject)->text, TextManager::GetText(c.closing));
        EXPECT_EQ(reader->label.Get<engine::Text>(reader->gameObject)->text, TextManager::GetText(c.mail.id));
        // Without this, two blank texts would satisfy the comparison above.
        EXPECT_FALSE(reader->label.Get<engine::Text>(reader->gameObject)->text.empty());
        EXPECT_EQ(sprite(reader->img, reader->gameObject), c.picture);
        EXPECT_FLOAT_EQ(reader->img.Resolve(reader->gameObject)->transform.localScale.x, 0.7f);
        // While a letter is read the list panel is parked out of view rather than closed.
        EXPECT_EQ(engine::RectTransform::Of(reader->panelMailBox.Resolve(reader->gameObject))->anchoredPosition.y,
                  GameInterfaceManager::kParked);
        // Read once: the row, its mark and the record.
        EXPECT_EQ(row(i)->asRead, "true");
        EXPECT_FALSE(row(i)->NewTagShown());
        EXPECT_EQ(DataManager::mailProfile->mails[2 - i].asRead, "true");
        reader->CloseLetter();
        EXPECT_FALSE(reader->IsReading());
    }
    // All read: closing the box takes the mark off the mailbox.
    EXPECT_FALSE(MailBoxManager::HaveUnreadMail());
    // Reading the last letter does not touch the mark by itself; it is still on until
    // CloseMailBox() runs.
    EXPECT_TRUE(markOn());
    box->CloseMailBox();
    EXPECT_FALSE(markOn());
}

TEST_F(MailBoxScreenTest, TheSocialFormMovesNoPanelAndKeepsNativeSize) {
    load({Mail("EventMail01", "Tida", "true")});
    // Nothing unread when the list was made: the mark is off already.
    EXPECT_FALSE(markOn());
    // The id and sender are passed in directly: EventMail02 is not among the loaded letters, so
    // this form does not depend on the box's records.
    reader->ReadLetterInSocial("EventMail02", "Boon");
    EXPECT_FALSE(reader->IsReading());
    EXPECT_EQ(sprite(reader->img, reader->gameObject), "NPC_Boon");
    EXPECT_FLOAT_EQ(reader->img.Resolve(reader->gameObject)->transform.localScale.x, 1.0f);
    EXPECT_EQ(reader->shownClosingKey, "Boon_EndLetter");
}

// ---- the gift shop ----

namespace {

class GiftShopTest : public testing_support::ProgressTest {
protected:
    void SetUp() override {
        ProgressTest::SetUp();
        engine::Screen::SetSize(1280, 720);
        s->DayTime = 60.0f;
        s->Weather = "None";
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow("VillageScene"));
        frames(2);
        shop = GiftShopInterfaceManager::Instance();
        ASSERT_NE(shop, nullptr);
        // Letters already queued would upset the counts and positions the tests expect.
        DataManager::mailProfile->preAddMails.clear();
    }
    // Replaces the whole gift record and then redraws, so each call starts from exactly these
    // rows.
    void offer(std::vector<GiftShop> rows) {
        DataManager::giftShop->items = std::move(rows);
        shop->SetGiftInterface();
    }
    // Active cells without a gift are included as empty strings, so the result shows gaps and
    // positions as well as ids.
    std::vector<std::string> cellIds() {
        std::vector<std::string> out;
        for (ShopButtonInfoScript* c : shop->Cells(0))
            if (c->gameObject->activeSelf()) out.push_back(c->Id());
        return out;
    }
    GiftShopInterfaceManager* shop = nullptr;
};

GiftShop gift(const std::string& id, const char* bought = "false") { return GiftShop(id, bought, "false"); }

}  // namespace

TEST_F(GiftShopTest, OffersUnboughtGiftsInFifteenCells) {
    offer({gift("FlowerBouquet"), gift("Chocolate", "true"), gift("NoSuchGift"), gift("Ring")});
    // Chocolate is already bought and takes no cell, so later rows move up. The unknown NoSuchGift
    // still uses up a cell and leaves it blank, which puts Ring third.
    std::vector<std::string> want = {"FlowerBouquet", "", "Ring"};
    want.resize(15);
    EXPECT_EQ(cellIds(), want);
    // Only cells with a gift take a drag.
    for (ShopButtonInfoScript* c : shop->Cells(0))
        EXPECT_EQ(c->onBeginDragEvent.listenerCount() > 0, !c->Id().empty()) << c->gameObject->name;
    // The bought row stays in the record.
    EXPECT_EQ(DataManager::giftShop->items.size(), 4u);

    std::vector<GiftShop> many;
    // Seventeen rows against fifteen cells: the surplus is not shown and no cells are added.
    for (int i = 0; i < 17; ++i) many.push_back(gift(i % 2 ? "Chocolate" : "Ring"));
    offer(many);
    EXPECT_EQ(cellIds().size(), 15u);
    EXPECT_EQ(shop->Cells(0).size(), 15u);
}

TEST_F(GiftShopTest, APurchaseQueuesTidasLetterAndClosesUpTheList) {
    offer({gift("FlowerBouquet"), gift("Chocolate"), gift("TeddyBear")});
    // The first argument is the dialog's answer, 0 for cancelled and 1 for confirmed. Neither a
    // cancelled purchase nor a confirmed one with an unknown id may queue a letter.
    shop->BuyingItem(0, "Chocolate");  // cancelled
    EXPECT_TRUE(DataManager::mailProfile->preAddMails.empty());
    shop->BuyingItem(1, "NoSuchGift");
    EXPECT_TRUE(DataManager::mailProfile->preAddMails.empty());

    shop->BuyingItem(1, "Chocolate");
    shop->BuyingItem(1, "FlowerBouquet");
    std::vector<std::string> want = {"TeddyBear"};
    want.resize(15);
    EXPECT_EQ(cellIds(), want);
    // Both purchases have left the record, unlike a row that was already marked as bought when the
    // shop was drawn.
    ASSERT_EQ(DataManager::giftShop->items.size(), 1u);
    const auto& queued = DataManager::mailProfile->preAddMails;
    ASSERT_EQ(queued.size(), 2u);
    EXPECT_EQ(queued[0].id, "Chocolate_Tida");
    // The sender is the gift's name followed by _Tida, the same as the id; ProfileSprite later
    // reduces it to Tida's picture.
    EXPECT_EQ(queued[0].sender, "Chocolate_Tida");
    EXPECT_EQ(queued[0].asRead, "false");
    EXPECT_EQ(queued[1].id, "FlowerBouquet_Tida");
    EXPECT_EQ(shop->selected, "none");
    // Next morning both arrive, in purchase order, unread.
    DataManager::mailProfile->mails.clear();
    MailBoxManager::AddPreMail();
    EXPECT_EQ(DataManager::mailProfile->mails.size(), 2u);
    EXPECT_EQ(DataManager::mailProfile->mails[0].id, "Chocolate_Tida");
    EXPECT_EQ(MailBoxManager::ProfileSprite(DataManager::mailProfile->mails[0].sender), "Profile_Tida");
}

TEST_F(GiftShopTest, ADuplicateItemRowKeepsTheFirstAndSaysSo) {
    GiftShopInterfaceManager& fresh = *shop;
    // With the index emptied, the next lookup has to fill it again from itemsConfig and so meets
    // the twin added below.
    fresh.idToItemDict.clear();
    Item twin = DataManager::itemsConfig->item.at(0);
    const std::string id = twin.id;
    // The changed price is the only difference between the two rows, so it tells which one the
    // lookup returned.
    twin.price = 123456;
    DataManager::itemsConfig->item.push_back(twin);
    // Capturing starts before the lookup, because the duplicate is reported while the index is
    // being filled.
    engine::LogCapture log;
    const Item* found = fresh.GetItemById(id);
    ASSERT_NE(found, nullptr);
    EXPECT_NE(found->price, 123456);
    EXPECT_TRUE(log.contains("Duplicate Item id in itemsConfig: " + id));
    EXPECT_EQ(fresh.GetItemById("NoSuchGift"), nullptr);
}
