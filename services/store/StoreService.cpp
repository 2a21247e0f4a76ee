/*
 * Answers the store's calls from two JSON arrays held in memory, the products and the purchases.
 * Load fills them and reads the signing key without taking the mutex, so it has to finish before
 * requests arrive. Handle holds the mutex for a whole request, which makes the lookup, the change
 * and the write to disk one step for other callers. A change is made in memory first, then saved,
 * and undone when saving fails. Clients get a purchase as a signed receipt built from its record
 * on demand, not as the record itself.
 */
#include "services/store/StoreService.h"

#include <chrono>
#include <filesystem>

#include "engine/io/Signature.h"
#include "services/common/Files.h"

namespace farmstore {

using nlohmann::json;

namespace {
standin::Response answer(int status, const json& body) { return {status, body.dump(), "application/json"}; }
standin::Response error(int status, const std::string& why) { return answer(status, {{"error", why}}); }

// An account names one player's purchases, a consumer one data folder of the
// game: letters, digits, "-" and "_".
bool validName(const std::string& a) {
    // Callers turn a missing account or consumer into "", so this test is also what refuses a
    // request that names none.
    if (a.empty() || a.size() > 64) return false;
    // The cast below matters: a char may be negative for bytes above 127, and isalnum is undefined
    // for such values.
    for (char c : a)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') return false;
    return true;
}
}  // namespace

bool StoreService::Load(std::string& why) {
    std::string text;
    if (!standin::ReadFile(options_.catalogFile, text)) {
        why = "cannot read the catalogue " + options_.catalogFile;
        return false;
    }
    // Parsing without exceptions gives a discarded value for malformed text; that is no object, so
    // it ends in the same refusal as a wrong shape.
    json catalog = json::parse(text, nullptr, false);
    if (!catalog.is_object() || !catalog.value("products", json()).is_array()) {
        why = "the catalogue has no \"products\" array";
        return false;
    }
    products_ = catalog["products"];
    // The public key is derived only as a test of the file, so an unusable key stops the start and
    // not the first sale.
    if (!standin::ReadFile(options_.keyFile, key_) || !engine::Signature::PublicKeyOf(key_)) {
        why = "cannot read an Ed25519 private key from " + options_.keyFile;
        return false;
    }
    // A data file that does not exist yet is a first start with no purchases. One that exists but
    // cannot be read or parsed fails the load; starting empty would let the next save replace it.
    if (!options_.dataFile.empty() && std::filesystem::exists(options_.dataFile)) {
        json data = json::parse(standin::ReadFile(options_.dataFile, text) ? text : "", nullptr, false);
        if (!data.is_object() || !data.value("purchases", json()).is_array()) {
            why = "the data file is not the store's";
            return false;
        }
        purchases_ = data["purchases"];
        next_ = data.value("next", 1LL);
    }
    return true;
}

// Memory-only mode counts as success, so callers do not undo their change. The counter is written
// with the purchases so that a restart does not hand out a used transaction id.
bool StoreService::save() {
    if (options_.dataFile.empty()) return true;
    return standin::WriteDurably(options_.dataFile, json{{"purchases", purchases_}, {"next", next_}}.dump(1));
}

// The signature covers the Base64 text, so a verifier checks the string as received and need not
// rebuild the JSON byte for byte. The acknowledgement state is left out, which keeps the payload
// the same before and after it.
json StoreService::Receipt(const json& p) const {
    const std::string payload = engine::Signature::Base64Encode(
        json{{"transactionId", p["transactionId"]}, {"productId", p["productId"]}, {"account", p["account"]},
             {"purchaseTime", p["purchaseTime"]}}
            .dump());
    const auto sig = engine::Signature::Sign(payload, key_);
    return {{"payload", payload}, {"signature", sig ? engine::Signature::Base64Encode(*sig) : ""}};
}

standin::Response StoreService::Handle(const standin::Request& r) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The pointer leads into products_, which stays unchanged after Load. It is null for an id the
    // catalogue lacks, which a stored purchase can have if the catalogue was changed since.
    auto product = [&](const std::string& id) -> const json* {
        for (const auto& p : products_)
            if (p.value("id", "") == id) return &p;
        return nullptr;
    };
    auto account = [&] {
        auto it = r.query.find("account");
        return it == r.query.end() ? std::string() : it->second;
    };
    if (r.method == "GET" && r.path == "/v1/products") return answer(200, {{"products", products_}});
    if (r.method == "POST" && r.path == "/v1/purchases") {
        json b = json::parse(r.body, nullptr, false);
        const std::string id = b.is_object() ? b.value("productId", "") : "";
        const std::string who = b.is_object() ? b.value("account", "") : "";
        if (!validName(who)) return error(400, "no valid account");
        const json* p = product(id);
        if (!p) return error(404, "no such product");
        // Only non-consumables are limited to one per account; a consumable may be bought again at
        // once, even with earlier purchases still pending.
        if (p->value("type", "") == "NonConsumable")
            for (const auto& q : purchases_)
                if (q["productId"] == id && q["account"] == who) return error(409, "already owned");
        const long long now =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
                .count();
        // With next_ at 7 this record becomes "T7" and next_ 8; a failed save below drops the
        // record and sets next_ back to 7.
        json purchase = {{"transactionId", "T" + std::to_string(next_++)},
                         {"productId", id},
                         {"account", who},
                         {"purchaseTime", now},
                         {"acknowledged", false}};
        purchases_.push_back(purchase);
        if (!save()) {
            purchases_.erase(purchases_.end() - 1);
            --next_;
            return error(503, "the purchase could not be stored");
        }
        return answer(200, Receipt(purchase));
    }
    const std::string ackPrefix = "/v1/purchases/";
    // 12 is the length of "/acknowledge". For "/v1/purchases/T7/acknowledge" the prefix takes 14
    // of 28 characters, leaving "T7". The strict size test keeps an empty id from matching.
    if (r.method == "POST" && r.path.rfind(ackPrefix, 0) == 0 && r.path.size() > ackPrefix.size() + 12 &&
        r.path.compare(r.path.size() - 12, 12, "/acknowledge") == 0) {
        const std::string tid = r.path.substr(ackPrefix.size(), r.path.size() - ackPrefix.size() - 12);
        json b = json::parse(r.body, nullptr, false);
        const std::string who = b.is_object() ? b.value("account", "") : "";
        const std::string consumer = b.is_object() ? b.value("consumer", "") : "";
        if (!validName(who) || !validName(consumer)) return error(400, "name the account and the consumer");
        for (auto& q : purchases_) {
            if (q["transactionId"] != tid) continue;
            if (q["account"] != who) return error(403, "another account's purchase");
            const json* p = product(q.value("productId", ""));
            const bool nonConsumable = p && p->value("type", "") == "NonConsumable";
            // An owned product is every device's of the account; a consumable is consumed once.
            if (q.value("acknowledged", false) && !nonConsumable && q.value("consumer", "") != consumer)
                return error(409, "consumed already");
            // A repeated acknowledgement succeeds without a write, so a client that lost the
            // answer can retry. For a consumable acknowledged by "a", "a" gets 200 again and "b"
            // got 409 above.
            if (q.value("acknowledged", false)) return answer(200, {{"acknowledged", tid}});
            // The whole record is kept, because a first acknowledgement also adds the consumer
            // key, which an undo has to take away again.
            const json before = q;
            q["acknowledged"] = true;
            q["consumer"] = consumer;
            if (!save()) {
                q = before;
                return error(503, "the acknowledgement could not be stored");
            }
            return answer(200, {{"acknowledged", tid}});
        }
        return error(404, "no such transaction");
    }
    if (r.method == "GET" && (r.path == "/v1/purchases" || r.path == "/v1/owned")) {
        const std::string who = account();
        if (!validName(who)) return error(400, "no valid account");
        const bool owned = r.path == "/v1/owned";
        auto c = r.query.find("consumer");
        const std::string consumer = c == r.query.end() ? "" : c->second;
        json list = json::array();
        for (const auto& q : purchases_) {
            if (q["account"] != who) continue;
            const json* p = product(q.value("productId", ""));
            // A product gone from the catalogue counts as consumable here: it drops out of the
            // owned list but can still be pending.
            const bool nonConsumable = p && p->value("type", "") == "NonConsumable";
            // Pending: not acknowledged yet, or acknowledged for this consumer (who may not have granted it).
            const bool pending = !q.value("acknowledged", false) ||
                                 (!consumer.empty() && !nonConsumable && q.value("consumer", "") == consumer);
            // Owned ignores acknowledgement. For the pending list, a consumable acknowledged by
            // "a" is shown to "a" again but not to "b", nor to a request without a consumer.
            if (owned ? nonConsumable : pending) list.push_back(Receipt(q));
        }
        return answer(200, {{"receipts", list}});
    }
    return error(404, "no such call");
}

}  // namespace farmstore
