/*
 * Answers a game's backend requests: sign-in, a JSON tree database with rules on each node, small
 * functions, a leaderboard and a test side. Handle takes a request apart, lets Admit refuse it
 * early, parses the body, then holds mutex_ while route picks the handler. Most handlers change
 * state_ through touch and erase, which remember the old rows, while database stages its rows in
 * storage_ directly. Handle then commits both together, or undo puts the memory back. body_,
 * rawBody_ and writeTime_ belong to the one request running under the lock. With a data file set,
 * Load has to run before requests are served.
 */
#include "services/cloud/CloudService.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <chrono>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <functional>
#include <random>
#include <set>
#include <sstream>

#include <httplib.h>

#include "engine/io/JsonText.h"

namespace farmcloud {

namespace {
// One hour. issueTokens also tells clients "3600" seconds as text, so the two have to change
// together.
constexpr int64_t kTokenLifetimeMs = 3600 * 1000;
// The LL makes the product 64 bits wide: 30 * 86400 * 1000 is 2,592,000,000, more than a 32-bit
// int holds.
constexpr int64_t kForgetExpiredMs = 30LL * 86400 * 1000;

// Members and parameters whose values are never written to the request log.
bool sensitive(std::string name) {
    // Names are compared in lower case, so the set's entries must be lower case too:
    // "refreshToken" matches "refreshtoken". The cast to unsigned char matters because tolower is
    // undefined for negative values.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    static const std::set<std::string> names = {"auth",         "password",      "access_token", "input_token",
                                                "refresh_token", "refreshtoken", "id_token",     "idtoken",
                                                "sessiontoken",  "token"};
    return names.count(name) > 0;
}

// Cuts a sensitive pair right after its "=" and keeps the rest as sent. The key is decoded only
// for the comparison, so "id%5Ftoken=abc" is recognised and logged as "id%5Ftoken=". A pair
// without "=" has no value to blank and stays whole.
std::string blankForm(const std::string& text) {
    std::string out;
    std::istringstream in(text);
    std::string pair;
    while (std::getline(in, pair, '&')) {
        size_t eq = pair.find('=');
        std::string key = PercentDecode(pair.substr(0, eq), true);
        if (!out.empty()) out += "&";
        out += (eq != std::string::npos && sensitive(key)) ? pair.substr(0, eq + 1) : pair;
    }
    return out;
}

// Whether any member name of a value is one the log blanks.
bool holdsSecret(const engine::Json& v) {
    // Stops at the first hit, which spares Handle a copy of bodies with nothing to blank. A
    // postBody member counts whatever it holds, because it is form text whose own fields only
    // blankJson looks into.
    if (v.is_object()) {
        for (const auto& [k, m] : v.items())
            if (sensitive(k) || k == "postBody" || holdsSecret(m)) return true;
    } else if (v.is_array()) {
        for (const auto& m : v)
            if (holdsSecret(m)) return true;
    }
    return false;
}

// Works in place, so Handle gives it a copy: the handlers still need the real values. A sensitive
// member loses its whole value, even an object; a postBody is blanked field by field as a form,
// and one that is no string is walked like other JSON.
void blankJson(engine::Json& v) {
    if (v.is_object()) {
        for (auto& [k, m] : v.items()) {
            if (sensitive(k)) m = "";
            else if (k == "postBody" && m.is_string()) m = blankForm(m.get<std::string>());
            else blankJson(m);
        }
    } else if (v.is_array()) {
        for (auto& m : v) blankJson(m);
    }
}

// Counts UTF-8 characters by skipping continuation bytes, which look like 10xxxxxx. A two-byte
// letter C3 A9 counts once: C3 & C0 is C0, while A9 & C0 is 80.
size_t codePoints(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

// Searching backwards from position 0 can only match at the very start, so the rest of the text is
// not scanned.
bool startsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

// The name is looked up exactly as given, and the callers here pass lower case. An absent header
// reads as empty. The value goes through ValidUtf8 because it ends up in the log's JSON.
std::string header(const CloudRequest& r, const std::string& name) {
    auto h = r.headers.find(name);
    return h == r.headers.end() ? "" : engine::ValidUtf8(h->second);
}

// Whether the request carried "Authorization: Bearer" with a token (the token itself is never logged).
bool bearerSent(const CloudRequest& r) {
    const std::string a = header(r, "authorization");
    // "Bearer " is seven characters long, so a longer value has at least one character of token.
    return startsWith(a, "Bearer ") && a.size() > 7;
}

// The network of a REST identity key ("Facebook_<id>", "Private_<id>"), "" for any other key.
std::string keyNetwork(const std::string& key) {
    // The size test asks for at least one character after the underscore: "Facebook_42" gives
    // "Facebook", while a bare "Facebook_" gives "" and is treated like a plain uid.
    for (const char* n : {"Facebook", "Private"})
        if (startsWith(key, std::string(n) + "_") && key.size() > std::string(n).size() + 1) return n;
    return "";
}

// A moment as the park's records carry it: "YYYY-MM-DDTHH:MM:SS", an optional
// fraction, then "Z", "+HH:MM", "-HH:MM" or nothing (UTC), a real date.
bool isoMoment(const std::string& t) {
    // Reads exactly n digits at a position, and fails when the text is too short or another
    // character stands there. The number is complete only when the result is true.
    auto digits = [&](size_t at, size_t n, int& out) {
        if (at + n > t.size()) return false;
        out = 0;
        for (size_t i = at; i < at + n; ++i) {
            if (t[i] < '0' || t[i] > '9') return false;
            out = out * 10 + (t[i] - '0');
        }
        return true;
    };
    int y, mo, d, h, mi, sec;
    // The length test comes first because the fixed positions up to t[16] are read right after it.
    // Passing the whole chain also means that all six numbers are set before the range checks use
    // them.
    if (t.size() < 19 || !digits(0, 4, y) || t[4] != '-' || !digits(5, 2, mo) || t[7] != '-' || !digits(8, 2, d) ||
        (t[10] != 'T' && t[10] != ' ') || !digits(11, 2, h) || t[13] != ':' || !digits(14, 2, mi) || t[16] != ':' ||
        !digits(17, 2, sec))
        return false;
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    // The month is checked before it indexes the table. 2000-02-29 passes because 2000 divides by
    // 400, 1900-02-29 does not, and a leap second written as 60 is refused.
    if (y < 1 || mo < 1 || mo > 12 || d < 1 || d > (mo == 2 && leap ? 29 : days[mo - 1]) || h > 23 || mi > 59 || sec > 59)
        return false;
    // 19 is the length of "YYYY-MM-DDTHH:MM:SS"; the optional parts start there.
    size_t at = 19;
    if (at < t.size() && t[at] == '.') {
        const size_t from = ++at;
        while (at < t.size() && t[at] >= '0' && t[at] <= '9') ++at;
        // A dot must be followed by at least one digit, however many there are.
        if (at == from) return false;
    }
    int oh, om;
    if (at < t.size() && t[at] == 'Z') ++at;
    else if (at < t.size() && (t[at] == '+' || t[at] == '-')) {
        // The offset is a sign, two digits, a colon and two digits. For "+05:30" at position 19
        // the hour is read at 20, the colon at 22 and the minutes at 23, and the end is then 25.
        // Hours go up to 14.
        if (!digits(at + 1, 2, oh) || at + 3 >= t.size() || t[at + 3] != ':' || !digits(at + 4, 2, om) || oh > 14 || om > 59)
            return false;
        at += 6;
    }
    // Text left over after the zone makes the moment invalid, so "...Z1" fails.
    return at == t.size();
}

// A seasonal creature's shared record in the shape the game reads it: whether
// it stands, its hit points, its next spawn moment and its place; its id, when
// given, is the record's key. Nothing else.
bool bossRecord(const std::string& key, const engine::Json& v) {
    if (!v.is_object()) return false;
    // A coordinate has to fit a float: infinity and NaN are refused, and so is 1e39, since FLT_MAX
    // is about 3.4e38.
    auto number = [&](const char* name) {
        auto it = v.find(name);
        return it != v.end() && it->is_number() && std::isfinite(it->get<double>()) && std::fabs(it->get<double>()) <= FLT_MAX;
    };
    const auto active = v.find("isActive"), hp = v.find("hp"), delay = v.find("delay"), id = v.find("bossId");
    if (active == v.end() || !active->is_boolean()) return false;
    // Hit points are a whole number from 0 to INT_MAX, in either JSON number form: 5.0 passes, 5.5
    // fails because its floor is 5.
    if (hp == v.end() || !hp->is_number() || hp->get<double>() < 0 || hp->get<double>() > INT_MAX ||
        std::floor(hp->get<double>()) != hp->get<double>())
        return false;
    if (delay == v.end() || !delay->is_string() || !isoMoment(delay->get<std::string>())) return false;
    if (!number("posX") || !number("posY") || !number("posZ")) return false;
    if (id != v.end() && (!id->is_string() || id->get<std::string>() != key)) return false;
    // The count is what refuses extra members. The six required ones were each found above, and
    // bossId makes seven, so a larger size means something else is in the record.
    return v.size() == (id != v.end() ? 7u : 6u);
}

// Collects the keys of both objects without repeats, in the order first seen. Keys only in the
// first were removed by a write and keys only in the second were added; checkWrite has to judge
// both. A value that is no object adds nothing.
void unionKeys(const engine::Json& a, const engine::Json& b, std::vector<std::string>& out) {
    for (const engine::Json* j : {&a, &b})
        if (j->is_object())
            for (const auto& [k, v] : j->items())
                if (std::find(out.begin(), out.end(), k) == out.end()) out.push_back(k);
}

}  // namespace

// ---------------- helpers ----------------

std::string PercentDecode(const std::string& text, bool plusIsSpace) {
    std::string out;
    out.reserve(text.size());
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // An escape needs two hex digits after the sign; otherwise the "%" is kept as it is, as in
        // "a%4". "%41" gives 4 * 16 + 1 = 65, the letter A. Decoded text is not looked at again,
        // so "%2541" becomes "%41".
        if (c == '%' && i + 2 < text.size() && hex(text[i + 1]) >= 0 && hex(text[i + 2]) >= 0) {
            out += static_cast<char>(hex(text[i + 1]) * 16 + hex(text[i + 2]));
            i += 2;
        } else if (c == '+' && plusIsSpace) {
            out += ' ';
        } else {
            out += c;
        }
    }
    return out;
}

std::multimap<std::string, std::string> ParseForm(const std::string& text) {
    // The text is split before anything is decoded, so a "%26" inside a value does not end it.
    // Repeated fields are all kept, which the leaderboard's "fbid[]" relies on.
    std::multimap<std::string, std::string> out;
    std::istringstream in(text);
    std::string pair;
    while (std::getline(in, pair, '&')) {
        if (pair.empty()) continue;
        size_t eq = pair.find('=');
        std::string key = PercentDecode(pair.substr(0, eq), true);
        // The missing "=" needs its own case: npos + 1 wraps to 0, and substr would return the
        // whole pair as the value.
        std::string value = eq == std::string::npos ? "" : PercentDecode(pair.substr(eq + 1), true);
        out.emplace(std::move(key), std::move(value));
    }
    return out;
}

// An absent parameter and an empty one look the same here; database asks params.count where the
// difference matters.
std::string Param(const std::multimap<std::string, std::string>& params, const std::string& key) {
    auto it = params.find(key);
    return it == params.end() ? "" : it->second;
}

CloudResponse JsonAnswer(int status, const engine::Json& body) {
    CloudResponse r;
    r.status = status;
    r.body = engine::DumpJson(body);
    return r;
}

// The plain {"error": message} shape. The sign-in operations answer with a nested error object
// instead, built in auth.
CloudResponse Error(int status, const std::string& message) {
    return JsonAnswer(status, engine::Json{{"error", message}});
}

// The argument is also the length of the result, as each random byte gives one character: byte 65
// gives 65 % 62 = 3, a "D". With letters and digits only, a token needs no escaping in a query or
// a form. random_device steps in when RAND_bytes reports failure.
std::string RandomToken(size_t bytes) {
    std::vector<unsigned char> raw(bytes);
    if (RAND_bytes(raw.data(), static_cast<int>(raw.size())) != 1) {
        std::random_device rd;
        for (auto& b : raw) b = static_cast<unsigned char>(rd());
    }
    static const char* chars = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string out;
    for (unsigned char b : raw) out += chars[b % 62];
    return out;
}

// Gives 64 lower-case hex characters, the high half of each byte first, so A7 becomes "a7". The
// digests serve as keys in state_; changing this form would orphan the tokens already kept.
std::string Sha256Hex(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha256(), nullptr);
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < length; ++i) {
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 15];
    }
    return out;
}

// ---------------- the clock ----------------

int64_t Clock::NowMs() const {
    // A frozen clock ignores the offset, and Run makes up for that when it starts the clock again.
    if (frozen_) return frozenAt_;
    auto now = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch());
    return now.count() + offsetMs_;
}

// The time is taken before the flag is set; the other way round NowMs would return the old
// frozenAt_. Freezing twice keeps the first moment.
void Clock::Freeze() {
    if (frozen_) return;
    frozenAt_ = NowMs();
    frozen_ = true;
}

// The flag is cleared first so that NowMs gives running time. Frozen at 1000 with the running
// clock at 6000, the offset changes by -5000 and time goes on from 1000 without a jump.
void Clock::Run() {
    if (!frozen_) return;
    int64_t at = frozenAt_;
    frozen_ = false;
    offsetMs_ += at - NowMs();
}

// Rounds to whole milliseconds, so 0.25 moves the clock by 250. A negative number moves it back. A
// frozen clock stays frozen at its new moment.
void Clock::Advance(double seconds) {
    auto ms = static_cast<int64_t>(std::llround(seconds * 1000.0));
    if (frozen_) frozenAt_ += ms;
    else offsetMs_ += ms;
}

// ---------------- the service ----------------

namespace {
// The parts of the state kept in memory besides the database (and their rows in it).
const char* const kKeptParts[] = {"users",  "identities", "refresh", "idTokens", "parse",
                                  "minigames", "ore",     "leaderboard", "forced", "eventReplies"};

// A request's target taken apart: its keys (decoded), its query and its method.
struct Target {
    Path segments;
    std::string path, rawQuery, method;
};

// Admit and Handle both take the target apart here, so the early check judges the same keys and
// the same method that the handler later runs.
Target targetOf(const std::string& target, const std::string& verb, const std::map<std::string, std::string>& headers) {
    Target t;
    const size_t q = target.find('?');
    t.rawQuery = q == std::string::npos ? "" : target.substr(q + 1);
    std::string part;
    // The path is split at "/" before its parts are decoded, so a "%2F" ends up inside a key and
    // separates nothing. Empty parts are dropped: "/db//Save/" gives db and Save.
    std::istringstream in(target.substr(0, q));
    while (std::getline(in, part, '/'))
        if (!part.empty()) t.segments.push_back(PercentDecode(part, false));
    for (const auto& s : t.segments) t.path += "/" + s;
    t.method = verb;
    // Only a POST can be turned into another method by the header. The result is put in upper case
    // afterwards, so an override of "patch" runs as PATCH.
    if (auto o = headers.find("x-http-method-override"); o != headers.end() && t.method == "POST" && !o->second.empty())
        t.method = o->second;
    std::transform(t.method.begin(), t.method.end(), t.method.begin(), [](unsigned char c) { return std::toupper(c); });
    return t;
}

// Everything but GET counts as a write, even a method that database then answers with 405.
bool writes(const std::string& method) { return method != "GET"; }
}  // namespace

// Makes each kept part an empty object up front. callerOf is const and indexes state_ directly,
// which cannot add a member that is not there.
CloudService::CloudService(Options options) : options_(std::move(options)) {
    state_ = engine::Json::object();
    for (const char* part : kKeptParts) state_[part] = engine::Json::object();
    state_["newestBuild"] = options_.newestBuild;
    std::string why;
    // Without a data file the storage is opened here, and a failure throws. With one, Load opens
    // it and reports the failure through its result.
    if (options_.dataFile.empty() && !storage_.Open("", why)) throw std::runtime_error("farm-cloud: " + why);
}

bool CloudService::Load(std::string& why) {
    if (options_.dataFile.empty()) return true;
    if (!storage_.Open(options_.dataFile, why)) return false;
    // The parts are read into a separate object first, so a read that fails halfway leaves state_
    // as the constructor made it.
    engine::Json kept = engine::Json::object();
    for (const char* part : kKeptParts)
        if (!storage_.Load({part}, kept, why)) return false;
    // A stored part is taken over only when it has the type the constructor gave it; otherwise the
    // empty object stays, and the handlers can go on indexing it.
    for (auto& [k, v] : kept.items())
        if (state_.contains(k) && state_[k].type() == v.type()) state_[k] = std::move(v);
    // The flag names the newest build of this run.
    state_["newestBuild"] = options_.newestBuild;
    return true;
}

// Gives a reference to the node at a path, making the objects on the way, and records what its row
// held before. Every change to a kept part goes through here or through erase; a direct write to
// state_ would be neither stored nor undone.
engine::Json& CloudService::touch(const Path& path) {
    // What changes is the row the path lies in.
    Path row;
    // The row is the shortest beginning of the path that RowLevel accepts, or the whole path when
    // it accepts none.
    for (const auto& k : path) {
        row.push_back(k);
        if (Storage::RowLevel(row)) break;
    }
    // The old value is copied before the loop below creates nodes. Only the first touch of a row
    // in a request records it, so after several changes undo still returns to the state before the
    // request.
    if (!touched_.count(row)) touched_.emplace(row, NodeAt(state_, row));
    engine::Json* at = &state_;
    for (const auto& k : path) {
        // A value in the way that is no object is replaced by one, and what it held is gone from
        // the tree.
        if (!at->is_object()) *at = engine::Json::object();
        at = &(*at)[k];
    }
    return *at;
}

void CloudService::erase(const Path& path) {
    // Erasing what is not there, or is null, changes nothing and marks no row for storing.
    if (path.empty() || NodeAt(state_, path).is_null()) return;
    // Called only to record the old row; the reference is not needed. The parent is then reached
    // by stopping one key short of the end.
    touch(path);
    engine::Json* parent = &state_;
    for (size_t i = 0; i + 1 < path.size(); ++i) parent = &(*parent)[path[i]];
    parent->erase(path.back());
}

// Stages each touched row with its old and new value; an erased row's new value reads as null.
// Rows that database staged itself go into the same Commit, so a request is stored as a whole or
// not at all.
bool CloudService::commit(std::string& why) {
    for (const auto& [path, before] : touched_) storage_.Stage(path, before, NodeAt(state_, path));
    const bool ok = storage_.Commit(why);
    if (ok) touched_.clear();
    else undo();
    return ok;
}

void CloudService::undo() {
    // Nothing was stored: the memory goes back to what the database holds.
    for (auto& [path, before] : touched_) {
        engine::Json* at = &state_;
        // A null old value means the row was not there before the request, so it is removed rather
        // than set to null. Other rows get their old value moved back, as touched_ is emptied
        // right after.
        for (size_t i = 0; i + 1 < path.size(); ++i) at = &(*at)[path[i]];
        if (before.is_null()) at->erase(path.back());
        else (*at)[path.back()] = std::move(before);
    }
    touched_.clear();
    // Drops the rows database staged, which have no copy in state_ to put back.
    storage_.Discard();
}

std::vector<std::string> CloudService::claimedIds(const std::string& uid) const {
    // Asks the database and not state_, so callerOf makes a storage lookup for each anonymous
    // caller.
    return storage_.KeysHolding(Storage::IndexedParent(), engine::Json(uid));
}

// Decides from the method, target and headers alone whether a request is refused; nullopt lets it
// go on. It locks mutex_ itself, and a std::mutex cannot be locked twice by one thread, so it must
// not be called with the lock held.
std::optional<CloudResponse> CloudService::Admit(const std::string& verb, const std::string& target,
                                                 const std::map<std::string, std::string>& headers) {
    const Target t = targetOf(target, verb, headers);
    if (t.segments.empty()) return std::nullopt;
    const std::string& top = t.segments[0];
    std::lock_guard<std::mutex> lock(mutex_);
    if (top == "db" && writes(t.method)) {
        // Every node the rules guard needs a signed-in writer.
        const Caller c = callerOf(Param(ParseForm(t.rawQuery), "auth"));
        // Expiry is tested first, because an expired caller is not signed in either and would get
        // the wrong message.
        if (c.expired) return Error(401, "Auth token is expired");
        if (!c.signedIn) return Error(401, "Permission denied");
    }
    if (top == "parse") {
        auto given = [&](const char* name) {
            auto h = headers.find(name);
            return h == headers.end() ? std::string() : h->second;
        };
        // Only the exact path parse/login goes without the REST key; it still needs the
        // application id.
        const bool login = t.segments.size() == 2 && t.segments[1] == "login";
        // An application id or key that is not configured refuses the request. Without the empty
        // tests an absent header, which also reads as empty, would match it.
        if (options_.parseApplicationId.empty() || given("x-parse-application-id") != options_.parseApplicationId ||
            (!login && (options_.parseRestApiKey.empty() || given("x-parse-rest-api-key") != options_.parseRestApiKey)))
            return JsonAnswer(403, engine::Json{{"error", "unauthorized"}});
    }
    return std::nullopt;
}

// Locks twice: briefly inside Admit, then from the logging of the entry until the commit is done.
// Handlers run under the second lock and must neither take mutex_ nor call Admit.
CloudResponse CloudService::Handle(const CloudRequest& r) {
    const Target t = targetOf(r.target, r.method, r.headers);
    if (t.segments.empty()) return Error(404, "nothing here");
    const std::string& top = t.segments[0];
    // Everything that takes time is done outside the lock: the body is read
    // (once refused, not at all) and the request's log entry is made.
    std::optional<engine::Json> entry;
    // Calls to the test side leave no entry, so a script that reads the log does not add to it.
    if (top != "_admin") {
        auto o = r.headers.find("x-http-method-override");
        entry = engine::Json{{"method", r.method},
                             {"path", engine::ValidUtf8(t.path)},
                             {"query", engine::ValidUtf8(blankForm(t.rawQuery))},
                             {"override", o == r.headers.end() ? "" : o->second},
                             {"bearer", bearerSent(r)},
                             {"contentType", header(r, "content-type")},
                             {"body", ""}};
    }
    std::optional<CloudResponse> refused = Admit(r.method, r.target, r.headers);
    std::optional<engine::Json> body;
    std::string why;
    // body stays empty when the request was refused, sent nothing or sent something that is not
    // JSON. Handlers tell the last two apart through r.body.
    if (!refused && !r.body.empty()) body = engine::ParseJson(r.body, &why);
    // A refused body is never read, so it is not logged either (nor its secrets).
    if (entry && !r.body.empty() && !refused) {
        std::string logged;
        if (body && holdsSecret(*body)) {
            // The blanking is done on a copy, as the original goes on to the handler.
            engine::Json blanked = *body;
            blankJson(blanked);
            logged = engine::DumpJson(blanked);
        } else if (body) {
            logged = engine::ValidUtf8(r.body);
        } else {
            // A body that is not JSON but holds a "=" is taken for a form, the shape in which
            // refresh tokens and leaderboard scores may arrive.
            logged = r.body.find('=') != std::string::npos ? blankForm(r.body) : engine::ValidUtf8(r.body);
        }
        // The cut counts bytes and can fall inside a character, hence the second ValidUtf8.
        if (logged.size() > kLoggedBody) logged = engine::ValidUtf8(logged.substr(0, kLoggedBody)) + "...";
        (*entry)["body"] = std::move(logged);
    }

    std::lock_guard<std::mutex> lock(mutex_);
    if (entry) {
        // Refused requests are logged as well. The oldest entry goes once there are more than
        // kRequestLog.
        requests_.push_back(std::move(*entry));
        while (requests_.size() > kRequestLog) requests_.pop_front();
    }
    if (refused) return *refused;
    // Handlers read the body through these members. rawBody_ points into the caller's request, so
    // both are cleared on either way out and mean nothing outside the lock.
    body_ = std::move(body);
    rawBody_ = &r.body;
    CloudResponse out;
    try {
        out = route(r, t.segments, t.rawQuery, t.method);
    } catch (...) {
        // A request that broke off keeps nothing it began.
        undo();
        body_.reset();
        rawBody_ = nullptr;
        throw;
    }
    body_.reset();
    rawBody_ = nullptr;
    // Staged covers database writes, which leave touched_ empty. A request that only read skips
    // the commit. The prepared answer goes out only when the storing worked; otherwise commit has
    // already run undo and the client gets 503.
    if (!touched_.empty() || storage_.Staged()) {
        std::string failure;
        if (!commit(failure)) {
            std::fprintf(stderr, "farm-cloud: a write could not be stored (%s)\n", failure.c_str());
            return Error(503, "the write could not be stored");
        }
    }
    return out;
}

// Gets the path decoded and split, with the method after any override. Each branch drops the first
// segment and checks the number of segments and the method as far as its handler does not.
CloudResponse CloudService::route(const CloudRequest& r, const Path& segments, const std::string& rawQuery,
                                  const std::string& method) {
    const auto params = ParseForm(rawQuery);
    const std::string& top = segments[0];
    const Path rest(segments.begin() + 1, segments.end());

    if (top == "auth") {
        if (rest.size() != 2 || rest[0] != "v1") return Error(404, "no such sign-in operation");
        if (method != "POST") return Error(405, "sign-in operations take POST");
        return auth(rest[1], r);
    }
    // Two ways into one database: /db applies the rules, while /_admin/db skips them and is there
    // only with the admin option on.
    if (top == "db" || (top == "_admin" && !rest.empty() && rest[0] == "db")) {
        const bool rules = top == "db";
        if (!rules && !options_.admin) return Error(404, "the test side is off");
        // On the test side the "db" segment is skipped too: _admin/db/Save/u.json and
        // db/Save/u.json both reach Save/u.
        Path dbPath(rules ? rest.begin() : rest.begin() + 1, rest.end());
        // The size test comes first, since size() - 5 would wrap around for a shorter name.
        if (dbPath.empty() || dbPath.back().size() < 5 ||
            dbPath.back().compare(dbPath.back().size() - 5, 5, ".json") != 0)
            return Error(404, "a database path ends in .json");
        dbPath.back().resize(dbPath.back().size() - 5);
        // A bare ".json" leaves an empty last key and means the node above it; "/db/.json" is the
        // root, an empty path.
        if (dbPath.back().empty()) dbPath.pop_back();
        for (const auto& k : dbPath)
            if (!ValidKey(k)) return Error(400, "Invalid path: '" + engine::ValidUtf8(k) + "' is not a valid key");
        return database(dbPath, params, method, rules);
    }
    if (top == "functions") {
        if (rest.size() != 1) return Error(404, "no such function");
        return functions(rest[0], params, method, r);
    }
    if (top == "parse") return parse(rest, params, method, r);
    if (top == "leaderboard") {
        if (rest.size() != 1) return Error(404, "no such leaderboard operation");
        if (method != "POST") return Error(405, "the leaderboard takes form posts");
        return leaderboard(rest[0], r);
    }
    if (top == "_admin") {
        if (!options_.admin) return Error(404, "the test side is off");
        return admin(rest, params, method, r);
    }
    return Error(404, "nothing here");
}

// ---------------- sign-in ----------------

engine::Json CloudService::issueTokens(const std::string& uid) {
    // Each new pair of tokens also sweeps out the id tokens that expired more than 30 days ago, so
    // the list is trimmed without a timer.
    const int64_t now = clock_.NowMs();
    // An expired token keeps saying so for a month (its holder then refreshes
    // it), and is forgotten after that.
    std::vector<std::string> forgotten;
    // The digests are gathered first and erased afterwards, because erase changes the object this
    // loop walks.
    for (const auto& [digest, t] : state_["idTokens"].items())
        if (t["expires"].get<int64_t>() + kForgetExpiredMs < now) forgotten.push_back(digest);
    for (const auto& digest : forgotten) erase({"idTokens", digest});
    const std::string idToken = RandomToken(32);
    const std::string refresh = RandomToken(32);
    // Only digests are kept: the data file holds no token that works.
    touch({"idTokens", Sha256Hex(idToken)}) = engine::Json{{"uid", uid}, {"expires", now + kTokenLifetimeMs}};
    touch({"refresh", Sha256Hex(refresh)}) = uid;
    return engine::Json{{"localId", uid}, {"idToken", idToken}, {"refreshToken", refresh}, {"expiresIn", "3600"}};
}

// Turns a network's access token into the user's id there, or gives nullopt with the error code in
// why. The test form is tried first, then the configured identity server; with neither, the token
// is refused.
std::optional<std::string> CloudService::identityOf(const std::string& accessToken, std::string& why) {
    if (options_.testIdentities && startsWith(accessToken, "test:")) {
        // "test:" is five characters, so "test:42" stands for the user 42.
        std::string id = accessToken.substr(5);
        if (id.empty() || !ValidKey(id)) {
            why = "INVALID_IDP_RESPONSE";
            return std::nullopt;
        }
        return id;
    }
    if (options_.idpUrl.empty()) {
        why = "INVALID_IDP_RESPONSE";
        return std::nullopt;
    }
    // The address splits into the server and the path below it.
    std::string url = options_.idpUrl;
    size_t scheme = url.find("://");
    size_t slash = url.find('/', scheme == std::string::npos ? 0 : scheme + 3);
    std::string host = slash == std::string::npos ? url : url.substr(0, slash);
    std::string base = slash == std::string::npos ? "" : url.substr(slash);
    while (!base.empty() && base.back() == '/') base.pop_back();
    httplib::Client client(host);
    // Handle holds mutex_ during this call, so the five seconds allowed for connecting and for
    // reading matter to other requests as well.
    client.set_connection_timeout(5);
    client.set_read_timeout(5);
    auto res = client.Get(base + "/debug_token?input_token=" + httplib::detail::encode_query_param(accessToken));
    if (!res || res->status != 200) {
        why = "INVALID_IDP_RESPONSE";
        return std::nullopt;
    }
    auto j = engine::ParseJson(res->body);
    // data points into j, which therefore has to live as long as data and user are used.
    const engine::Json* data = j && j->is_object() && j->contains("data") ? &(*j)["data"] : nullptr;
    if (!data || !data->is_object() || data->value("is_valid", false) != true || !data->contains("user_id")) {
        why = "INVALID_IDP_RESPONSE";
        return std::nullopt;
    }
    const engine::Json& user = (*data)["user_id"];
    // The id may come as text or as a whole number, which is written out in digits. Any other type
    // becomes "" and is refused below.
    std::string id = user.is_string() ? user.get<std::string>() : user.is_number_integer() ? user.dump() : "";
    if (id.empty() || !ValidKey(id)) {
        why = "INVALID_IDP_RESPONSE";
        return std::nullopt;
    }
    return id;
}

// Three outcomes: a default Caller for an absent or unknown token, one with only expired set, or a
// signed-in one. The caller has to look at expired itself to give the right message.
CloudService::Caller CloudService::callerOf(const std::string& idToken) const {
    Caller c;
    if (idToken.empty()) return c;
    const auto& ids = state_["idTokens"];
    auto it = ids.find(Sha256Hex(idToken));
    if (it == ids.end()) return c;
    // A token whose time is exactly now has already expired.
    if ((*it)["expires"].get<int64_t>() <= clock_.NowMs()) {
        c.expired = true;
        return c;
    }
    c.uid = (*it)["uid"].get<std::string>();
    auto user = state_["users"].find(c.uid);
    // A token whose user is gone counts as unknown. A fresh Caller is returned because c already
    // carries the uid.
    if (user == state_["users"].end()) return Caller{};
    c.signedIn = true;
    c.anonymous = (*user)["provider"] == "anonymous";
    // A Facebook user's id was proven at sign-in and is kept with the user; an anonymous user's
    // private ids are those claimed in the database.
    if ((*user)["provider"] == "facebook.com") c.facebookId = (*user)["socialId"].get<std::string>();
    if (c.anonymous) c.privateIds = claimedIds(c.uid);
    return c;
}

// The same check as for the "auth" parameter, for functions and the leaderboard, which take the
// token from the Authorization header.
CloudService::Caller CloudService::bearer(const CloudRequest& r) const {
    auto h = r.headers.find("authorization");
    if (h == r.headers.end() || !startsWith(h->second, "Bearer ")) return Caller{};
    return callerOf(h->second.substr(7));
}

// The ids under which a caller is known in one network. An unknown network gives none, so the
// checks built on this refuse.
std::vector<std::string> CloudService::socialIds(const Caller& c, const std::string& network) const {
    if (network == "Facebook") return c.facebookId.empty() ? std::vector<std::string>{} : std::vector{c.facebookId};
    if (network == "Private") return c.privateIds;
    return {};
}

// A key belongs to a caller when it is the uid itself or a network key with one of the caller's
// ids. For "Private_ab12" the part after the underscore, "ab12", is looked up in privateIds.
bool CloudService::owns(const Caller& c, const std::string& key) const {
    if (!c.signedIn) return false;
    if (key == c.uid) return true;
    const std::string net = keyNetwork(key);
    if (net.empty()) return false;
    const auto ids = socialIds(c, net);
    return std::find(ids.begin(), ids.end(), key.substr(net.size() + 1)) != ids.end();
}

CloudResponse CloudService::auth(const std::string& op, const CloudRequest& r) {
    // Sign-in errors carry the code inside the body too, as {"error": {"code": 400, "message":
    // ...}}.
    auto fail = [](const std::string& message) {
        return JsonAnswer(400, engine::Json{{"error", {{"code", 400}, {"message", message}}}});
    };
    if (op == "token") {
        auto form = ParseForm(r.body);
        std::string refresh = Param(form, "refresh_token");
        // A refresh may be sent as a form or as JSON. body_ is empty for a form; when both
        // readings give a token, the JSON one wins.
        if (const auto& j = body_; j && j->is_object() && j->contains("refresh_token") && (*j)["refresh_token"].is_string())
            refresh = (*j)["refresh_token"].get<std::string>();
        auto it = state_["refresh"].find(Sha256Hex(refresh));
        if (refresh.empty() || it == state_["refresh"].end()) return fail("INVALID_REFRESH_TOKEN");
        // The uid is copied out because issueTokens changes state_, into which the iterator
        // points.
        const std::string uid = it->get<std::string>();
        engine::Json t = issueTokens(uid);
        // The refresh token stays the one the client holds.
        erase({"refresh", Sha256Hex(t["refreshToken"].get<std::string>())});
        t["refreshToken"] = refresh;
        return JsonAnswer(200, t);
    }
    // No body at all counts as {}, so a sign-up can be posted empty. A body that did not parse
    // stays nullopt and is answered with INVALID_JSON.
    const std::optional<engine::Json> body = r.body.empty() ? std::optional(engine::Json::object()) : body_;
    if (!body || !body->is_object()) return fail("INVALID_JSON");
    if (op == "accounts:signUp") {
        // Sign-up makes anonymous users only.
        if (body->contains("email") || body->contains("password")) return fail("OPERATION_NOT_ALLOWED");
        // Test identities come with readable users, so a script can name them.
        std::string uid = options_.testIdentities ? "anon-" + std::to_string(state_["users"].size() + 1) : RandomToken(28);
        while (state_["users"].contains(uid)) uid += "x";
        // The loop above added an "x" for as long as the name was taken, so this never replaces
        // another user's record. With two users kept, the next test user starts out as "anon-3".
        touch({"users", uid}) = engine::Json{{"provider", "anonymous"}, {"socialId", ""}, {"displayName", ""}};
        return JsonAnswer(200, issueTokens(uid));
    }
    if (op == "accounts:signInWithIdp") {
        // The provider and its token come as form text inside the JSON body, so they are parsed a
        // second time.
        auto form = ParseForm(body->value("postBody", std::string()));
        if (Param(form, "providerId") != "facebook.com") return fail("INVALID_PROVIDER_ID");
        std::string why;
        auto id = identityOf(Param(form, "access_token"), why);
        if (!id) return fail(why);
        const std::string identity = "facebook.com:" + *id;
        std::string uid;
        // The identity row ties a Facebook id to one uid, so each later sign-in reaches the same
        // user. The first one writes both rows, and the commit stores them together.
        if (auto it = state_["identities"].find(identity); it != state_["identities"].end()) {
            uid = it->get<std::string>();
        } else {
            uid = options_.testIdentities ? "fb-" + *id : RandomToken(28);
            while (state_["users"].contains(uid)) uid += "x";
            touch({"identities", identity}) = uid;
            touch({"users", uid}) = engine::Json{{"provider", "facebook.com"}, {"socialId", *id}, {"displayName", ""}};
        }
        engine::Json t = issueTokens(uid);
        t["federatedId"] = *id;
        t["displayName"] = state_["users"][uid]["displayName"];
        return JsonAnswer(200, t);
    }
    if (op == "accounts:update") {
        Caller c = callerOf(body->value("idToken", std::string()));
        if (c.expired) return fail("TOKEN_EXPIRED");
        if (!c.signedIn) return fail("INVALID_ID_TOKEN");
        // An absent displayName leaves the name alone; one that is no string clears it.
        if (body->contains("displayName")) {
            const auto& name = (*body)["displayName"];
            touch({"users", c.uid})["displayName"] = name.is_string() ? engine::ValidUtf8(name.get<std::string>()) : "";
        }
        // An update answers with a new pair of tokens and leaves the earlier ones in place.
        engine::Json t = issueTokens(c.uid);
        t["displayName"] = state_["users"][c.uid]["displayName"];
        return JsonAnswer(200, t);
    }
    return JsonAnswer(404, engine::Json{{"error", {{"code", 404}, {"message", "NOT_FOUND"}}}});
}

// ---------------- the database ----------------

CloudResponse CloudService::database(const Path& path, const std::multimap<std::string, std::string>& params,
                                     const std::string& method, bool rules) {
    // Reads the query, loads the rows the request needs into a small tree, applies the change to a
    // copy, lets the rules compare the two and stages the difference. Nothing is stored here;
    // Handle commits afterwards. With rules false the same path serves the test side.
    Query q;
    std::string why;
    if (params.count("orderBy")) {
        auto j = engine::ParseJson(Param(params, "orderBy"), &why);
        // The value is JSON, so the name comes with its quotes: orderBy="sender".
        if (!j || !j->is_string()) return Error(400, "orderBy must be a JSON string");
        q.orderBy = j->get<std::string>();
    }
    if (params.count("equalTo")) {
        auto j = engine::ParseJson(Param(params, "equalTo"), &why);
        if (!j) return Error(400, "equalTo must be a JSON value");
        q.equalTo = *j;
    }
    for (const char* limit : {"limitToFirst", "limitToLast"}) {
        if (!params.count(limit)) continue;
        const std::string text = Param(params, limit);
        char* end = nullptr;
        long long n = std::strtoll(text.c_str(), &end, 10);
        // strtoll stops at the first character it cannot use, so anything left at end, as in
        // "10x", is refused, and so are empty text and negative numbers.
        if (text.empty() || *end || n < 0) return Error(400, std::string(limit) + " must be a whole number");
        (std::string(limit) == "limitToFirst" ? q.limitToFirst : q.limitToLast) = n;
    }
    if ((q.equalTo || q.limitToFirst || q.limitToLast) && !q.orderBy)
        return Error(400, "orderBy must be given with equalTo or a limit");

    Caller caller = callerOf(Param(params, "auth"));
    // Admit checks only writes, so an expired token on a read is caught here.
    if (rules && caller.expired) return Error(401, "Auth token is expired");
    // Only the rows a request reaches are read: the tree below is a part of the database's.
    engine::Json tree = engine::Json::object();
    // Stored paths and the tree have "db" as their root: Save/u becomes db/Save/u. The rules work
    // on paths without it.
    auto full = [](const Path& at) {
        Path p{"db"};
        p.insert(p.end(), at.begin(), at.end());
        return p;
    };
    auto load = [&](const Path& at) { return storage_.Load(full(at), tree, why); };

    if (method == "GET") {
        // Permission depends on the path and the query alone, so a refused read does not reach the
        // storage.
        if (rules && !canRead(caller, path, q)) return Error(401, "Permission denied");
        if (!load(path)) return Error(503, "the database could not be read");
        const engine::Json& node = NodeAt(tree, full(path));
        return JsonAnswer(200, q.any() ? RunQuery(node, q) : node);
    }

    const int64_t now = clock_.NowMs();
    // One instant for the whole write: the times it fills and the rules that check them.
    writeTime_ = now;
    // An update's member names are paths; everything else must be keys.
    bool filled = false;
    // Moves the body out of body_, so it can be called once per request. body_ is also empty when
    // nothing was sent, and that gives the same message as broken JSON.
    auto read = [&](engine::Json& into, bool update) -> bool {
        std::optional<engine::Json>& j = body_;
        if (!j) {
            why = "Invalid data; couldn't parse JSON object, array, or value";
            return false;
        }
        if (!ResolveServerValues(*j, now, why, &filled)) return false;
        // Member names of an update may hold "/", so only their values are checked here; the names
        // are split and checked in the PATCH branch.
        if (update && j->is_object()) {
            for (auto& [k, v] : j->items())
                if (!ValidKeys(v, why)) return false;
        } else if (!ValidKeys(*j, why)) {
            return false;
        }
        into = std::move(*j);
        return true;
    };
    // Each entry is a full path with its new value; a null value removes the node, as DELETE does.
    std::vector<std::pair<Path, engine::Json>> writes;
    // The answer is what was sent (server values filled in), read before the value is kept.
    CloudResponse answer;
    bool asSent = false;  // the value kept is the text sent, nothing filled in nor left out
    if (method == "PUT" || method == "POST") {
        engine::Json value;
        if (!read(value, false)) return Error(400, why);
        Path at = path;
        if (method == "POST") {
            // A POST adds a child under a key made from the write's instant, and answers with that
            // key instead of the value.
            at.push_back(pushKeys_.Next(now));
            answer = JsonAnswer(200, engine::Json{{"name", at.back()}});
        } else if (!filled) {
            answer = CloudResponse{200, *rawBody_};  // nothing filled in: the value as it was sent
        } else {
            answer = JsonAnswer(200, value);
        }
        // Normalize comes first in the chain so that it runs in every case; it changes the value,
        // and its result says whether it did. The answer above was made before, and so shows what
        // was sent.
        asSent = !Normalize(value) && !filled && !value.is_null();
        writes.emplace_back(at, std::move(value));
    } else if (method == "PATCH") {
        engine::Json value;
        if (!read(value, true)) return Error(400, why);
        if (!value.is_object()) return Error(400, "an update is a JSON object");
        answer = JsonAnswer(200, value);
        for (auto& [member, v] : value.items()) {
            // A member "a/b" sent to Save/u writes Save/u/a/b, and the rest of u is left alone.
            Path at = path;
            std::string part;
            std::istringstream in(member);
            while (std::getline(in, part, '/')) {
                if (!ValidKey(part)) return Error(400, "Invalid path in an update: '" + engine::ValidUtf8(member) + "'");
                at.push_back(part);
            }
            // An empty member name gives no part, and the write would hit the updated node itself.
            if (at.size() == path.size()) return Error(400, "an update member names no child");
            for (const auto& [other, ignored] : writes) {
                // Two paths overlap when the shorter one begins the longer: "a" and "a/b" clash,
                // "a/b" and "a/c" do not. With overlapping paths the result would depend on the
                // order in which they are applied.
                size_t n = std::min(other.size(), at.size());
                if (std::equal(other.begin(), other.begin() + static_cast<long>(n), at.begin()))
                    return Error(400, "the paths of an update overlap");
            }
            Normalize(v);
            writes.emplace_back(at, std::move(v));
        }
    } else if (method == "DELETE") {
        answer = JsonAnswer(200, engine::Json());
        writes.emplace_back(path, engine::Json());
    } else {
        return Error(405, "the database takes GET, PUT, POST, PATCH and DELETE");
    }

    // A whole user record or save put in its place: its rule asks only who writes,
    // so the row it replaces is not read (a save is the largest row there is).
    if (method == "PUT" && writes.size() == 1 && !path.empty() && (path[0] == "Save" || path[0] == "UserInfo") &&
        Storage::RowLevel(full(path))) {
        // When RowsAbove sets this, the shortcut is left and the general way below does the write.
        bool above = false;
        if (!storage_.RowsAbove(full(path), above, why)) return Error(503, "the database could not be read");
        if (!above) {
            if (rules) {
                // The old value and the tree are passed as null, which works only because
                // checkNode asks nothing but ownership for Save and UserInfo. A rule for these two
                // that reads either one would have to give up this shortcut.
                const Verdict v = checkNode(caller, path, engine::Json(), writes[0].second, engine::Json());
                if (v.status != 200) return JsonAnswer(v.status, engine::Json{{"error", v.error}});
            }
            // A save is kept as it was sent rather than written out again.
            if (asSent) storage_.StageRowText(full(path), *rawBody_);
            else storage_.StageRow(full(path), writes[0].second);
            return answer;
        }
    }
    for (const auto& [at, v] : writes) {
        if (!load(at)) return Error(503, "the database could not be read");
        // A gift's rules read the receiver's other gifts.
        if (at.size() >= 2 && at[0] == "Gift" && !load({at[0], at[1]})) return Error(503, "the database could not be read");
    }
    // before takes the loaded part over, and tree is not used after this. The rules need the old
    // and the new state side by side, so after is a full copy.
    const engine::Json before = tree.contains("db") ? std::move(tree["db"]) : engine::Json::object();
    engine::Json after = before;
    std::vector<Path> written;
    // All parts of an update are applied before any rule runs, so it is accepted or refused as a
    // whole.
    for (auto& [at, v] : writes) {
        SetAt(after, at, std::move(v));
        written.push_back(at);
    }
    if (rules) {
        Verdict v = checkWrite(caller, before, after, written);
        if (v.status != 200) {
            engine::Json e{{"error", v.error}};
            // Details such as the gift rule's retryAfter are put beside the error message.
            if (v.extra.is_object())
                for (auto& [k, x] : v.extra.items()) e[k] = x;
            return JsonAnswer(v.status, e);
        }
    }
    // Handing over both states lets the storage work out which rows differ.
    storage_.Stage({"db"}, before, after);
    return answer;
}

// ---------------- the rules ----------------

bool CloudService::canRead(const Caller& c, const Path& path, const Query& q) const {
    // Any read needs a signed-in caller, and the root cannot be read by anyone under the rules.
    if (!c.signedIn || path.empty()) return false;
    const std::string& top = path[0];
    if (top == "UserInfo" || top == "Score" || top == "Facebook" || top == "Private" || top == "BossData") return true;
    // A path of Save alone is refused, so saves can be read only one owner at a time.
    if (top == "Save") return path.size() >= 2 && owns(c, path[1]);
    if (top == "Gift") {
        if (path.size() < 2) return false;
        if (owns(c, path[1])) return true;
        // A sender looks for its own gifts to a receiver.
        if (path.size() != 2 || q.orderBy != "sender" || !q.equalTo || !q.equalTo->is_string()) return false;
        // The ids compared are those of the receiver's network: for Gift/Facebook_42 the caller's
        // Facebook id, for a plain uid the caller's uid.
        const std::string net = keyNetwork(path[1]);
        const auto ids = net.empty() ? std::vector<std::string>{c.uid} : socialIds(c, net);
        return std::find(ids.begin(), ids.end(), q.equalTo->get<std::string>()) != ids.end();
    }
    return false;
}

// Reduces the written paths to the nodes the rules speak about, each listed once, and asks
// checkNode about those that changed. The first refusal decides the whole write.
CloudService::Verdict CloudService::checkWrite(const Caller& c, const engine::Json& before, const engine::Json& after,
                                               const std::vector<Path>& written) {
    std::vector<Path> nodes;
    bool unknown = false;
    // Every node on the rules' level that a write reaches: the one it lies in,
    // or all below it when it lies above that level.
    std::function<void(const Path&)> reach = [&](const Path& at) {
        // The root has no name to look up; its -1 fails both tests below, and the walk goes on to
        // its children. A depth of 0 marks a top name without rules, where any change refuses the
        // whole write.
        const int depth = at.empty() ? -1 : RuleDepth(at[0]);
        if (depth == 0) {
            if (NodeAt(before, at) != NodeAt(after, at)) unknown = true;
            return;
        }
        // A write at or below the rules' level is judged by the whole node around it. With a depth
        // of 2, a write to Save/u/a/b is checked as Save/u.
        if (depth > 0 && static_cast<int>(at.size()) >= depth) {
            Path node(at.begin(), at.begin() + depth);
            if (std::find(nodes.begin(), nodes.end(), node) == nodes.end()) nodes.push_back(node);
            return;
        }
        std::vector<std::string> keys;
        // Both states are walked, so a node that a write removes is checked just like one it adds.
        unionKeys(NodeAt(before, at), NodeAt(after, at), keys);
        for (const auto& k : keys) {
            Path next = at;
            next.push_back(k);
            reach(next);
        }
    };
    for (const auto& w : written) reach(w);
    if (unknown) return {401, "Permission denied", {}};
    for (const auto& n : nodes) {
        const engine::Json& b = NodeAt(before, n);
        const engine::Json& a = NodeAt(after, n);
        // An unchanged node needs no permission. A write from above the rules' level can thus
        // leave other players' nodes as they were.
        if (b == a) continue;
        Verdict v = checkNode(c, n, b, a, before);
        if (v.status != 200) return v;
    }
    return {};
}

// n is a path cut at the rules' level: Score reads n[2], the others up to n[1]. tree is the
// database part before the write, and only the gift rules use it.
CloudService::Verdict CloudService::checkNode(const Caller& c, const Path& n, const engine::Json& before,
                                              const engine::Json& after, const engine::Json& tree) {
    const Verdict deny{401, "Permission denied", {}};
    if (!c.signedIn) return deny;
    const std::string& top = n[0];
    bool ok = false;
    if (top == "UserInfo" || top == "Save") {
        ok = owns(c, n[1]);
    } else if (top == "Score") {
        // AllTime holds a number under the caller's uid, or null to remove it. The other boards
        // are named after a network, and the key has to belong to it: Score/Facebook takes
        // Facebook_42 but not Private_42.
        if (n[1] == "AllTime") ok = n[2] == c.uid && (after.is_null() || after.is_number());
        else ok = keyNetwork(n[2]) == n[1] && owns(c, n[2]);
    } else if (top == "Facebook") {
        // The id must be the caller's own, and the value can only be the caller's uid, whatever
        // stood there before. Removing it asks that the caller's uid is the one kept.
        ok = !c.facebookId.empty() && n[1] == c.facebookId &&
             (after == c.uid || (after.is_null() && before == c.uid));
    } else if (top == "Private") {
        // Unlike the Facebook links, a private id can be claimed only while it is free or already
        // the caller's. Another user's claim can be neither replaced nor removed.
        ok = c.anonymous && (before.is_null() || before == c.uid) && (after.is_null() || after == c.uid);
    } else if (top == "Gift") {
        return checkGift(c, n, before, after, tree);
    } else if (top == "BossData") {
        // Every player writes the shared creatures, but only whole records of their shape.
        ok = bossRecord(n[1], after);
    }
    // A top name without a branch leaves ok false and is denied. Removing a BossData record is
    // denied too, since null has no creature's shape.
    return ok ? Verdict{} : deny;
}

// The nulls tell three cases apart: no old value is a new gift, no new value is one taken back,
// and two values are the receiver's answer. Each case has its own idea of who may write.
CloudService::Verdict CloudService::checkGift(const Caller& c, const Path& n, const engine::Json& before,
                                              const engine::Json& after, const engine::Json& tree) {
    const Verdict deny{401, "Permission denied", {}};
    const std::string& r = n[1];
    const std::string net = keyNetwork(r);
    // Sender and receiver are named in the same kind of id. For Gift/Facebook_42 the writer is
    // known by the Facebook id and the receiver is "42"; for a plain key both are uids.
    const std::vector<std::string> writer = net.empty() ? std::vector<std::string>{c.uid} : socialIds(c, net);
    const std::string receiver = net.empty() ? r : r.substr(net.size() + 1);
    auto isWriter = [&](const engine::Json& v) {
        return v.is_string() && std::find(writer.begin(), writer.end(), v.get<std::string>()) != writer.end();
    };
    const int64_t now = writeTime_;

    if (before.is_null()) {  // a new gift
        if (!after.is_object() || !isWriter(after.value("sender", engine::Json())) ||
            after.value("receiver", engine::Json()) != receiver || after.value("accept_status", engine::Json()) != "N")
            return deny;
        const engine::Json created = after.value("createdAt", engine::Json());
        // The time has to be the write's own instant to the millisecond. database filled the
        // server values with that same moment, so a time filled in there passes.
        if (!created.is_number_integer() || created.get<int64_t>() != now) return deny;
        // An absent payload counts as an empty one. The limit is in characters, so accented text
        // gets as much room as plain text.
        const engine::Json payload = after.value("payload", engine::Json(""));
        if (!payload.is_string() || codePoints(payload.get<std::string>()) > kMaxPayload) return deny;
        // One gift of a sender to a receiver within the delay.
        std::optional<int64_t> latest;
        // This is the state before the write, so the new gift is not measured against itself.
        // database loaded all of the receiver's gifts for it.
        const engine::Json& gifts = NodeAt(tree, {"Gift", r});
        if (gifts.is_object())
            for (const auto& [key, g] : gifts.items())
                if (g.is_object() && g.value("sender", engine::Json()) == after["sender"] &&
                    g.value("createdAt", engine::Json()).is_number())
                    latest = std::max(latest.value_or(INT64_MIN), g["createdAt"].get<int64_t>());
        if (latest) {
            const double gap = static_cast<double>(now - *latest);
            if (gap < options_.giftDelaySeconds * 1000.0) {
                // Waited time is rounded down, so the client is not told to come back too early.
                // With a delay of 60 seconds and a gap of 12,500 ms, waited is 12 and the answer
                // is 48. The answer is at least 1.
                const double waited = std::floor(gap / 1000.0);
                auto retry = static_cast<int64_t>(std::ceil(options_.giftDelaySeconds - waited));
                return {429, "gift delay", engine::Json{{"retryAfter", std::max<int64_t>(1, retry)}}};
            }
        }
        return {};
    }
    if (after.is_null()) {  // a sender takes back a gift not yet answered
        return isWriter(before.value("sender", engine::Json())) && before.value("accept_status", engine::Json()) == "N"
                   ? Verdict{}
                   : deny;
    }
    // The receiver answers it: only the status changes, to accepted or ignored.
    if (!owns(c, r) || !before.is_object() || !after.is_object()) return deny;
    // Both copies lose their status and must then be equal, so an answer cannot alter the sender,
    // the time or the payload.
    engine::Json a = after, b = before;
    const engine::Json status = a.value("accept_status", engine::Json());
    // Only "Y" or "I" can be written, so an answer cannot set a gift back to "N".
    if (status != "Y" && status != "I") return deny;
    a.erase("accept_status");
    b.erase("accept_status");
    return a == b ? Verdict{} : deny;
}

// ---------------- cloud functions ----------------

CloudResponse CloudService::functions(const std::string& name, const std::multimap<std::string, std::string>& params,
                                      const std::string& method, const CloudRequest& r) {
    // The first three functions need no sign-in; the mini-game ones after them check the caller.
    const int64_t now = clock_.NowMs();
    // In seconds, while the times kept in records are milliseconds.
    if (name == "timestamp") return JsonAnswer(200, engine::Json{{"timestamp", now / 1000}});
    if (name == "getversion") {
        CloudResponse out;
        out.body = state_["newestBuild"].get<std::string>();
        out.contentType = "text/plain";
        return out;
    }
    if (name == "getevent") {
        // A reply the test side set answers byte for byte; else what the options say.
        const std::string id = Param(params, "id");
        CloudResponse out;
        out.contentType = "text/plain";
        if (const engine::Json& reply = NodeAt(state_["eventReplies"], {id}); reply.is_string()) {
            out.body = reply.get<std::string>();
            return out;
        }
        // An event the options do not list answers "false".
        auto it = options_.events.find(id);
        out.body = it != options_.events.end() && it->second ? "true" : "false";
        return out;
    }
    static const std::set<std::string> games = {"minigameread", "minigamecreate", "minigameupdate", "getminigameore",
                                                "updateexitedtimeore"};
    if (!games.count(name)) return Error(404, "no such function");

    // A body that did not parse is treated as {}, and the checks of each function then refuse what
    // is lacking.
    const engine::Json body = r.body.empty() ? engine::Json::object() : body_.value_or(engine::Json::object());
    std::string uid = Param(params, "uid");
    // For minigamecreate a uid in the body wins over the one in the query.
    if (name == "minigamecreate" && body.is_object() && body.contains("uid") && body["uid"].is_string())
        uid = body["uid"].get<std::string>();
    // The test side's forced answer for this player and function.
    if (const engine::Json& forced = NodeAt(state_["forced"], {uid, name}); forced.is_number_integer())
        return Error(forced.get<int>(), "forced by the test side");
    // The forced answer above comes before this, so a test can get it without a valid token.
    Caller c = bearer(r);
    if (c.expired) return Error(401, "Auth token is expired");
    if (!c.signedIn) return Error(401, "Permission denied");
    if (uid.empty()) return Error(400, "the uid is empty");
    // The uid parameter is a network id here, Facebook or private, and not the uid of the sign-in.
    // The caller must hold it in one of the two networks.
    auto ids = socialIds(c, "Facebook");
    for (const auto& p : socialIds(c, "Private")) ids.push_back(p);
    if (std::find(ids.begin(), ids.end(), uid) == ids.end()) return Error(403, "Permission denied");
    const std::string& key = uid;
    // A reference into state_, so it shows the changes that touch and erase make further down.
    const engine::Json& records = state_["minigames"];
    if (name == "minigameread") {
        // A player without such a record gets JSON null with status 200.
        const engine::Json& rec = NodeAt(records, {key, Param(params, "type")});
        return JsonAnswer(200, rec);
    }
    if (name == "minigamecreate") {
        if (method != "POST") return Error(405, "minigamecreate takes POST");
        const std::string type = body.is_object() ? body.value("type", std::string()) : "";
        if (type.empty()) return Error(400, "the type is empty");
        // One running record per player and type: a new one replaces it.
        engine::Json& made = touch({"minigames", key, type});
        made = engine::Json{{"uid", uid}, {"type", type}, {"createdAt", now}};
        return JsonAnswer(200, made);
    }
    if (name == "minigameupdate") {
        const std::string type = Param(params, "type");
        const std::string status = body.is_object() ? body.value("status", std::string()) : "";
        // Both statuses end the running record; which one it was is only echoed back.
        if (status != "Y" && status != "I") return Error(400, "the status is Y or I");
        erase({"minigames", key, type});
        // When the player's last record is gone, the empty object that held it goes too.
        if (NodeAt(records, {key}).empty()) erase({"minigames", key});
        return JsonAnswer(200, engine::Json{{"status", status}});
    }
    if (name == "getminigameore") {
        // A first visit starts the rare-ore clock now.
        if (!NodeAt(state_["ore"], {key}).is_object()) touch({"ore", key}) = engine::Json{{"uid", uid}, {"exitedTime", now}};
        // Later visits find the record and leave its time alone; only updateexitedtimeore sets it
        // anew.
        return JsonAnswer(200, state_["ore"][key]);
    }
    // updateexitedtimeore: the server keeps the time itself.
    touch({"ore", key}) = engine::Json{{"uid", uid}, {"exitedTime", now}};
    return JsonAnswer(200, state_["ore"][key]);
}

// ---------------- the older leaderboard ----------------

CloudResponse CloudService::leaderboard(const std::string& op, const CloudRequest& r) {
    auto form = ParseForm(r.body);
    auto& board = state_["leaderboard"];
    if (op == "getscore") {
        // An absent limit reads as 0, and 0 or less means no limit.
        long long limit = std::strtoll(Param(form, "limit").c_str(), nullptr, 10);
        std::vector<std::string> ids;
        // The form repeats "fbid[]" once for each wanted player; with none given, everyone is
        // listed.
        for (auto [it, end] = form.equal_range("fbid[]"); it != end; ++it) ids.push_back(it->second);
        struct Row {
            std::string id;
            engine::Json entry;
        };
        std::vector<Row> rows;
        for (const auto& [id, entry] : board.items())
            if (ids.empty() || std::find(ids.begin(), ids.end(), id) != ids.end()) rows.push_back({id, entry});
        // Highest score first; a stable sort keeps players with equal scores in the order they had
        // in the board.
        std::stable_sort(rows.begin(), rows.end(),
                         [](const Row& a, const Row& b) { return a.entry["score"].get<long long>() > b.entry["score"].get<long long>(); });
        if (limit > 0 && rows.size() > static_cast<size_t>(limit)) rows.resize(static_cast<size_t>(limit));
        engine::Json data = engine::Json::array();
        for (const auto& row : rows)
            data.push_back(engine::Json{{"fbid", row.id}, {"name", row.entry["name"]}, {"score", row.entry["score"]}});
        return JsonAnswer(200, engine::Json{{"data", data}});
    }
    if (op == "submitscore") {
        Caller c = bearer(r);
        if (c.expired) return Error(401, "Auth token is expired");
        const std::string fbid = Param(form, "fbid");
        // A score may be filed under any id the caller holds in either network.
        auto ids = socialIds(c, "Facebook");
        for (const auto& p : socialIds(c, "Private")) ids.push_back(p);
        if (!c.signedIn || fbid.empty() || std::find(ids.begin(), ids.end(), fbid) == ids.end())
            return Error(401, "Permission denied");
        const std::string text = Param(form, "score");
        char* end = nullptr;
        long long score = std::strtoll(text.c_str(), &end, 10);
        if (text.empty() || *end) return Error(400, "the score is a whole number");
        // The best score stays.
        long long best = board.contains(fbid) ? board[fbid]["score"].get<long long>() : score;
        // With 50 kept and 30 sent, the score stays 50, but the name is replaced by the one sent.
        // A first score is its own best.
        touch({"leaderboard", fbid}) =
            engine::Json{{"name", engine::ValidUtf8(Param(form, "name"))}, {"score", std::max(best, score)}};
        return JsonAnswer(200, engine::Json{{"ok", true}});
    }
    return Error(404, "no such leaderboard operation");
}

// ---------------- the test side ----------------

CloudResponse CloudService::admin(const Path& path, const std::multimap<std::string, std::string>& /*params*/,
                                  const std::string& method, const CloudRequest& r) {
    // No sign-in is asked for here; route lets requests through only with the admin option on.
    // Changes made by touch and erase are stored like any other, while the clock and the request
    // log live in memory only.
    const std::string what = path.empty() ? "" : path[0];
    if (what == "clock") {
        // Any other method just reads the clock. An action is looked at before "advance", so a
        // body with both does the action only.
        if (method == "POST") {
            const engine::Json body = body_.value_or(engine::Json::object());
            if (!body.is_object()) return Error(400, "the clock takes {\"action\": \"freeze\"|\"run\"} or {\"advance\": S}");
            const std::string action = body.value("action", std::string());
            if (action == "freeze") clock_.Freeze();
            else if (action == "run") clock_.Run();
            else if (body.contains("advance") && body["advance"].is_number()) {
                double s = body["advance"].get<double>();
                // The bound keeps the conversion in Clock::Advance well inside 64 bits: 1e9
                // seconds are 1e12 milliseconds.
                if (!std::isfinite(s) || std::fabs(s) > 1e9) return Error(400, "advance a finite number of seconds");
                clock_.Advance(s);
            } else {
                return Error(400, "the clock takes {\"action\": \"freeze\"|\"run\"} or {\"advance\": S}");
            }
        }
        return JsonAnswer(200, engine::Json{{"now", clock_.NowMs()}, {"frozen", clock_.Frozen()}});
    }
    if (what == "newest") {
        if (method == "PUT" || method == "POST") {
            // The body is taken as plain text, not JSON. It holds for this run, since both the
            // constructor and Load set the build from the options.
            touch({"newestBuild"}) = engine::ValidUtf8(r.body);
        }
        return JsonAnswer(200, engine::Json{{"newest", state_["newestBuild"]}});
    }
    // What "/getevent?id=ID" answers from now on: {"id": ID, "reply": TEXT}.
    if (what == "event") {
        if (method != "POST") return Error(405, "the event replies take POST");
        // No usable body becomes null, which fails the object test below and is answered with 400.
        engine::Json body = body_.value_or(engine::Json());
        if (!body.is_object() || !body.contains("id") || !body["id"].is_string() || !body.contains("reply") ||
            !body["reply"].is_string())
            return Error(400, "an event reply is {\"id\": ID, \"reply\": TEXT}");
        const std::string id = body["id"].get<std::string>();
        touch({"eventReplies", id}) = body["reply"].get<std::string>();
        return JsonAnswer(200, engine::Json{{"id", id}, {"reply", state_["eventReplies"][id]}});
    }
    if (what == "requests") {
        // A DELETE answers with the list as it is afterwards, which is empty.
        if (method == "DELETE") requests_.clear();
        engine::Json list = engine::Json::array();
        for (const auto& e : requests_) list.push_back(e);
        return JsonAnswer(200, engine::Json{{"requests", list}});
    }
    // Mini-game records as the server would hold them: a running record made
    // at given milliseconds, an exit time, or a status a function answers a player with.
    if (what == "minigame" || what == "ore" || what == "forced") {
        if (method != "POST") return Error(405, "the seeds take POST");
        engine::Json body = body_.value_or(engine::Json());
        if (!body.is_object() || !body.contains("uid") || !body["uid"].is_string() || body["uid"].get<std::string>().empty())
            return Error(400, "a seed names a uid");
        const std::string uid = body["uid"].get<std::string>();
        if (what == "minigame") {
            if (!body.contains("type") || !body["type"].is_string()) return Error(400, "a record has a type");
            const std::string type = body["type"].get<std::string>();
            // The member has to be there: a whole number sets the record, an explicit null removes
            // it, and leaving it out is an error. The exit time and the forced status below work
            // the same way.
            if (body.contains("createdAt") && body["createdAt"].is_number_integer()) {
                touch({"minigames", uid, type}) =
                    engine::Json{{"uid", uid}, {"type", type}, {"createdAt", body["createdAt"].get<int64_t>()}};
            } else if (body.contains("createdAt") && body["createdAt"].is_null()) {
                erase({"minigames", uid, type});
            } else {
                return Error(400, "createdAt is whole milliseconds, or null to remove the record");
            }
        } else if (what == "ore") {
            if (body.contains("exitedTime") && body["exitedTime"].is_number_integer())
                touch({"ore", uid}) = engine::Json{{"uid", uid}, {"exitedTime", body["exitedTime"].get<int64_t>()}};
            else if (body.contains("exitedTime") && body["exitedTime"].is_null())
                erase({"ore", uid});
            else
                return Error(400, "exitedTime is whole milliseconds, or null to remove it");
        } else {
            if (!body.contains("function") || !body["function"].is_string()) return Error(400, "name the function");
            const std::string fn = body["function"].get<std::string>();
            // Limited to 100 to 599 because functions passes the number on as the HTTP status.
            if (body.contains("status") && body["status"].is_number_integer() && body["status"].get<int>() >= 100 &&
                body["status"].get<int>() <= 599)
                touch({"forced", uid, fn}) = body["status"].get<int>();
            else if (body.contains("status") && body["status"].is_null()) {
                erase({"forced", uid, fn});
            } else
                return Error(400, "status is an HTTP status, or null to answer normally again");
        }
        // Shows everything now seeded for this player, with null where there is nothing.
        return JsonAnswer(200, engine::Json{{"minigames", NodeAt(state_["minigames"], {uid})},
                                            {"ore", NodeAt(state_["ore"], {uid})},
                                            {"forced", NodeAt(state_["forced"], {uid})}});
    }
    if (what == "parse" && path.size() == 2) {
        engine::Json list = engine::Json::array();
        const engine::Json& objects = NodeAt(state_["parse"], {"classes", path[1]});
        if (objects.is_object())
            for (const auto& [id, o] : objects.items()) {
                // The owner mark is taken out of a copy, so the stored object keeps it.
                engine::Json shown = o;
                shown.erase("_owner");
                list.push_back(shown);
            }
        return JsonAnswer(200, list);
    }
    return Error(404, "no such test-side operation");
}

}  // namespace farmcloud
