// The gem shops and purchases: the farm shop's labels and grants under the
// remote purchase event, the avatar shop's plain grants, receipts against the
// local store (genuine; refused: changed, another key, another account, an
// unknown product, delivered again here or in another data folder; not
// acknowledged by the store; acknowledged but not granted), the alternative
// store agent, and the remote configuration itself.
#include <gtest/gtest.h>

#include <fstream>

#include <openssl/evp.h>
#include <openssl/pem.h>

#include "data/DataManager.h"
#include "data/TextManager.h"
#include "engine/base/Application.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/harness/Script.h"
#include "engine/io/JsonText.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/io/Settings.h"
#include "engine/io/Signature.h"
#include "engine/store/Store.h"
#include "engine/ui/Graphic.h"
#include "events/AvatarIAPInterfaceManager.h"
#include "events/IAPInterfaceManager.h"
#include "events/PurchaseGrants.h"
#include "online/RemoteConfig.h"
#include "online/agents/StoreIAP.h"
#include "tests/support/CloudStandIn.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ServiceStandIns.h"

using namespace Brindle;
using engine::Json;
using engine::PlayerPrefs;
namespace store = engine::store;
using testing_support::Await;

namespace {

// Product ids are this prefix and a suffix such as ".gem3". The tests pass the suffix alone to
// buy().
const std::string kApp = "com.brindle.farm";

class GemShop : public testing_support::GameResourcesTest {
protected:
    void SetUp() override {
        GameResourcesTest::SetUp();
        PlayerPrefs::DeleteAll();
        standins = std::make_unique<testing_support::ServiceStandIns>();
        ASSERT_TRUE(standins->storeLoaded);
        boot();
    }
    void TearDown() override {
        standins.reset();
        // Tests point services elsewhere through Settings, and these overrides would otherwise
        // last into the next test.
        engine::Settings::ClearOverrides();
        GameResourcesTest::TearDown();
    }
    // Also used after World::Reset to play a restart of the game: what is in PlayerPrefs stays,
    // what was only in memory has to be loaded again.
    void boot() {
        ASSERT_NE(DataManager::Boot(), nullptr);
        TextManager::Init();
        PurchaseGrants::Install();
        engine::harness::StepFrames(2);
    }
    int diamonds() { return DataManager::Slot()->Diamond; }
    // A purchase through the store's sheet with no shop on screen.
    store::Delivery buy(const std::string& suffix) {
        std::optional<store::PurchaseFailureReason> why;
        // The callback writes to this frame's locals, so the function waits for it before it
        // returns.
        bool done = false;
        store::Store::Purchase(kApp + suffix, [&](const std::string&, std::optional<store::PurchaseFailureReason> w) {
            why = w;
            done = true;
        });
        // The sheet has to be open before it can be answered; the purchase goes no further until
        // then.
        EXPECT_TRUE(store::Store::SheetOpen());
        store::Store::AnswerSheet(true);
        engine::harness::StepUntilAnswered([&] { return done; }, 10.0f);
        engine::harness::StepFrames(2);  // the acknowledgement
        // The store's record of the delivery that ended last, with its outcome, transaction and
        // receipt. A later delivery replaces it, so tests that need the receipt copy it.
        return store::Store::Last();
    }
    Json pending() {
        standin::Request r;
        r.method = "GET";
        r.path = "/v1/purchases";
        r.query["account"] = store::Store::Account();
        return Json::parse(standins->store.Handle(r).body)["receipts"];
    }
    // A receipt the store signs for a purchase record of its own making.
    store::Receipt signedFor(const std::string& transaction, const std::string& product, const std::string& account) {
        // The signature is the store's own whatever the arguments say. A receipt made here is
        // therefore refused, if at all, for its product, account or transaction.
        const Json r = standins->store.Receipt(
            {{"transactionId", transaction}, {"productId", product}, {"account", account}, {"purchaseTime", 1}});
        return {r["payload"].get<std::string>(), r["signature"].get<std::string>()};
    }
    // The farm's HUD with its gem shop, the remote values fetched.
    IAPInterfaceManager& openShop() {
        EXPECT_TRUE(engine::SceneManager::LoadSceneNow("FarmScene"));
        // Waits for fetchDone as well as for the object, because the labels and grants depend on
        // the remote values. The instance is tested first, as it may not exist yet.
        engine::harness::StepUntilAnswered([] { return IAPInterfaceManager::instance && IAPInterfaceManager::instance->fetchDone; }, 5.0f);
        return *IAPInterfaceManager::instance;
    }
    // Hands a receipt over as the store delivers one again, until its end.
    store::Verdict deliver(const store::Receipt& receipt) {
        // Read before Deliver, because a refused receipt may come to its end within that call.
        // Deliver returns the first verdict at once; the outcome in Last() is ready when the
        // serial has moved on.
        const int serial = store::Store::Serial();
        const store::Verdict v = store::Store::Deliver(receipt);
        engine::harness::StepUntilAnswered([serial] { return store::Store::Serial() != serial; }, 10.0f);
        return v;
    }
    std::unique_ptr<testing_support::ServiceStandIns> standins;
};

std::string text(engine::GameObject* root, const std::string& path) {
    engine::Transform* t = root->transform.Find(path);
    auto* label = t ? t->gameObject->GetComponent<engine::Text>() : nullptr;
    return label ? label->text : "<none>";
}

TEST_F(GemShop, LabelsAndGrantsFollowThePurchaseEvent) {
    struct Case {
        const char* values;  // the remote configuration
        std::string product;
        // Pack 3's label is read in all rows, also when another pack is bought. With gem1 at 1.25
        // it stays at 120 without a badge, while the grant is 10 * 1.25 = 12.5, cut to 12.
        std::string label;   // pack 3's gem label (120 gems)
        // The sprite's name is the multiplier without its point, then x: 1.25 gives "125x" and 1.5
        // gives "15x". For 1.05 there is no such sprite, so the badge is shown but keeps the "2x"
        // it had.
        std::string badge;   // "" when hidden
        std::string result;  // the result's key
        int granted;
        bool removeAd;
    } cases[] = {
        {R"({"inapp_event": true, "gem3": 1})", ".gem3", "120", "", "PurchaseGem", 120, false},
        {R"({"inapp_event": true, "gem3": 1.05})", ".gem3", "126", "2x", "PurchaseGem", 126, false},  // no "105x": unchanged
        {R"({"inapp_event": true, "gem3": 1.25})", ".gem3", "150", "125x", "PurchaseGem", 150, false},
        {R"({"inapp_event": true, "gem3": 1.5})", ".gem3", "180", "15x", "PurchaseGem", 180, false},
        {R"({"inapp_event": true, "gem3": 2})", ".gem3", "240", "2x", "PurchaseGem", 240, false},
        {R"({"inapp_event": true, "gem1": 1.25})", ".gem1", "120", "", "PurchaseGem", 12, false},  // 12.5 shown, 12 given
        {R"({"inapp_event": false, "gem3": 2})", ".gem3", "120", "", "PurchaseGem", 120, false},
        {R"({"inapp_event": true, "gem3": 2})", ".gem9", "240", "2x", "Purchasefailed", 0, false},
        {R"({"inapp_event": true, "gem3": 2})", ".removead", "240", "2x", "PurchaseRemoveAd", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.values) + " " + c.product);
        // The last case's shop goes first, so that the wait below is for the new shop and its own
        // fetch.
        engine::World::Get().DestroySceneObjects();
        PlayerPrefs::DeleteKey("RemoveAd");
        // Set before the shop is made, because the shop fetches the values as it starts.
        standins->SetValues(c.values);
        engine::GameObject* shop = engine::Instantiate("Template/HUD/PanelInApp");
        ASSERT_NE(shop, nullptr);
        engine::harness::StepUntilAnswered([] { return IAPInterfaceManager::instance && IAPInterfaceManager::instance->fetchDone; }, 5.0f);
        IAPInterfaceManager& m = *IAPInterfaceManager::instance;
        EXPECT_EQ(text(shop, "Group/Pack3/Gem"), c.label);
        // The price is the same in all rows: the event changes the number of gems, not what they
        // cost.
        EXPECT_EQ(text(shop, "Group/Pack3/Price"), "$9.99");
        engine::GameObject* badge = shop->transform.Find("Group/Pack3/Badge")->gameObject;
        EXPECT_EQ(badge->activeSelf(), !c.badge.empty());
        if (!c.badge.empty()) {
            EXPECT_EQ(badge->GetComponent<engine::Image>()->sprite->name, c.badge);
        }
        // The old amount is shown exactly when the badge is, since it has a meaning only beside a
        // raised one.
        EXPECT_EQ(shop->transform.Find("Group/Pack3/Old")->gameObject->activeSelf(), !c.badge.empty());
        const int before = diamonds();
        // Goes straight to the shop's own handling, with no sheet or receipt, so these rows test
        // the amounts and messages alone.
        m.ProcessOrder(kApp + c.product);
        EXPECT_EQ(diamonds() - before, c.granted);
        EXPECT_EQ(m.resultKey, c.result);
        if (c.result == "PurchaseGem") {
            EXPECT_EQ(text(shop, "Result/Text"), TextManager::Replace(TextManager::GetText("PurchaseGem"), "[Gem]",
                                                                     std::to_string(c.granted)));
        }
        EXPECT_EQ(PlayerPrefs::HasKey("RemoveAd"), c.removeAd);
        EXPECT_TRUE(m.ResultShown());
        engine::harness::StepSeconds(2.2f);
        EXPECT_FALSE(m.ResultShown()) << "the result goes after 2 real seconds";
    }
    // Halves are kept in the text of an amount; cutting to whole gems happens in the grant.
    EXPECT_EQ(IAPInterfaceManager::General(15 * 1.5), "22.5");
    // Counting starts at 0, so ".gem6" is 5. An id without the game's prefix falls back to 0.
    EXPECT_EQ(IAPInterfaceManager::GetItemIndex(kApp + ".gem6"), 5);
    EXPECT_EQ(IAPInterfaceManager::GetItemIndex("other.gem6"), 0);
}

TEST_F(GemShop, TheAvatarShopGrantsThePlainPackDuringTheEvent) {
    standins->SetValues(R"({"inapp_event": true, "gem3": 2})");
    // The farm shop is up at the same time. Under these values it would give 240 for gem3, so the
    // 120 below shows that the avatar shop does not apply the multiplier.
    engine::Instantiate("Template/HUD/PanelInApp");
    ASSERT_TRUE(AvatarIAPInterfaceManager::OpenShop());
    // Opening and closing are animated, so IsOpen is read a second after each call.
    engine::harness::StepSeconds(1.0f);
    AvatarIAPInterfaceManager& a = *AvatarIAPInterfaceManager::instance;
    EXPECT_TRUE(a.IsOpen());
    // Index 2 is the third pack, the one the event doubles.
    EXPECT_EQ(a.Describe()["packs"][2]["gem"], "120");
    const int before = diamonds();
    a.PurchaseSucceeded(kApp + ".gem3");
    EXPECT_EQ(diamonds() - before, 120);
    EXPECT_EQ(a.resultKey, "PurchaseGem");
    a.CloseWithAnimation();
    engine::harness::StepSeconds(1.0f);
    EXPECT_FALSE(a.IsOpen());
}

TEST_F(GemShop, AGenuineReceiptIsGrantedOnceSavedAndAcknowledged) {
    const int before = diamonds();
    store::Delivery d = buy(".gem2");
    EXPECT_EQ(d.outcome, "granted");
    EXPECT_EQ(diamonds() - before, 55);
    ASSERT_EQ(PurchaseGrants::All().size(), 1u);
    EXPECT_EQ(PurchaseGrants::All()[0].transaction, d.transactionId);
    EXPECT_EQ(PurchaseGrants::All()[0].diamonds, 55);
    EXPECT_TRUE(pending().empty()) << "acknowledged once saved";

    // Delivered again after a restart of the game: recognised, nothing more.
    const store::Receipt receipt = *d.receipt;
    // Drops what is in memory. The count is then taken from the loaded profile, so it holds only
    // diamonds that were written to the store of saved values.
    engine::World::Get().Reset();
    boot();
    DataManager::LoadProfile();
    const int saved = diamonds();
    EXPECT_EQ(saved - before, 55) << "the diamonds were saved with the grant";
    // The verdict comes at once and is already Duplicate: the game's own list of grants recognises
    // the transaction without asking the store.
    EXPECT_EQ(store::Store::Deliver(receipt), store::Verdict::Duplicate);
    EXPECT_EQ(diamonds(), saved);
}

TEST_F(GemShop, GrantsKeptInTheEarlierListStillCount) {
    // A grant written as an earlier list kept it. The receipt for T7 below is properly signed for
    // this account and a product on sale, so only this entry can make it a duplicate.
    PlayerPrefs::SetString(PurchaseGrants::kGrantedKey,
                           R"([{"transaction": "T7", "product": "com.brindle.farm.gem2", "diamonds": 55}])");
    const store::Receipt earlier = signedFor("T7", kApp + ".gem2", store::Store::Account());
    EXPECT_EQ(store::Store::Deliver(earlier), store::Verdict::Duplicate);
    // A new grant must join the earlier one and not replace it, which the size and order below
    // check.
    ASSERT_EQ(buy(".gem1").outcome, "granted");
    const auto all = PurchaseGrants::All();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].transaction, "T7") << "oldest first";
    EXPECT_EQ(all[1].diamonds, 10);
}

TEST_F(GemShop, RefusedReceiptsGrantNothingAndTheShopSaysWhy) {
    // Opened before the deliveries, because the refusals are read from this shop's result panel.
    IAPInterfaceManager& shop = openShop();
    store::Delivery d = buy(".gem1");
    ASSERT_EQ(d.outcome, "granted");
    // Taken after the one good purchase, so any difference at the end would come from a refused
    // receipt.
    const int before = diamonds();
    store::PurchaseInfo info;
    // Gives the real account and purchase time, so the changed payload differs only in its
    // transaction and product.
    ASSERT_TRUE(store::Store::ReadPayload(d.receipt->payload, info));

    // The payload changed to another transaction of a bigger pack, the signature kept.
    Json changed = {{"transactionId", "T999"}, {"productId", kApp + ".gem6"}, {"account", info.account},
                    {"purchaseTime", info.purchaseTime}};
    // Encoded the way a real payload is, so it can be read and fails on the signature, which was
    // made over the old text.
    store::Receipt forged{engine::Signature::Base64Encode(changed.dump()), d.receipt->signature};
    // Signed with another key.
    EVP_PKEY* key = EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519");
    // Signature::Sign takes the key as PEM text, so the new key is written to a memory BIO.
    // Without a cipher it is written unencrypted and needs no passphrase.
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr);
    char* pem = nullptr;
    const long n = BIO_get_mem_data(bio, &pem);
    // BIO_get_mem_data gives a pointer into the BIO's own buffer, so the text is copied out before
    // BIO_free.
    const std::string otherKey(pem, static_cast<size_t>(n));
    BIO_free(bio);
    EVP_PKEY_free(key);
    // The same payload with a signature that does match it, only under a key the game does not
    // know.
    store::Receipt other{forged.payload, engine::Signature::Base64Encode(*engine::Signature::Sign(forged.payload, otherKey))};

    struct Case {
        const char* what;
        store::Receipt receipt;
        // What Deliver returns at once; outcome and reason are what is recorded and shown at the
        // end. A product not on sale is Invalid with SignatureInvalid too, although the store
        // signed that receipt.
        store::Verdict verdict;
        std::string outcome, reason;
    } cases[] = {
        {"a changed payload", forged, store::Verdict::Invalid, "invalid", "SignatureInvalid"},
        {"another key's signature", other, store::Verdict::Invalid, "invalid", "SignatureInvalid"},
        {"no receipt at all", {"not base64!", "x"}, store::Verdict::Invalid, "invalid", "SignatureInvalid"},
        {"a product the game does not sell", signedFor("T900", kApp + ".gem9", info.account), store::Verdict::Invalid,
         "invalid", "SignatureInvalid"},
        {"another player's purchase (1,400 gems)", signedFor("T901", kApp + ".gem6", "another-player"),
         store::Verdict::Foreign, "foreign", "ForeignAccount"},
        {"one granted here already", *d.receipt, store::Verdict::Duplicate, "duplicate", "DuplicateTransaction"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        // The result key is the same in all cases, so the count is what proves that a new failure
        // was shown and not the last one read again.
        const int results = shop.resultCount;
        EXPECT_EQ(deliver(k.receipt), k.verdict);
        EXPECT_EQ(store::Store::Last().outcome, k.outcome);
        EXPECT_EQ(shop.resultCount, results + 1) << "the shop shows the failure";
        EXPECT_EQ(shop.resultKey, "Purchasefailed");
        // Two lines: the general failure text, then the one for the reason, whose key is
        // "Purchasefailed_" and the reason.
        EXPECT_EQ(text(shop.gameObject, "Result/Text"),
                  TextManager::GetText("Purchasefailed") + "\n" + TextManager::GetText("Purchasefailed_" + k.reason));
    }
    EXPECT_EQ(diamonds(), before);
    EXPECT_EQ(PurchaseGrants::All().size(), 1u);
}

TEST_F(GemShop, AReceiptPlayedIntoAnotherDataFolderGrantsNothingThere) {
    ASSERT_EQ(buy(".gem6").outcome, "granted");
    // Copied before the reset, since the later steps work on new deliveries.
    const store::Receipt receipt = *store::Store::Last().receipt;
    PlayerPrefs::DeleteAll();  // a fresh data folder, the same store account
    engine::World::Get().Reset();
    boot();
    IAPInterfaceManager& shop = openShop();
    const int before = diamonds();
    // Two checks follow one another. The game's own list is empty after DeleteAll, so the first
    // verdict is Grant; the store's acknowledgement is asked next and refuses. Diamonds may be
    // added only after the second.
    EXPECT_EQ(deliver(receipt), store::Verdict::Grant) << "it holds, and this folder never granted it";
    EXPECT_EQ(store::Store::Last().outcome, "duplicate") << "but the store acknowledged it for the other folder";
    EXPECT_EQ(diamonds(), before);
    EXPECT_TRUE(PurchaseGrants::All().empty());
    EXPECT_EQ(shop.resultKey, "Purchasefailed");
    EXPECT_EQ(text(shop.gameObject, "Result/Text"),
              TextManager::GetText("Purchasefailed") + "\n" + TextManager::GetText("Purchasefailed_DuplicateTransaction"));
}

TEST_F(GemShop, APurchaseTheStoreDidNotAcknowledgeGrantsNothingUntilItComesAgain) {
    IAPInterfaceManager& shop = openShop();
    const int before = diamonds();
    // The receipt itself is good; only the acknowledgement fails, answered with 503 within the
    // call. The grant must wait for that answer, or the store would deliver again what was already
    // paid out.
    store::Store::acknowledger = [](const store::PurchaseInfo&, std::function<void(int)> answer) { answer(503); };
    store::Delivery d = buy(".gem1");
    EXPECT_EQ(d.outcome, "unacknowledged");
    EXPECT_EQ(diamonds(), before);
    EXPECT_TRUE(PurchaseGrants::All().empty());
    EXPECT_EQ(text(shop.gameObject, "Result/Text"),
              TextManager::GetText("Purchasefailed") + "\n" + TextManager::GetText("Purchasefailed_AcknowledgementFailed"));
    EXPECT_EQ(pending().size(), 1u) << "the store still holds it";

    engine::World::Get().Reset();
    // The acknowledgement works again after this restart, as the emptied pending list below shows,
    // so the 503 answer does not outlast it.
    boot();  // the start asks for the purchases still to grant
    DataManager::LoadProfile();
    // The purchase comes back over some frames, so the wait is for the grant to appear in the
    // list.
    engine::harness::StepUntilAnswered([] { return !PurchaseGrants::All().empty(); }, 10.0f);
    EXPECT_EQ(diamonds() - before, 10);
    EXPECT_TRUE(pending().empty());
    EXPECT_EQ(PurchaseGrants::All().size(), 1u);
}

TEST_F(GemShop, APurchaseAcknowledgedButNotGrantedComesAgainToItsOwnFolderOnly) {
    // The game stopped between the store's acknowledgement and its own save.
    standin::Request r;
    // The purchase is made on the store directly, so the game hears nothing of it and has no grant
    // on record.
    r.method = "POST";
    r.path = "/v1/purchases";
    r.body = Json{{"productId", kApp + ".gem2"}, {"account", store::Store::Account()}}.dump();
    store::PurchaseInfo info;
    ASSERT_TRUE(store::Store::ReadPayload(Json::parse(standins->store.Handle(r).body)["payload"], info));
    r.path = "/v1/purchases/" + info.transactionId + "/acknowledge";
    // The acknowledgement names the account and also the consumer, which stands for this data
    // folder. It lets the store hand the purchase again to the folder that acknowledged it and to
    // no other.
    r.body = Json{{"account", store::Store::Account()}, {"consumer", store::Store::Consumer()}}.dump();
    ASSERT_EQ(standins->store.Handle(r).status, 200);
    const int before = diamonds();

    engine::World::Get().Reset();
    boot();
    DataManager::LoadProfile();
    engine::harness::StepUntilAnswered([] { return !PurchaseGrants::All().empty(); }, 10.0f);
    EXPECT_EQ(diamonds() - before, 55);
    engine::World::Get().Reset();
    boot();
    // There is no event to wait for when nothing should happen, so a few frames give a second
    // grant the time to show itself.
    engine::harness::StepFrames(5);
    EXPECT_EQ(PurchaseGrants::All().size(), 1u) << "granted once";

    // The consumer goes with the stored values. The account stays the same, yet the store no
    // longer takes this folder for the one that acknowledged.
    PlayerPrefs::DeleteAll();  // another data folder
    engine::World::Get().Reset();
    boot();
    engine::harness::StepFrames(5);
    EXPECT_TRUE(PurchaseGrants::All().empty());
}

TEST_F(GemShop, RestoreDeliversTheOwnedAdFreeProductToAFreshDevice) {
    ASSERT_EQ(buy(".removead").outcome, "granted");
    EXPECT_TRUE(PlayerPrefs::HasKey("RemoveAd"));
    // Unlike the gems, which a second folder does not get, the ad-free product is owned by the
    // account and has to come back here.
    PlayerPrefs::DeleteAll();  // another device of the same store account
    engine::World::Get().Reset();
    boot();
    bool ok = false;
    store::Store::Restore([&](bool r) { ok = r; });
    // Waits for the key and not for the callback, because the restored product arrives as a
    // delivery of its own.
    engine::harness::StepUntilAnswered([] { return PlayerPrefs::HasKey("RemoveAd"); }, 10.0f);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(PlayerPrefs::HasKey("RemoveAd")) << "an owned product is the account's on every device";
    engine::Settings::Set("services.store.url", "http://127.0.0.1:9");
    // ok is still true from the first restore, so a flag of its own tells that the second one has
    // answered.
    bool answered = false;
    store::Store::Restore([&](bool r) {
        ok = r;
        answered = true;
    });
    engine::harness::StepUntilAnswered([&] { return answered; }, 10.0f);
    EXPECT_FALSE(ok) << "no store: RestoreFailed";
}

TEST_F(GemShop, TheStoreAgentWaitsForTheStoresAnswer) {
    // Set up or not is a static shared by the agents, so it is cleared here to see the constructor
    // set it.
    StoreIAP::m_StoreController = false;
    {
        StoreIAP fresh;  // a store not set up yet is set up by the first agent
        EXPECT_TRUE(StoreIAP::m_StoreController);
    }
    StoreIAP agent;
    // An unknown product is answered without opening a sheet; no AnswerSheet is needed for the
    // task to end.
    AgentResponse unknown = Await(agent.Purchase("com.other.gem1"));
    EXPECT_FALSE(unknown.succeeded);
    EXPECT_EQ(std::any_cast<std::string>(unknown.payload),
              "BuyProductID: FAIL. Not purchasing product, either is not found or is not available for purchase");

    // The task stays open while the sheet is up, which is why it is kept and awaited after the
    // answer.
    engine::Task<AgentResponse> t = agent.Purchase(kApp + ".gem4");
    ASSERT_TRUE(store::Store::SheetOpen());
    store::Store::AnswerSheet(true);
    AgentResponse bought = Await(t);
    EXPECT_TRUE(bought.succeeded);
    // The payload is the product id on success and a message on failure, both as std::string.
    // any_cast throws on another type, so the type is tested too.
    EXPECT_EQ(std::any_cast<std::string>(bought.payload), kApp + ".gem4");

    t = agent.Purchase(kApp + ".gem4");
    store::Store::AnswerSheet(false);
    AgentResponse cancelled = Await(t);
    EXPECT_FALSE(cancelled.succeeded);
    EXPECT_EQ(std::any_cast<std::string>(cancelled.payload),
              "OnPurchaseFailed: FAIL. Product: '" + kApp + ".gem4', PurchaseFailureReason: UserCancelled");

    // Cleared under an agent that already exists: Purchase does not set the store up again. The
    // product was bought above, so the refusal comes from this flag alone.
    StoreIAP::m_StoreController = false;
    AgentResponse early = Await(agent.Purchase(kApp + ".gem4"));
    EXPECT_EQ(std::any_cast<std::string>(early.payload), "BuyProductID FAIL. Not initialized.");
}

// ---- the remote configuration ----

TEST_F(GemShop, RemoteValuesTakeEffectWhenActivatedAndAFailedFetchChangesNothing) {
    // Both sources carry the same three values. The file holds them as strings, such as "1.5", and
    // the server is given typed ones; the getters must read them alike.
    for (const std::string source : {"http", "file"}) {
        SCOPED_TRACE(source);
        // The first round leaves its values active, so the checks of the defaults in the second
        // hold only because the restart drops them.
        engine::World::Get().Reset();
        boot();
        const std::string answer = R"({"entries": {"inapp_event": "true", "gem2": "1.5", "inapp_event_text": "Sale"}, "state": "UPDATE"})";
        if (source == "file") {
            std::ofstream(engine::Application::persistentDataPath + "/remote.json") << answer;
            engine::Settings::Set(RemoteConfig::kUrlSetting, "file://remote.json");
        } else {
            standins->SetValues(R"({"inapp_event": true, "gem2": 1.5, "inapp_event_text": "Sale"})");
            engine::Settings::Set(RemoteConfig::kUrlSetting, testing_support::ServiceStandIns::url(standins->remoteServer) + "/v1/config");
        }
        // The defaults are what the getters give until fetched values are activated, so they
        // differ from the answer in all three keys.
        RemoteConfig::SetDefaults({{"inapp_event", false}, {"gem2", 1}, {"inapp_event_text", ""}});
        EXPECT_FALSE(RemoteConfig::GetBool("inapp_event"));
        EXPECT_EQ(RemoteConfig::GetDouble("gem2"), 1.0);
        EXPECT_TRUE(Await(RemoteConfig::Fetch(0)));
        EXPECT_TRUE(RemoteConfig::LastFetchSucceeded());
        EXPECT_FALSE(RemoteConfig::GetBool("inapp_event")) << "defaults until activated";
        // Fetching and taking effect are two steps: Fetch only holds the values ready, and
        // Activate puts them in place of the defaults.
        EXPECT_TRUE(RemoteConfig::Activate());
        EXPECT_TRUE(RemoteConfig::GetBool("inapp_event"));
        EXPECT_EQ(RemoteConfig::GetDouble("gem2"), 1.5);
        EXPECT_EQ(RemoteConfig::GetString("inapp_event_text"), "Sale");
        // A key with neither a default nor a fetched value gives 0.
        EXPECT_EQ(RemoteConfig::GetDouble("nosuchkey"), 0.0);

        // Neither source can be reached now. Activate then has nothing new to put in place and
        // returns false, and the values of the last good fetch stay.
        engine::Settings::Set(RemoteConfig::kUrlSetting, source == "file" ? "file://missing.json" : "http://127.0.0.1:9/v1/config");
        EXPECT_FALSE(Await(RemoteConfig::Fetch(0)));
        EXPECT_FALSE(RemoteConfig::LastFetchSucceeded());
        EXPECT_FALSE(RemoteConfig::Activate());
        EXPECT_EQ(RemoteConfig::GetDouble("gem2"), 1.5) << "a failed fetch changes nothing";
    }
}

}  // namespace
