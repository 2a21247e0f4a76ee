#include "services/cloud/CloudService.h"

#include <fcntl.h>
#include <unistd.h>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <functional>
#include <random>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <httplib.h>

#include "engine/io/JsonText.h"

namespace farmcloud {

namespace {
constexpr int64_t kTokenLifetimeMs = 3600 * 1000;
constexpr int64_t kForgetExpiredMs = 30LL * 86400 * 1000;

// Members and parameters whose values are never written to the request log.
bool sensitive(std::string name) {
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    static const std::set<std::string> names = {"auth",         "password",      "access_token", "input_token",
                                                "refresh_token", "refreshtoken", "id_token",     "idtoken",
                                                "sessiontoken",  "token"};
    return names.count(name) > 0;
}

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

std::string blankBody(const std::string& body) {
    if (body.empty()) return body;
    if (auto j = engine::ParseJson(body)) {
        blankJson(*j);
        return engine::DumpJson(*j);
    }
    return body.find('=') != std::string::npos ? blankForm(body) : engine::ValidUtf8(body);
}

size_t codePoints(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

bool startsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

std::string header(const CloudRequest& r, const std::string& name) {
    auto h = r.headers.find(name);
    return h == r.headers.end() ? "" : engine::ValidUtf8(h->second);
}

// Whether the request carried "Authorization: Bearer" with a token (the token itself is never logged).
bool bearerSent(const CloudRequest& r) {
    const std::string a = header(r, "authorization");
    return startsWith(a, "Bearer ") && a.size() > 7;
}

// The network of a REST identity key ("Facebook_<id>", "Private_<id>"), "" for any other key.
std::string keyNetwork(const std::string& key) {
    for (const char* n : {"Facebook", "Private"})
        if (startsWith(key, std::string(n) + "_") && key.size() > std::string(n).size() + 1) return n;
    return "";
}

void unionKeys(const engine::Json& a, const engine::Json& b, std::vector<std::string>& out) {
    for (const engine::Json* j : {&a, &b})
        if (j->is_object())
            for (const auto& [k, v] : j->items())
                if (std::find(out.begin(), out.end(), k) == out.end()) out.push_back(k);
}

int ruleDepth(const std::string& top) {
    if (top == "UserInfo" || top == "Save" || top == "Facebook" || top == "Private" || top == "BossData") return 2;
    if (top == "Score" || top == "Gift") return 3;
    return 0;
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
    std::multimap<std::string, std::string> out;
    std::istringstream in(text);
    std::string pair;
    while (std::getline(in, pair, '&')) {
        if (pair.empty()) continue;
        size_t eq = pair.find('=');
        std::string key = PercentDecode(pair.substr(0, eq), true);
        std::string value = eq == std::string::npos ? "" : PercentDecode(pair.substr(eq + 1), true);
        out.emplace(std::move(key), std::move(value));
    }
    return out;
}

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

CloudResponse Error(int status, const std::string& message) {
    return JsonAnswer(status, engine::Json{{"error", message}});
}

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
    if (frozen_) return frozenAt_;
    auto now = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch());
    return now.count() + offsetMs_;
}

void Clock::Freeze() {
    if (frozen_) return;
    frozenAt_ = NowMs();
    frozen_ = true;
}

void Clock::Run() {
    if (!frozen_) return;
    int64_t at = frozenAt_;
    frozen_ = false;
    offsetMs_ += at - NowMs();
}

void Clock::Advance(double seconds) {
    auto ms = static_cast<int64_t>(std::llround(seconds * 1000.0));
    if (frozen_) frozenAt_ += ms;
    else offsetMs_ += ms;
}

// ---------------- the service ----------------

CloudService::CloudService(Options options) : options_(std::move(options)) {
    state_ = engine::Json::object();
    for (const char* part : {"db", "users", "identities", "refresh", "idTokens", "parse", "minigames", "ore",
                             "leaderboard", "forced"})
        state_[part] = engine::Json::object();
    state_["newestBuild"] = options_.newestBuild;
}

bool CloudService::Load(std::string& why) {
    if (options_.dataFile.empty()) return true;
    std::error_code ec;
    if (!std::filesystem::exists(options_.dataFile, ec)) return true;
    std::ifstream in(options_.dataFile, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    auto j = engine::ParseJson(text.str(), &why);
    if (!j || !j->is_object()) {
        if (j) why = "not a JSON object";
        return false;
    }
    for (auto& [k, v] : j->items())
        if (state_.contains(k) && state_[k].type() == v.type()) state_[k] = v;
    // The flag names the newest build of this run.
    state_["newestBuild"] = options_.newestBuild;
    return true;
}

void CloudService::save() {
    if (options_.dataFile.empty()) return;
    // Written beside and then renamed over: a reader or a crash never meets half a file.
    const std::string tmp = options_.dataFile + ".tmp";
    const std::string text = engine::DumpJson(state_);
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) return;
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    bool ok = done == text.size() && ::fsync(fd) == 0;
    ::close(fd);
    std::error_code ec;
    if (ok) std::filesystem::rename(tmp, options_.dataFile, ec);
    else std::filesystem::remove(tmp, ec);
}

void CloudService::log(const CloudRequest& r, const std::string& path, const std::string& query) {
    auto o = r.headers.find("x-http-method-override");
    requests_.push_back(engine::Json{{"method", r.method},
                                     {"path", engine::ValidUtf8(path)},
                                     {"query", engine::ValidUtf8(blankForm(query))},
                                     {"override", o == r.headers.end() ? "" : o->second},
                                     {"bearer", bearerSent(r)},
                                     {"contentType", header(r, "content-type")},
                                     {"body", blankBody(r.body)}});
    while (requests_.size() > kRequestLog) requests_.pop_front();
}

CloudResponse CloudService::Handle(const CloudRequest& r) {
    std::lock_guard<std::mutex> lock(mutex_);
    const size_t q = r.target.find('?');
    const std::string rawPath = r.target.substr(0, q);
    const std::string rawQuery = q == std::string::npos ? "" : r.target.substr(q + 1);
    Path segments;
    {
        std::string part;
        std::istringstream in(rawPath);
        while (std::getline(in, part, '/'))
            if (!part.empty()) segments.push_back(PercentDecode(part, false));
    }
    std::string path;
    for (const auto& s : segments) path += "/" + s;
    const auto params = ParseForm(rawQuery);
    std::string method = r.method;
    if (auto o = r.headers.find("x-http-method-override"); o != r.headers.end() && method == "POST" && !o->second.empty())
        method = o->second;
    std::transform(method.begin(), method.end(), method.begin(), [](unsigned char c) { return std::toupper(c); });

    if (segments.empty()) return Error(404, "nothing here");
    const std::string top = segments[0];
    if (top != "_admin") log(r, path, rawQuery);
    const Path rest(segments.begin() + 1, segments.end());

    if (top == "auth") {
        if (rest.size() != 2 || rest[0] != "v1") return Error(404, "no such sign-in operation");
        if (method != "POST") return Error(405, "sign-in operations take POST");
        return auth(rest[1], r);
    }
    if (top == "db" || (top == "_admin" && !rest.empty() && rest[0] == "db")) {
        const bool rules = top == "db";
        if (!rules && !options_.admin) return Error(404, "the test side is off");
        Path dbPath(rules ? rest.begin() : rest.begin() + 1, rest.end());
        if (dbPath.empty() || dbPath.back().size() < 5 ||
            dbPath.back().compare(dbPath.back().size() - 5, 5, ".json") != 0)
            return Error(404, "a database path ends in .json");
        dbPath.back().resize(dbPath.back().size() - 5);
        if (dbPath.back().empty()) dbPath.pop_back();
        for (const auto& k : dbPath)
            if (!ValidKey(k)) return Error(400, "Invalid path: '" + engine::ValidUtf8(k) + "' is not a valid key");
        return database(dbPath, params, method, r.body, rules);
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
    const int64_t now = clock_.NowMs();
    // An expired token keeps saying so for a month (its holder then refreshes
    // it), and is forgotten after that.
    auto& ids = state_["idTokens"];
    for (auto it = ids.begin(); it != ids.end();)
        it = (*it)["expires"].get<int64_t>() + kForgetExpiredMs < now ? ids.erase(it) : std::next(it);
    const std::string idToken = RandomToken(32);
    const std::string refresh = RandomToken(32);
    // Only digests are kept: the data file holds no token that works.
    ids[Sha256Hex(idToken)] = engine::Json{{"uid", uid}, {"expires", now + kTokenLifetimeMs}};
    state_["refresh"][Sha256Hex(refresh)] = uid;
    return engine::Json{{"localId", uid}, {"idToken", idToken}, {"refreshToken", refresh}, {"expiresIn", "3600"}};
}

std::optional<std::string> CloudService::identityOf(const std::string& accessToken, std::string& why) {
    if (options_.testIdentities && startsWith(accessToken, "test:")) {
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
    client.set_connection_timeout(5);
    client.set_read_timeout(5);
    auto res = client.Get(base + "/debug_token?input_token=" + httplib::detail::encode_query_param(accessToken));
    if (!res || res->status != 200) {
        why = "INVALID_IDP_RESPONSE";
        return std::nullopt;
    }
    auto j = engine::ParseJson(res->body);
    const engine::Json* data = j && j->is_object() && j->contains("data") ? &(*j)["data"] : nullptr;
    if (!data || !data->is_object() || data->value("is_valid", false) != true || !data->contains("user_id")) {
        why = "INVALID_IDP_RESPONSE";
        return std::nullopt;
    }
    const engine::Json& user = (*data)["user_id"];
    std::string id = user.is_string() ? user.get<std::string>() : user.is_number_integer() ? user.dump() : "";
    if (id.empty() || !ValidKey(id)) {
        why = "INVALID_IDP_RESPONSE";
        return std::nullopt;
    }
    return id;
}

CloudService::Caller CloudService::callerOf(const std::string& idToken) const {
    Caller c;
    if (idToken.empty()) return c;
    const auto& ids = state_["idTokens"];
    auto it = ids.find(Sha256Hex(idToken));
    if (it == ids.end()) return c;
    if ((*it)["expires"].get<int64_t>() <= clock_.NowMs()) {
        c.expired = true;
        return c;
    }
    c.uid = (*it)["uid"].get<std::string>();
    auto user = state_["users"].find(c.uid);
    if (user == state_["users"].end()) return Caller{};
    c.signedIn = true;
    c.anonymous = (*user)["provider"] == "anonymous";
    if ((*user)["provider"] == "facebook.com") c.facebookId = (*user)["socialId"].get<std::string>();
    const engine::Json& claimed = NodeAt(state_["db"], {"Private"});
    if (c.anonymous && claimed.is_object())
        for (const auto& [id, owner] : claimed.items())
            if (owner == c.uid) c.privateIds.push_back(id);
    return c;
}

CloudService::Caller CloudService::bearer(const CloudRequest& r) const {
    auto h = r.headers.find("authorization");
    if (h == r.headers.end() || !startsWith(h->second, "Bearer ")) return Caller{};
    return callerOf(h->second.substr(7));
}

std::vector<std::string> CloudService::socialIds(const Caller& c, const std::string& network) const {
    if (network == "Facebook") return c.facebookId.empty() ? std::vector<std::string>{} : std::vector{c.facebookId};
    if (network == "Private") return c.privateIds;
    return {};
}

bool CloudService::owns(const Caller& c, const std::string& key) const {
    if (!c.signedIn) return false;
    if (key == c.uid) return true;
    const std::string net = keyNetwork(key);
    if (net.empty()) return false;
    const auto ids = socialIds(c, net);
    return std::find(ids.begin(), ids.end(), key.substr(net.size() + 1)) != ids.end();
}

CloudResponse CloudService::auth(const std::string& op, const CloudRequest& r) {
    auto fail = [](const std::string& message) {
        return JsonAnswer(400, engine::Json{{"error", {{"code", 400}, {"message", message}}}});
    };
    if (op == "token") {
        auto form = ParseForm(r.body);
        std::string refresh = Param(form, "refresh_token");
        if (auto j = engine::ParseJson(r.body); j && j->is_object() && j->contains("refresh_token") &&
                                                 (*j)["refresh_token"].is_string())
            refresh = (*j)["refresh_token"].get<std::string>();
        auto it = state_["refresh"].find(Sha256Hex(refresh));
        if (refresh.empty() || it == state_["refresh"].end()) return fail("INVALID_REFRESH_TOKEN");
        const std::string uid = it->get<std::string>();
        engine::Json t = issueTokens(uid);
        // The refresh token stays the one the client holds.
        state_["refresh"].erase(Sha256Hex(t["refreshToken"].get<std::string>()));
        t["refreshToken"] = refresh;
        save();
        return JsonAnswer(200, t);
    }
    auto body = engine::ParseJson(r.body.empty() ? "{}" : r.body);
    if (!body || !body->is_object()) return fail("INVALID_JSON");
    if (op == "accounts:signUp") {
        if (body->contains("email") || body->contains("password")) return fail("OPERATION_NOT_ALLOWED");
        // Test identities come with readable users, so a script can name them.
        std::string uid = options_.testIdentities ? "anon-" + std::to_string(state_["users"].size() + 1) : RandomToken(28);
        while (state_["users"].contains(uid)) uid += "x";
        state_["users"][uid] = engine::Json{{"provider", "anonymous"}, {"socialId", ""}, {"displayName", ""}};
        engine::Json t = issueTokens(uid);
        save();
        return JsonAnswer(200, t);
    }
    if (op == "accounts:signInWithIdp") {
        auto form = ParseForm(body->value("postBody", std::string()));
        if (Param(form, "providerId") != "facebook.com") return fail("INVALID_PROVIDER_ID");
        std::string why;
        auto id = identityOf(Param(form, "access_token"), why);
        if (!id) return fail(why);
        const std::string identity = "facebook.com:" + *id;
        std::string uid;
        if (auto it = state_["identities"].find(identity); it != state_["identities"].end()) {
            uid = it->get<std::string>();
        } else {
            uid = options_.testIdentities ? "fb-" + *id : RandomToken(28);
            while (state_["users"].contains(uid)) uid += "x";
            state_["identities"][identity] = uid;
            state_["users"][uid] = engine::Json{{"provider", "facebook.com"}, {"socialId", *id}, {"displayName", ""}};
        }
        engine::Json t = issueTokens(uid);
        t["federatedId"] = *id;
        t["displayName"] = state_["users"][uid]["displayName"];
        save();
        return JsonAnswer(200, t);
    }
    if (op == "accounts:update") {
        Caller c = callerOf(body->value("idToken", std::string()));
        if (c.expired) return fail("TOKEN_EXPIRED");
        if (!c.signedIn) return fail("INVALID_ID_TOKEN");
        if (body->contains("displayName")) {
            const auto& name = (*body)["displayName"];
            state_["users"][c.uid]["displayName"] = name.is_string() ? engine::ValidUtf8(name.get<std::string>()) : "";
        }
        engine::Json t = issueTokens(c.uid);
        t["displayName"] = state_["users"][c.uid]["displayName"];
        save();
        return JsonAnswer(200, t);
    }
    return JsonAnswer(404, engine::Json{{"error", {{"code", 404}, {"message", "NOT_FOUND"}}}});
}

// ---------------- the database ----------------

CloudResponse CloudService::database(const Path& path, const std::multimap<std::string, std::string>& params,
                                     const std::string& method, const std::string& body, bool rules) {
    Query q;
    std::string why;
    if (params.count("orderBy")) {
        auto j = engine::ParseJson(Param(params, "orderBy"), &why);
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
        if (text.empty() || *end || n < 0) return Error(400, std::string(limit) + " must be a whole number");
        (std::string(limit) == "limitToFirst" ? q.limitToFirst : q.limitToLast) = n;
    }
    if ((q.equalTo || q.limitToFirst || q.limitToLast) && !q.orderBy)
        return Error(400, "orderBy must be given with equalTo or a limit");

    Caller caller = callerOf(Param(params, "auth"));
    if (rules && caller.expired) return Error(401, "Auth token is expired");
    engine::Json& db = state_["db"];

    if (method == "GET") {
        if (rules && !canRead(caller, path, q)) return Error(401, "Permission denied");
        const engine::Json& node = NodeAt(db, path);
        return JsonAnswer(200, q.any() ? RunQuery(node, q) : node);
    }

    const int64_t now = clock_.NowMs();
    // One instant for the whole write: the times it fills and the rules that check them.
    writeTime_ = now;
    // An update's member names are paths; everything else must be keys.
    auto read = [&](engine::Json& into, bool update) -> bool {
        auto j = engine::ParseJson(body, &why);
        if (!j) {
            why = "Invalid data; couldn't parse JSON object, array, or value";
            return false;
        }
        if (!ResolveServerValues(*j, now, why)) return false;
        if (update && j->is_object()) {
            for (auto& [k, v] : j->items())
                if (!ValidKeys(v, why)) return false;
        } else if (!ValidKeys(*j, why)) {
            return false;
        }
        into = std::move(*j);
        return true;
    };
    std::vector<std::pair<Path, engine::Json>> writes;
    engine::Json answer;
    if (method == "PUT" || method == "POST") {
        engine::Json value;
        if (!read(value, false)) return Error(400, why);
        answer = value;
        Path at = path;
        if (method == "POST") {
            at.push_back(pushKeys_.Next(now));
            answer = engine::Json{{"name", at.back()}};
        }
        writes.emplace_back(at, Normalized(value));
    } else if (method == "PATCH") {
        engine::Json value;
        if (!read(value, true)) return Error(400, why);
        if (!value.is_object()) return Error(400, "an update is a JSON object");
        for (auto& [member, v] : value.items()) {
            Path at = path;
            std::string part;
            std::istringstream in(member);
            while (std::getline(in, part, '/')) {
                if (!ValidKey(part)) return Error(400, "Invalid path in an update: '" + engine::ValidUtf8(member) + "'");
                at.push_back(part);
            }
            if (at.size() == path.size()) return Error(400, "an update member names no child");
            for (const auto& [other, ignored] : writes) {
                size_t n = std::min(other.size(), at.size());
                if (std::equal(other.begin(), other.begin() + static_cast<long>(n), at.begin()))
                    return Error(400, "the paths of an update overlap");
            }
            writes.emplace_back(at, Normalized(v));
        }
        answer = value;
    } else if (method == "DELETE") {
        writes.emplace_back(path, engine::Json());
    } else {
        return Error(405, "the database takes GET, PUT, POST, PATCH and DELETE");
    }

    engine::Json after = db;
    std::vector<Path> written;
    for (auto& [at, v] : writes) {
        SetAt(after, at, v);
        written.push_back(at);
    }
    if (rules) {
        Verdict v = checkWrite(caller, db, after, written);
        if (v.status != 200) {
            engine::Json e{{"error", v.error}};
            if (v.extra.is_object())
                for (auto& [k, x] : v.extra.items()) e[k] = x;
            return JsonAnswer(v.status, e);
        }
    }
    db = std::move(after);
    save();
    return JsonAnswer(200, answer);
}

// ---------------- the rules ----------------

bool CloudService::canRead(const Caller& c, const Path& path, const Query& q) const {
    if (!c.signedIn || path.empty()) return false;
    const std::string& top = path[0];
    if (top == "UserInfo" || top == "Score" || top == "Facebook" || top == "Private" || top == "BossData") return true;
    if (top == "Save") return path.size() >= 2 && owns(c, path[1]);
    if (top == "Gift") {
        if (path.size() < 2) return false;
        if (owns(c, path[1])) return true;
        // A sender looks for its own gifts to a receiver.
        if (path.size() != 2 || q.orderBy != "sender" || !q.equalTo || !q.equalTo->is_string()) return false;
        const std::string net = keyNetwork(path[1]);
        const auto ids = net.empty() ? std::vector<std::string>{c.uid} : socialIds(c, net);
        return std::find(ids.begin(), ids.end(), q.equalTo->get<std::string>()) != ids.end();
    }
    return false;
}

CloudService::Verdict CloudService::checkWrite(const Caller& c, const engine::Json& before, const engine::Json& after,
                                               const std::vector<Path>& written) {
    std::vector<Path> nodes;
    bool unknown = false;
    // Every node on the rules' level that a write reaches: the one it lies in,
    // or all below it when it lies above that level.
    std::function<void(const Path&)> reach = [&](const Path& at) {
        const int depth = at.empty() ? -1 : ruleDepth(at[0]);
        if (depth == 0) {
            if (NodeAt(before, at) != NodeAt(after, at)) unknown = true;
            return;
        }
        if (depth > 0 && static_cast<int>(at.size()) >= depth) {
            Path node(at.begin(), at.begin() + depth);
            if (std::find(nodes.begin(), nodes.end(), node) == nodes.end()) nodes.push_back(node);
            return;
        }
        std::vector<std::string> keys;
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
        if (b == a) continue;
        Verdict v = checkNode(c, n, b, a, before);
        if (v.status != 200) return v;
    }
    return {};
}

CloudService::Verdict CloudService::checkNode(const Caller& c, const Path& n, const engine::Json& before,
                                              const engine::Json& after, const engine::Json& tree) {
    const Verdict deny{401, "Permission denied", {}};
    if (!c.signedIn) return deny;
    const std::string& top = n[0];
    bool ok = false;
    if (top == "UserInfo" || top == "Save") {
        ok = owns(c, n[1]);
    } else if (top == "Score") {
        if (n[1] == "AllTime") ok = n[2] == c.uid && (after.is_null() || after.is_number());
        else ok = keyNetwork(n[2]) == n[1] && owns(c, n[2]);
    } else if (top == "Facebook") {
        ok = !c.facebookId.empty() && n[1] == c.facebookId &&
             (after == c.uid || (after.is_null() && before == c.uid));
    } else if (top == "Private") {
        ok = c.anonymous && (before.is_null() || before == c.uid) && (after.is_null() || after == c.uid);
    } else if (top == "Gift") {
        return checkGift(c, n, before, after, tree);
    } else if (top == "BossData") {
        ok = true;
    }
    return ok ? Verdict{} : deny;
}

CloudService::Verdict CloudService::checkGift(const Caller& c, const Path& n, const engine::Json& before,
                                              const engine::Json& after, const engine::Json& tree) {
    const Verdict deny{401, "Permission denied", {}};
    const std::string& r = n[1];
    const std::string net = keyNetwork(r);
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
        if (!created.is_number_integer() || created.get<int64_t>() != now) return deny;
        const engine::Json payload = after.value("payload", engine::Json(""));
        if (!payload.is_string() || codePoints(payload.get<std::string>()) > kMaxPayload) return deny;
        // One gift of a sender to a receiver within the delay.
        std::optional<int64_t> latest;
        const engine::Json& gifts = NodeAt(tree, {"Gift", r});
        if (gifts.is_object())
            for (const auto& [key, g] : gifts.items())
                if (g.is_object() && g.value("sender", engine::Json()) == after["sender"] &&
                    g.value("createdAt", engine::Json()).is_number())
                    latest = std::max(latest.value_or(INT64_MIN), g["createdAt"].get<int64_t>());
        if (latest) {
            const double gap = static_cast<double>(now - *latest);
            if (gap < options_.giftDelaySeconds * 1000.0) {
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
    engine::Json a = after, b = before;
    const engine::Json status = a.value("accept_status", engine::Json());
    if (status != "Y" && status != "I") return deny;
    a.erase("accept_status");
    b.erase("accept_status");
    return a == b ? Verdict{} : deny;
}

// ---------------- cloud functions ----------------

CloudResponse CloudService::functions(const std::string& name, const std::multimap<std::string, std::string>& params,
                                      const std::string& method, const CloudRequest& r) {
    const int64_t now = clock_.NowMs();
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
        auto it = options_.events.find(id);
        out.body = it != options_.events.end() && it->second ? "true" : "false";
        return out;
    }
    static const std::set<std::string> games = {"minigameread", "minigamecreate", "minigameupdate", "getminigameore",
                                                "updateexitedtimeore"};
    if (!games.count(name)) return Error(404, "no such function");

    engine::Json body = engine::ParseJson(r.body.empty() ? "{}" : r.body).value_or(engine::Json::object());
    std::string uid = Param(params, "uid");
    if (name == "minigamecreate" && body.is_object() && body.contains("uid") && body["uid"].is_string())
        uid = body["uid"].get<std::string>();
    // The test side's forced answer for this player and function.
    if (const engine::Json& forced = NodeAt(state_["forced"], {uid, name}); forced.is_number_integer())
        return Error(forced.get<int>(), "forced by the test side");
    Caller c = bearer(r);
    if (c.expired) return Error(401, "Auth token is expired");
    if (!c.signedIn) return Error(401, "Permission denied");
    if (uid.empty()) return Error(400, "the uid is empty");
    auto ids = socialIds(c, "Facebook");
    for (const auto& p : socialIds(c, "Private")) ids.push_back(p);
    if (std::find(ids.begin(), ids.end(), uid) == ids.end()) return Error(403, "Permission denied");
    const std::string& key = uid;
    auto& records = state_["minigames"];
    if (name == "minigameread") {
        const engine::Json& rec = NodeAt(records, {key, Param(params, "type")});
        return JsonAnswer(200, rec);
    }
    if (name == "minigamecreate") {
        if (method != "POST") return Error(405, "minigamecreate takes POST");
        const std::string type = body.is_object() ? body.value("type", std::string()) : "";
        if (type.empty()) return Error(400, "the type is empty");
        // One running record per player and type: a new one replaces it.
        records[key][type] = engine::Json{{"uid", uid}, {"type", type}, {"createdAt", now}};
        save();
        return JsonAnswer(200, records[key][type]);
    }
    if (name == "minigameupdate") {
        const std::string type = Param(params, "type");
        const std::string status = body.is_object() ? body.value("status", std::string()) : "";
        if (status != "Y" && status != "I") return Error(400, "the status is Y or I");
        if (records.contains(key)) {
            records[key].erase(type);
            if (records[key].empty()) records.erase(key);
        }
        save();
        return JsonAnswer(200, engine::Json{{"status", status}});
    }
    if (name == "getminigameore") {
        // A first visit starts the rare-ore clock now.
        if (!NodeAt(state_["ore"], {key}).is_object()) {
            state_["ore"][key] = engine::Json{{"uid", uid}, {"exitedTime", now}};
            save();
        }
        return JsonAnswer(200, state_["ore"][key]);
    }
    // updateexitedtimeore: the server keeps the time itself.
    state_["ore"][key] = engine::Json{{"uid", uid}, {"exitedTime", now}};
    save();
    return JsonAnswer(200, state_["ore"][key]);
}

// ---------------- the older leaderboard ----------------

CloudResponse CloudService::leaderboard(const std::string& op, const CloudRequest& r) {
    auto form = ParseForm(r.body);
    auto& board = state_["leaderboard"];
    if (op == "getscore") {
        long long limit = std::strtoll(Param(form, "limit").c_str(), nullptr, 10);
        std::vector<std::string> ids;
        for (auto [it, end] = form.equal_range("fbid[]"); it != end; ++it) ids.push_back(it->second);
        struct Row {
            std::string id;
            engine::Json entry;
        };
        std::vector<Row> rows;
        for (const auto& [id, entry] : board.items())
            if (ids.empty() || std::find(ids.begin(), ids.end(), id) != ids.end()) rows.push_back({id, entry});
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
        board[fbid] = engine::Json{{"name", engine::ValidUtf8(Param(form, "name"))}, {"score", std::max(best, score)}};
        save();
        return JsonAnswer(200, engine::Json{{"ok", true}});
    }
    return Error(404, "no such leaderboard operation");
}

// ---------------- the test side ----------------

CloudResponse CloudService::admin(const Path& path, const std::multimap<std::string, std::string>& /*params*/,
                                  const std::string& method, const CloudRequest& r) {
    const std::string what = path.empty() ? "" : path[0];
    if (what == "clock") {
        if (method == "POST") {
            auto body = engine::ParseJson(r.body).value_or(engine::Json::object());
            if (!body.is_object()) return Error(400, "the clock takes {\"action\": \"freeze\"|\"run\"} or {\"advance\": S}");
            const std::string action = body.value("action", std::string());
            if (action == "freeze") clock_.Freeze();
            else if (action == "run") clock_.Run();
            else if (body.contains("advance") && body["advance"].is_number()) {
                double s = body["advance"].get<double>();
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
            state_["newestBuild"] = engine::ValidUtf8(r.body);
            save();
        }
        return JsonAnswer(200, engine::Json{{"newest", state_["newestBuild"]}});
    }
    // What "/getevent?id=ID" answers from now on: {"id": ID, "reply": TEXT}.
    if (what == "event") {
        if (method != "POST") return Error(405, "the event replies take POST");
        auto body = engine::ParseJson(r.body).value_or(engine::Json());
        if (!body.is_object() || !body.contains("id") || !body["id"].is_string() || !body.contains("reply") ||
            !body["reply"].is_string())
            return Error(400, "an event reply is {\"id\": ID, \"reply\": TEXT}");
        const std::string id = body["id"].get<std::string>();
        state_["eventReplies"][id] = body["reply"].get<std::string>();
        save();
        return JsonAnswer(200, engine::Json{{"id", id}, {"reply", state_["eventReplies"][id]}});
    }
    if (what == "requests") {
        if (method == "DELETE") requests_.clear();
        engine::Json list = engine::Json::array();
        for (const auto& e : requests_) list.push_back(e);
        return JsonAnswer(200, engine::Json{{"requests", list}});
    }
    // Mini-game records as the server would hold them: a running record made
    // at given milliseconds, an exit time, or a status a function answers a player with.
    if (what == "minigame" || what == "ore" || what == "forced") {
        if (method != "POST") return Error(405, "the seeds take POST");
        auto body = engine::ParseJson(r.body).value_or(engine::Json());
        if (!body.is_object() || !body.contains("uid") || !body["uid"].is_string() || body["uid"].get<std::string>().empty())
            return Error(400, "a seed names a uid");
        const std::string uid = body["uid"].get<std::string>();
        if (what == "minigame") {
            if (!body.contains("type") || !body["type"].is_string()) return Error(400, "a record has a type");
            const std::string type = body["type"].get<std::string>();
            if (body.contains("createdAt") && body["createdAt"].is_number_integer()) {
                state_["minigames"][uid][type] =
                    engine::Json{{"uid", uid}, {"type", type}, {"createdAt", body["createdAt"].get<int64_t>()}};
            } else if (body.contains("createdAt") && body["createdAt"].is_null()) {
                if (state_["minigames"].contains(uid)) state_["minigames"][uid].erase(type);
            } else {
                return Error(400, "createdAt is whole milliseconds, or null to remove the record");
            }
        } else if (what == "ore") {
            if (body.contains("exitedTime") && body["exitedTime"].is_number_integer())
                state_["ore"][uid] = engine::Json{{"uid", uid}, {"exitedTime", body["exitedTime"].get<int64_t>()}};
            else if (body.contains("exitedTime") && body["exitedTime"].is_null())
                state_["ore"].erase(uid);
            else
                return Error(400, "exitedTime is whole milliseconds, or null to remove it");
        } else {
            if (!body.contains("function") || !body["function"].is_string()) return Error(400, "name the function");
            const std::string fn = body["function"].get<std::string>();
            if (body.contains("status") && body["status"].is_number_integer() && body["status"].get<int>() >= 100 &&
                body["status"].get<int>() <= 599)
                state_["forced"][uid][fn] = body["status"].get<int>();
            else if (body.contains("status") && body["status"].is_null()) {
                if (state_["forced"].contains(uid)) state_["forced"][uid].erase(fn);
            } else
                return Error(400, "status is an HTTP status, or null to answer normally again");
        }
        save();
        return JsonAnswer(200, engine::Json{{"minigames", NodeAt(state_["minigames"], {uid})},
                                            {"ore", NodeAt(state_["ore"], {uid})},
                                            {"forced", NodeAt(state_["forced"], {uid})}});
    }
    if (what == "parse" && path.size() == 2) {
        engine::Json list = engine::Json::array();
        const engine::Json& objects = NodeAt(state_["parse"], {"classes", path[1]});
        if (objects.is_object())
            for (const auto& [id, o] : objects.items()) {
                engine::Json shown = o;
                shown.erase("_owner");
                list.push_back(shown);
            }
        return JsonAnswer(200, list);
    }
    return Error(404, "no such test-side operation");
}

}  // namespace farmcloud
