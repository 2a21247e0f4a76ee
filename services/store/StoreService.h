#pragma once
// The local app store: the products of the game's catalogue, purchases with
// signed receipts, their acknowledgement, an account's unacknowledged
// purchases and its owned non-consumables. A consumable is acknowledged
// (consumed) for one data folder of the game only, as a real store's consume
// step lets a purchase be consumed once. Thread-safe; kept in a data file when
// one is given, and a change is answered only once it is in the file (503 and
// nothing changed when it could not be written).
#include <map>
#include <mutex>
#include <string>

#include <nlohmann/json.hpp>

#include "services/common/Loopback.h"

namespace farmstore {

struct Options {
    std::string catalogFile;  // {"products": [{"id", "type", "title", "price"}]}
    std::string keyFile;      // the Ed25519 private key (PEM)
    std::string dataFile;     // "": memory only
};

class StoreService {
public:
    explicit StoreService(Options o) : options_(std::move(o)) {}
    // False (with why) when the catalogue, the key or the data file cannot be read.
    bool Load(std::string& why);
    standin::Response Handle(const standin::Request& r);
    // A receipt {"payload", "signature"} for a purchase record (tests, benchmarks).
    nlohmann::json Receipt(const nlohmann::json& purchase) const;

private:
    // The purchases written to the data file (renamed over, synced); false when they are not there.
    bool save();
    Options options_;
    std::string key_;
    nlohmann::json products_ = nlohmann::json::array();
    // {transactionId, productId, account, purchaseTime, acknowledged, consumer (the data folder it was acknowledged for)}
    nlohmann::json purchases_ = nlohmann::json::array();
    long long next_ = 1;
    std::mutex mutex_;
};

}  // namespace farmstore
