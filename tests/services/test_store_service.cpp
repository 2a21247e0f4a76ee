// The store stand-in by itself: a consumable acknowledged for one data folder
// of the game only, the purchases each folder still has to grant, and a change
// that could not reach its data file (503, nothing kept).
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "engine/io/JsonText.h"
#include "engine/io/Signature.h"
#include "services/store/StoreService.h"

using engine::Json;

namespace {

// Each test works in a temporary folder named after the process id, so test processes running side
// by side don't share a data file. SetUp also empties it, in case an earlier run with the same id
// left something behind.
class StoreServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("farm-store-test-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    static farmstore::Options options(const std::string& data) {
        farmstore::Options o;
        o.catalogFile = std::string(FARM_GAME_RESOURCES) + "/IAPProductCatalog.json";
        o.keyFile = std::string(FARM_STORE_DEV_KEY);
        o.dataFile = data;
        return o;
    }
    // The query is passed as a map already split into names and values, so path and target are the
    // same text.
    static standin::Response call(farmstore::StoreService& store, const std::string& method, const std::string& path,
                                  const std::string& body = "", std::map<std::string, std::string> query = {}) {
        standin::Request r;
        r.method = method;
        r.path = r.target = path;
        r.body = body;
        r.query = std::move(query);
        return store.Handle(r);
    }
    // A purchase's transaction id.
    static std::string buy(farmstore::StoreService& store, const std::string& product, const std::string& account = "ann") {
        // The transaction id lies two layers deep: the answer is a JSON receipt whose payload is
        // Base64 of another JSON text. A layer that fails to decode falls back to an empty one, so
        // the result is "" and no exception. The status check is non-fatal because ASSERT can't be
        // used in a function that returns a value.
        auto r = call(store, "POST", "/v1/purchases", Json{{"productId", product}, {"account", account}}.dump());
        EXPECT_EQ(r.status, 200) << r.body;
        const Json receipt = engine::ParseJson(r.body).value_or(Json::object());
        const auto payload = engine::Signature::Base64Decode(receipt.value("payload", ""));
        return engine::ParseJson(payload.value_or("")).value_or(Json::object()).value("transactionId", "");
    }
    static int acknowledge(farmstore::StoreService& store, const std::string& transaction, const std::string& consumer,
                           const std::string& account = "ann") {
        return call(store, "POST", "/v1/purchases/" + transaction + "/acknowledge",
                    Json{{"account", account}, {"consumer", consumer}}.dump())
            .status;
    }
    // Counts Ann's receipts as one data folder sees them. Unlike buy(), it throws when the body
    // isn't JSON.
    static size_t pending(farmstore::StoreService& store, const std::string& consumer) {
        auto r = call(store, "GET", "/v1/purchases", "", {{"account", "ann"}, {"consumer", consumer}});
        return engine::ParseJson(r.body).value()["receipts"].size();
    }

    std::filesystem::path dir;
};

}  // namespace

TEST_F(StoreServiceTest, AConsumableIsAcknowledgedForOneDataFolderOnly) {
    farmstore::StoreService store(options(""));
    std::string why;
    ASSERT_TRUE(store.Load(why)) << why;
    const std::string gems = buy(store, "com.brindle.farm.gem1"), removeAd = buy(store, "com.brindle.farm.removead");
    // The rows run in order against one store, and later ones depend on earlier ones. The first
    // ties the gems to folderA, so repeating it is harmless and folderB gets 409; with folderB
    // first the two would change places. The owned product is tied to no folder, so both get 200.
    struct Case {
        const char* what;
        std::string transaction, consumer, account;
        int status;
    } cases[] = {
        {"the first folder", gems, "folderA", "ann", 200},
        {"the same folder again (its answer was lost)", gems, "folderA", "ann", 200},
        {"another folder", gems, "folderB", "ann", 409},
        {"another account", gems, "folderA", "bob", 403},
        {"no folder named", gems, "", "ann", 400},
        {"no such purchase", "T99", "folderA", "ann", 404},
        {"an owned product, on one device", removeAd, "folderA", "ann", 200},
        {"and on the account's other one", removeAd, "folderB", "ann", 200},
    };
    for (const auto& k : cases) EXPECT_EQ(acknowledge(store, k.transaction, k.consumer, k.account), k.status) << k.what;
    // What each folder is still to grant: the first the purchase acknowledged for it, the other nothing.
    EXPECT_EQ(pending(store, "folderA"), 1u);
    // The ad removal was acknowledged for folderB too, yet it doesn't count here: only consumables
    // still to be granted do.
    EXPECT_EQ(pending(store, "folderB"), 0u);
    buy(store, "com.brindle.farm.gem2");
    EXPECT_EQ(pending(store, "folderB"), 1u) << "a purchase not acknowledged yet is every folder's";
}

TEST_F(StoreServiceTest, AChangeThatCouldNotBeWrittenIsAnswered503AndNotKept) {
    const std::string data = (dir / "store.json").string();
    std::string first;
    {
        farmstore::StoreService store(options(data));
        std::string why;
        ASSERT_TRUE(store.Load(why)) << why;
        // first is declared outside the block because the id is needed again after this store is
        // gone.
        const std::string t = first = buy(store, "com.brindle.farm.gem1");
        // The data file's folder goes: nothing more can be written.
        std::filesystem::rename(dir, dir.string() + "-gone");
        // Renaming the folder keeps the file written by the first purchase, so it can be put back
        // later. Until then both kinds of change must answer 503.
        auto refused = call(store, "POST", "/v1/purchases", Json{{"productId", "com.brindle.farm.gem2"}, {"account", "ann"}}.dump());
        EXPECT_EQ(refused.status, 503);
        EXPECT_EQ(acknowledge(store, t, "folderA"), 503);
        // The gem1 purchase is still open to every folder, so the count stays 1. Had only the new
        // purchase been kept it would be 2, and had only the acknowledgement been kept, 0.
        EXPECT_EQ(pending(store, "folderB"), 1u) << "neither the refused purchase nor the acknowledgement was kept";
        std::filesystem::rename(dir.string() + "-gone", dir);
        // The same store object succeeds once the folder is back, so a failed write doesn't block
        // later ones.
        EXPECT_EQ(acknowledge(store, t, "folderA"), 200);
    }
    // The first store was destroyed at the end of the block, so this one knows only what the data
    // file holds.
    farmstore::StoreService again(options(data));
    std::string why;
    ASSERT_TRUE(again.Load(why)) << why;
    EXPECT_EQ(pending(again, "folderB"), 0u) << "the acknowledgement outlived the restart";
    // The 409 shows that the file also kept which folder the purchase was acknowledged for.
    EXPECT_EQ(acknowledge(again, first, "folderB"), 409);
}
