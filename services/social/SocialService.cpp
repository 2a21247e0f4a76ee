/*
 * Answers a social network's sign-in, profile, post, invitation and picture calls from accounts
 * held in memory. SetAccounts fills them and drops the sessions, login turns a user name and
 * password into a token, and sessionOf finds the session again from the token's digest. Handle is
 * the way in for a request: it parses the target, takes the mutex, serves the paths that need no
 * session and then asks for one. The helpers it calls take no lock themselves and count on that
 * one. Posts, invitations and app events go to capped lists, which admin shows and clears.
 */
#include "services/social/SocialService.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <sstream>

#include "engine/io/JsonText.h"

namespace farmsocial {

namespace {

Response json(int status, const Json& body) {
    Response r;
    r.status = status;
    r.body = engine::DumpJson(body);
    return r;
}

// The network's error form.
Response error(int status, const std::string& message, const std::string& type = "OAuthException") {
    return json(status, Json{{"error", {{"message", message}, {"type", type}, {"code", status}}}});
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Undoes URL encoding: "a%20b+c" becomes "a b c". A '%' without two hex digits after it is kept as
// it stands, so "100%" comes out unchanged.
std::string decode(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '+') {
            out += ' ';
        } else if (s[i] == '%' && i + 2 < s.size() && hexValue(s[i + 1]) >= 0 && hexValue(s[i + 2]) >= 0) {
            out += static_cast<char>(hexValue(s[i + 1]) * 16 + hexValue(s[i + 2]));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

// Splits at '&' and '=' before decoding, so an encoded %26 or %3D stays inside its value. A name
// without '=' gets an empty value, and of a repeated name the last one wins: "a=1&b&a=2" gives a =
// "2" and b = "".
std::map<std::string, std::string> parseQuery(const std::string& text) {
    std::map<std::string, std::string> q;
    std::stringstream in(text);
    std::string pair;
    while (std::getline(in, pair, '&')) {
        if (pair.empty()) continue;
        size_t eq = pair.find('=');
        q[decode(pair.substr(0, eq))] = eq == std::string::npos ? "" : decode(pair.substr(eq + 1));
    }
    return q;
}

// "a,b,friends.fields(c,d)" or "friends{c,d}": the top-level names, each with
// the fields asked of its elements.
std::map<std::string, std::vector<std::string>> parseFields(const std::string& text) {
    // Commas split only outside brackets: "id,friends.fields(name,first_name)" first becomes the
    // parts "id" and "friends.fields(name,first_name)", and the second then gives the name
    // "friends" with the fields "name" and "first_name".
    std::map<std::string, std::vector<std::string>> out;
    std::vector<std::string> parts;
    std::string cur;
    int depth = 0;
    for (char c : text) {
        if (c == '(' || c == '{') ++depth;
        if (c == ')' || c == '}') --depth;
        if (c == ',' && depth == 0) {
            parts.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    parts.push_back(cur);
    for (std::string p : parts) {
        p.erase(std::remove(p.begin(), p.end(), ' '), p.end());
        if (p.empty()) continue;
        std::string name = p, inner;
        size_t open = p.find_first_of("({");
        if (open != std::string::npos) {
            name = p.substr(0, open);
            size_t close = p.find_last_of(")}");
            // Without a closing bracket the rest of the part counts as inner, so "friends(name"
            // still asks for "name".
            inner = p.substr(open + 1, close == std::string::npos || close < open ? std::string::npos : close - open - 1);
            if (name.size() > 7 && name.compare(name.size() - 7, 7, ".fields") == 0) name.resize(name.size() - 7);
        }
        std::vector<std::string> sub;
        std::stringstream in(inner);
        std::string f;
        while (std::getline(in, f, ','))
            if (!f.empty()) sub.push_back(f);
        // A name given twice keeps the fields of its last mention; a name without brackets gets an
        // empty list, which me reads as "name" for friends.
        out[name] = sub;
    }
    return out;
}

// A value of another type counts as absent: an account whose id is the number 12, not the text
// "12", gets an empty id and is refused by SetAccounts.
std::string text(const Json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// ---- a PNG of one colour, written without a compressor (stored blocks) ----

uint32_t crc32(const std::string& data, uint32_t crc = 0) {
    // The table holds the CRC of each byte value under the reflected CRC-32 polynomial that PNG
    // uses; it is built once, at the first call.
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    // The complement here and at the return lets a caller pass an earlier result as `crc` and go
    // on from there, as if both pieces were one string.
    crc = ~crc;
    for (unsigned char b : data) crc = table[(crc ^ b) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

// Most significant byte first, as PNG and the zlib checksum want it: 100 becomes 00 00 00 64.
void be32(std::string& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out += static_cast<char>((v >> s) & 0xFF);
}

// The length counts the data alone, but the checksum covers the type and the data. `type` must
// have four characters, as that many are read.
void chunk(std::string& out, const char* type, const std::string& data) {
    be32(out, static_cast<uint32_t>(data.size()));
    std::string body = std::string(type, 4) + data;
    out += body;
    be32(out, crc32(body));
}

}  // namespace

// The colour comes from the id's CRC, so an id gets the same picture at each call without anything
// being stored. The clamp also keeps the pixels within the one stored block written below; a
// higher limit would need several blocks.
std::string PicturePng(const std::string& id, int size) {
    size = std::clamp(size, 1, 128);
    const uint32_t h = crc32(id);
    // Seven bits of the hash for each channel, lifted by 80, give 80 to 207, so no picture is near
    // black or white.
    const unsigned char rgb[3] = {static_cast<unsigned char>(80 + (h & 0x7F)),
                                  static_cast<unsigned char>(80 + ((h >> 8) & 0x7F)),
                                  static_cast<unsigned char>(80 + ((h >> 16) & 0x7F))};
    std::string raw;
    for (int y = 0; y < size; ++y) {
        // Each PNG row starts with its filter type; 0 means that the pixel bytes follow unchanged.
        raw += '\0';
        for (int x = 0; x < size; ++x) raw.append(reinterpret_cast<const char*>(rgb), 3);
    }
    // zlib: one stored block (at most 128 * 385 bytes, under 65535).
    std::string z = "\x78\x01";
    // The block header: the lowest bit marks the last block, and the two type bits at 0 mark it as
    // stored.
    z += '\x01';
    // The length and then its complement, low byte first. At size 100 there are 100 * 301 = 30100
    // bytes, 0x7594, written as 94 75 6B 8A.
    const uint16_t len = static_cast<uint16_t>(raw.size());
    z += static_cast<char>(len & 0xFF);
    z += static_cast<char>(len >> 8);
    z += static_cast<char>(~len & 0xFF);
    z += static_cast<char>((~len >> 8) & 0xFF);
    z += raw;
    // Adler-32 over the uncompressed rows, without the block header; `a` starts at 1, and 65521 is
    // the largest prime under 65536.
    uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    be32(z, (b << 16) | a);
    std::string png = "\x89PNG\r\n\x1a\n";
    std::string ihdr;
    be32(ihdr, static_cast<uint32_t>(size));
    be32(ihdr, static_cast<uint32_t>(size));
    // 8 bits a channel and colour type 2 (RGB), then the default compression, filter and interlace
    // bytes. The explicit length is needed because the string would otherwise end at the first
    // zero.
    ihdr += std::string("\x08\x02\x00\x00\x00", 5);
    chunk(png, "IHDR", ihdr);
    chunk(png, "IDAT", z);
    chunk(png, "IEND", "");
    return png;
}

SocialService::SocialService(Options options) : options_(std::move(options)) {}

const std::set<std::string>& SocialService::KnownPermissions() {
    static const std::set<std::string> known{"public_profile", "email", "user_friends"};
    return known;
}

bool SocialService::Load(std::string& why) {
    std::ifstream in(options_.accountsFile);
    if (!in) {
        why = "cannot open the file";
        return false;
    }
    std::stringstream s;
    s << in.rdbuf();
    auto doc = engine::ParseJson(s.str());
    if (!doc) {
        why = "not JSON";
        return false;
    }
    return SetAccounts(*doc, why);
}

// Builds the new accounts in local maps and puts them in place only once the whole list has
// passed, so a refused document leaves the accounts and sessions in use as they were.
bool SocialService::SetAccounts(const Json& document, std::string& why) {
    if (!document.is_object() || !document.contains("accounts") || !document["accounts"].is_array()) {
        why = "no \"accounts\" list";
        return false;
    }
    std::map<std::string, Account> accounts;
    std::map<std::string, std::string> byUser;
    for (const Json& a : document["accounts"]) {
        if (!a.is_object()) {
            why = "an account that is not an object";
            return false;
        }
        Account acc;
        acc.id = text(a, "id");
        acc.user = text(a, "user");
        acc.password = text(a, "password");
        acc.firstName = text(a, "first_name");
        acc.lastName = text(a, "last_name");
        acc.hasEmail = a.contains("email") && a["email"].is_string();
        acc.email = text(a, "email");
        // An id becomes a segment of paths such as "/12/picture", where these characters would end
        // or split it.
        if (acc.id.empty() || acc.user.empty() || acc.id.find_first_of("/?#&") != std::string::npos) {
            why = "an account without a usable id or user";
            return false;
        }
        if (accounts.count(acc.id) || byUser.count(acc.user)) {
            why = "account " + acc.id + " is listed twice";
            return false;
        }
        if (a.contains("friends") && a["friends"].is_array())
            for (const Json& f : a["friends"])
                if (f.is_string()) acc.friends.push_back(f.get<std::string>());
        if (a.contains("apps") && a["apps"].is_array()) acc.apps = a["apps"];
        // The id is copied here first, because the next line moves acc away.
        byUser[acc.user] = acc.id;
        accounts[acc.id] = std::move(acc);
    }
    std::lock_guard<std::mutex> lock(mutex_);
    accounts_ = std::move(accounts);
    byUser_ = std::move(byUser);
    // Sessions name their account by id. Dropping them with the old accounts keeps later
    // accounts_[...] lookups from creating an empty account for an id that is gone.
    sessions_.clear();
    return true;
}

// One entry comes in at a time, so removing the oldest one is enough to hold the list at
// kRecorded.
void SocialService::record(std::vector<Json>& list, Json entry) {
    list.push_back(std::move(entry));
    if (list.size() > kRecorded) list.erase(list.begin());
}

// A token in the query goes before one in the Authorization header. The pointer leads into
// sessions_, so it holds only under the mutex and until that session is removed; null means no
// token or an unknown one.
const SocialService::Session* SocialService::sessionOf(const Request& r,
                                                         const std::map<std::string, std::string>& query) const {
    std::string token;
    if (auto q = query.find("access_token"); q != query.end()) token = q->second;
    if (auto h = r.headers.find("authorization"); token.empty() && h != r.headers.end() &&
                                                    h->second.rfind("Bearer ", 0) == 0)
        token = h->second.substr(7);
    if (token.empty()) return nullptr;
    auto it = sessions_.find(farmcloud::Sha256Hex(token));
    return it == sessions_.end() ? nullptr : &it->second;
}

// An unknown user and a wrong password get the same answer. Permissions that are unknown or
// repeated are left out without an error, and `granted` tells the client what it got, in the order
// it asked.
Response SocialService::login(const Request& r) {
    auto body = engine::ParseJson(r.body);
    if (!body || !body->is_object()) return error(400, "the sign-in takes a JSON object");
    const std::string user = text(*body, "user"), password = text(*body, "password");
    auto u = byUser_.find(user);
    if (u == byUser_.end() || accounts_[u->second].password != password)
        return error(401, "wrong user name or password");
    Session s;
    s.accountId = u->second;
    s.serial = ++serial_;
    Json granted = Json::array();
    if (body->contains("permissions") && (*body)["permissions"].is_array())
        for (const Json& p : (*body)["permissions"])
            if (p.is_string() && KnownPermissions().count(p.get<std::string>()) &&
                s.granted.insert(p.get<std::string>()).second)
                granted.push_back(p);
    const std::string token = farmcloud::RandomToken(24);
    // Makes room by dropping the earliest sign-in. serial_ also numbers posts and invitations, so
    // session serials have gaps, but they still rise with time.
    if (sessions_.size() >= kMaxTokens) {
        auto oldest = std::min_element(sessions_.begin(), sessions_.end(),
                                       [](const auto& a, const auto& b) { return a.second.serial < b.second.serial; });
        sessions_.erase(oldest);
    }
    // Only the digest is kept, as the cloud stand-in keeps its tokens.
    sessions_[farmcloud::Sha256Hex(token)] = s;
    return json(200, Json{{"access_token", token}, {"user_id", s.accountId}, {"granted", granted}});
}

// The id is always in the answer. A field that is unknown or whose permission was not granted is
// left out rather than refused, so a client has to cope with missing keys.
Response SocialService::me(const Session& s, const std::map<std::string, std::string>& query) {
    const Account& a = accounts_[s.accountId];
    auto fieldsText = query.count("fields") ? query.at("fields") : std::string("id,name");
    Json out = Json::object();
    out["id"] = a.id;
    const bool profile = s.granted.count("public_profile") > 0;
    auto nameOf = [](const Account& acc, const std::string& field, Json& into) {
        if (field == "first_name") into["first_name"] = acc.firstName;
        if (field == "last_name") into["last_name"] = acc.lastName;
        if (field == "name") into["name"] = acc.firstName + " " + acc.lastName;
    };
    for (const auto& [field, sub] : parseFields(fieldsText)) {
        if (profile) nameOf(a, field, out);
        if (field == "email" && a.hasEmail && s.granted.count("email")) out["email"] = a.email;
        if (field == "friends" && s.granted.count("user_friends")) {
            Json data = Json::array();
            const std::vector<std::string> asked = sub.empty() ? std::vector<std::string>{"name"} : sub;
            for (const std::string& id : a.friends) {
                auto f = accounts_.find(id);
                // A friend id without an account of its own is passed over, and total_count below
                // counts only the friends listed.
                if (f == accounts_.end()) continue;
                Json entry{{"id", id}};
                for (const std::string& field2 : asked) nameOf(f->second, field2, entry);
                data.push_back(std::move(entry));
            }
            out["friends"] = Json{{"data", data}, {"summary", {{"total_count", data.size()}}}};
        }
    }
    return json(200, out);
}

Response SocialService::picture(const std::string& id, const Request& r) {
    const std::string file = id + ".png";
    if (r.target.find("redirect=false") == std::string::npos) {
        Response res;
        res.body = PicturePng(id, 100);
        res.contentType = "image/png";
        return res;
    }
    auto host = r.headers.find("host");
    const std::string base = host == r.headers.end() ? "" : "http://" + host->second;
    return json(200, Json{{"data", {{"url", base + "/pictures/" + file}, {"width", 100}, {"height", 100},
                                    {"is_silhouette", false}}}});
}

Response SocialService::admin(const Request& r, const std::string& path) {
    if (path == "posts" && r.method == "GET")
        return json(200, Json{{"feed", feed_}, {"requests", requests_}, {"events", events_}});
    if (path == "news") {
        if (r.method == "GET") return json(200, Json{{"news", news_}});
        auto body = engine::ParseJson(r.body);
        if (!body || !(body->is_null() || body->is_object())) return error(400, "the news item is an object or null");
        // A null item takes the news away, and "/news" then answers code 404.
        news_ = *body;
        return json(200, Json{{"news", news_}});
    }
    if (path == "partner") {
        if (r.method != "GET") {
            auto body = engine::ParseJson(r.body);
            // On a missing "yes" the [] yields null, which fails the array test, so the present
            // answers stay until a usable list has come.
            if (!body || !body->is_object() || !(*body)["yes"].is_array())
                return error(400, "the partner's answers are {\"yes\": [ids]}");
            partnerYes_.clear();
            for (const Json& id : (*body)["yes"])
                if (id.is_string()) partnerYes_.insert(id.get<std::string>());
        }
        return json(200, Json{{"yes", partnerYes_}});
    }
    // Accounts, sessions and serial_ stay: tokens go on working after a reset, and new post ids do
    // not repeat earlier ones.
    if (path == "reset" && r.method == "POST") {
        feed_.clear();
        requests_.clear();
        events_.clear();
        news_ = nullptr;
        partnerYes_.clear();
        return json(200, Json{{"reset", true}});
    }
    return error(404, "no such test call");
}

Response SocialService::Handle(const Request& r) {
    const size_t q = r.target.find('?');
    std::string path = r.target.substr(0, q);
    const auto query = parseQuery(q == std::string::npos ? "" : r.target.substr(q + 1));
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    // Held until the answer is built, because the session pointer, the account references and the
    // helpers' changes all rely on it. Calling SetAccounts from below here would lock the mutex
    // twice.
    std::lock_guard<std::mutex> lock(mutex_);

    if (path.rfind("/_admin/", 0) == 0) {
        if (!options_.admin) return error(404, "the test side is off");
        return admin(r, path.substr(8));
    }
    if (path == "/oauth/login" && r.method == "POST") return login(r);
    if (path == "/debug_token" && r.method == "GET") {
        auto t = query.find("input_token");
        auto s = t == query.end() ? sessions_.end() : sessions_.find(farmcloud::Sha256Hex(t->second));
        // An unknown token is a valid question with the answer false, so the status is 200 and not
        // 401.
        if (s == sessions_.end()) return json(200, Json{{"data", {{"is_valid", false}, {"app_id", options_.appId}}}});
        return json(200, Json{{"data", {{"is_valid", true}, {"app_id", options_.appId}, {"user_id", s->second.accountId},
                                        {"scopes", s->second.granted}}}});
    }
    // The partner game's own service and the news feed answer without a session.
    if (path == "/partner/unlockwizard" && r.method == "GET") {
        auto uid = query.find("uid");
        // The failure is told by the code in the body, under HTTP status 200; "/news" does the
        // same when there is no item.
        if (uid == query.end() || uid->second.empty()) return json(200, Json{{"code", 400}, {"message", "no uid"}});
        return json(200, Json{{"result", partnerYes_.count(uid->second) ? "yes" : "no"}});
    }
    if (path == "/news" && r.method == "GET") {
        if (news_.is_null()) return json(200, Json{{"code", 404}});
        return json(200, news_);
    }
    if (path.rfind("/pictures/", 0) == 0 && r.method == "GET") {
        std::string file = path.substr(10);
        // Under five characters there would be no id before ".png". The id itself is not looked
        // up, so any name gets a picture.
        if (file.size() < 5 || file.compare(file.size() - 4, 4, ".png") != 0) return error(404, "no such picture");
        Response res;
        res.body = PicturePng(file.substr(0, file.size() - 4), 100);
        res.contentType = "image/png";
        return res;
    }

    // May be null here: app events are taken either way, and the check for a session comes after
    // them.
    const Session* session = sessionOf(r, query);
    // App events come from the app itself, with a player's session or before any.
    if (r.method == "POST" && path.size() > 12 && path.compare(path.size() - 11, 11, "/activities") == 0) {
        auto body = engine::ParseJson(r.body);
        if (!body || !body->is_object()) return error(400, "an app event is a JSON object");
        Json entry = *body;
        // Cuts off the leading slash and the 11 characters of "/activities": "/123/activities" has
        // 15, so 3 are left, "123". Set after the body is copied, "app" and "from" replace
        // whatever the client put there.
        entry["app"] = path.substr(1, path.size() - 12);
        entry["from"] = session ? Json(session->accountId) : Json(nullptr);
        record(events_, entry);
        return json(200, Json{{"success", true}});
    }
    if (!session) return error(401, "a valid access token is needed");
    const Session s = *session;
    const Account& me_ = accounts_[s.accountId];

    if (path == "/me" && r.method == "GET") return me(s, query);
    if (path == "/me/ids_for_business" && r.method == "GET") return json(200, Json{{"data", me_.apps}});
    if (path == "/me/feed" && r.method == "POST") {
        auto body = engine::ParseJson(r.body);
        if (!body || !body->is_object()) return error(400, "a post is a JSON object");
        // The account id with the next serial, such as "12_7"; since the serial is shared and only
        // rises, no two posts get the same id.
        const std::string id = s.accountId + "_" + std::to_string(++serial_);
        Json entry = *body;
        entry["id"] = id;
        entry["from"] = s.accountId;
        record(feed_, entry);
        return json(200, Json{{"id", id}});
    }
    if (path == "/me/apprequests" && r.method == "POST") {
        auto body = engine::ParseJson(r.body);
        if (!body || !body->is_object()) return error(400, "an invitation is a JSON object");
        // Keeps the ids that are on the sender's own friends list and drops the others silently;
        // the call fails only when none is left. The answer returns the kept ids.
        Json to = Json::array();
        if (body->contains("to") && (*body)["to"].is_array())
            for (const Json& id : (*body)["to"])
                if (id.is_string() && std::find(me_.friends.begin(), me_.friends.end(), id.get<std::string>()) !=
                                          me_.friends.end())
                    to.push_back(id);
        if (to.empty()) return error(400, "an invitation goes to at least one friend", "GraphMethodException");
        const std::string request = std::to_string(++serial_);
        record(requests_, Json{{"request", request}, {"from", s.accountId}, {"to", to},
                               {"message", text(*body, "message")}});
        return json(200, Json{{"request", request}, {"to", to}});
    }
    // "/<id>/picture".
    if (r.method == "GET" && path.size() > 9 && path.compare(path.size() - 8, 8, "/picture") == 0) {
        // Takes off the leading slash and the 8 characters of "/picture": "/12/picture" has 11,
        // which leaves "12".
        const std::string id = path.substr(1, path.size() - 9);
        if (!accounts_.count(id)) return error(404, "no such user", "GraphMethodException");
        return picture(id, r);
    }
    // A known path asked with another method ends here too, as each test above checks both.
    return error(404, "unknown path", "GraphMethodException");
}

}  // namespace farmsocial
