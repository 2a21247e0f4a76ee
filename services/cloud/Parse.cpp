// The Parse-kind back end: user accounts with sessions, and classes of objects
// that only their creator reads and changes.
#include <ctime>
#include <set>

#include "engine/io/JsonText.h"
#include "services/cloud/CloudService.h"

namespace farmcloud {

namespace {
// Parse's own error form: an error code and a message.
CloudResponse parseError(int status, int code, const std::string& message) {
    return JsonAnswer(status, engine::Json{{"code", code}, {"error", message}});
}

// Gives UTC time with the milliseconds as three digits: 1500 becomes 1970-01-01T00:00:01.500Z, its
// seconds from 1500 / 1000 and its fraction from 1500 % 1000.
std::string isoTime(int64_t ms) {
    std::time_t s = static_cast<std::time_t>(ms / 1000);
    std::tm t{};
    gmtime_r(&s, &t);
    char text[96];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                  t.tm_hour, t.tm_min, t.tm_sec, static_cast<int>(ms % 1000));
    return text;
}

// Takes 1 to 64 letters and digits. The loop variable is unsigned because std::isalnum is
// undefined for negative values, which bytes above 0x7f could otherwise be.
bool validId(const std::string& s) {
    if (s.empty() || s.size() > 64) return false;
    for (unsigned char c : s)
        if (!std::isalnum(c)) return false;
    return true;
}

// Stricter than validId at the start and looser after it: the first character must be a letter and
// the rest may hold "_", so "Save_1" passes while "_Save" and "1Save" do not.
bool validName(const std::string& s) {
    if (s.empty() || s.size() > 64 || !std::isalpha(static_cast<unsigned char>(s[0]))) return false;
    for (unsigned char c : s)
        if (!std::isalnum(c) && c != '_') return false;
    return true;
}

// An absent header and an empty one both come back as "", so a caller that needs a value has only
// to test for empty.
std::string header(const CloudRequest& r, const std::string& name) {
    auto it = r.headers.find(name);
    return it == r.headers.end() ? "" : it->second;
}

// Sign-up and login must build exactly the same text here; a change of the separator or the order
// would make every stored hash unmatchable. The salt differs per account, so equal passwords are
// stored as different hashes.
std::string hashPassword(const std::string& salt, const std::string& password) {
    return Sha256Hex(salt + ":" + password);
}

// What a client may not set itself.
void stripReserved(engine::Json& o) {
    // Must run on a client's object before the server's own fields are set or the changes are
    // merged; otherwise a PUT could hand an object to another owner or rewrite its objectId.
    for (const char* k : {"objectId", "createdAt", "updatedAt", "_owner", "ACL"}) o.erase(k);
}

// Works on a copy, because the stored object has to keep the _owner that later requests are
// checked against.
engine::Json shown(const engine::Json& o) {
    engine::Json out = o;
    out.erase("_owner");
    return out;
}
}  // namespace

// Routes by the first key: login, users, then classes, which alone needs a session. Lookups go
// through p, while records are written and deleted with touch and erase, whose paths start at the
// state's root and so repeat "parse".
CloudResponse CloudService::parse(const Path& path, const std::multimap<std::string, std::string>& params,
                                  const std::string& method, const CloudRequest& r) {
    engine::Json& p = state_["parse"];
    for (const char* part : {"users", "names", "sessions", "classes"})
        if (!p.contains(part)) p[part] = engine::Json::object();
    // (The keys were checked before the body was read: Admit.)
    if (path.empty()) return parseError(404, 101, "nothing here");
    // Read once per request, so that a new record's createdAt and updatedAt are the same.
    const int64_t now = clock_.NowMs();

    // Stores the token's hash as the key and the user's objectId as the value; the token itself
    // exists only in the answer. The class requests hash the header they get in the same way to
    // find the entry. Earlier sessions of the user stay valid.
    auto newSession = [&](const std::string& objectId) {
        std::string token = "r:" + RandomToken(32);
        touch({"parse", "sessions", Sha256Hex(token)}) = objectId;
        return token;
    };

    if (path[0] == "login" && path.size() == 1) {
        // These serve a GET; a POST replaces both with the fields of its body.
        std::string user = Param(params, "username"), password = Param(params, "password");
        if (method == "POST") {
            const auto& body = body_;
            if (!body || !body->is_object()) return parseError(400, 107, "invalid JSON");
            user = body->value("username", std::string());
            password = body->value("password", std::string());
        } else if (method != "GET") {
            return parseError(405, 101, "login takes GET or POST");
        }
        // Two steps: "names" leads from the username to the objectId, and "users" from there to
        // the salt and hash. An unknown name and a wrong password get the same answer, so the
        // reply does not tell which names exist.
        auto id = p["names"].find(user);
        if (user.empty() || id == p["names"].end()) return parseError(404, 101, "Invalid username/password.");
        const engine::Json& account = p["users"][id->get<std::string>()];
        if (hashPassword(account["salt"].get<std::string>(), password) != account["hash"])
            return parseError(404, 101, "Invalid username/password.");
        engine::Json out{{"objectId", id->get<std::string>()},
                         {"username", user},
                         {"createdAt", account["createdAt"]},
                         {"updatedAt", account["updatedAt"]},
                         {"sessionToken", newSession(id->get<std::string>())}};
        return JsonAnswer(200, out);
    }

    if (path[0] == "users" && path.size() == 1) {
        if (method != "POST") return parseError(405, 101, "sign up with POST");
        const auto& body = body_;
        if (!body || !body->is_object()) return parseError(400, 107, "invalid JSON");
        // Fetched as Json with a null default, so that a missing field and one of the wrong type
        // both end at the is_string checks with their own error codes.
        const engine::Json user = body->value("username", engine::Json());
        const engine::Json password = body->value("password", engine::Json());
        if (!user.is_string() || user.get<std::string>().empty() || !engine::IsValidUtf8(user.get<std::string>()))
            return parseError(400, 200, "bad or missing username");
        if (!password.is_string() || password.get<std::string>().empty())
            return parseError(400, 201, "password is required");
        // Has to come before the first write: the "names" entry is assigned without a further
        // look, and a second sign-up would redirect the name to the new account.
        if (p["names"].contains(user.get<std::string>()))
            return parseError(400, 202, "Account already exists for this username.");
        std::string id = RandomToken(10);
        std::string salt = RandomToken(16);
        touch({"parse", "users", id}) = engine::Json{{"username", user},
                                      {"salt", salt},
                                      {"hash", hashPassword(salt, password.get<std::string>())},
                                      {"createdAt", isoTime(now)},
                                      {"updatedAt", isoTime(now)}};
        // Login finds an account only through this entry, so it belongs with the user record
        // above; one without the other cannot be used.
        touch({"parse", "names", user.get<std::string>()}) = id;
        engine::Json out{{"objectId", id}, {"createdAt", isoTime(now)}, {"sessionToken", newSession(id)}};
        return JsonAnswer(201, out);
    }

    // Accepts classes/NAME and classes/NAME/ID. Longer login and users paths, such as login/x,
    // also end here with a 404.
    if (path[0] != "classes" || path.size() < 2 || path.size() > 3 || !validName(path[1]) ||
        (path.size() == 3 && !validId(path[2])))
        return parseError(404, 101, "nothing here");
    auto session = p["sessions"].find(Sha256Hex(header(r, "x-parse-session-token")));
    if (header(r, "x-parse-session-token").empty() || session == p["sessions"].end())
        return parseError(400, 209, "invalid session token");
    const std::string owner = session->get<std::string>();
    // Looking up an unknown class adds an entry for it, which the list and not-found branches
    // below take out again when it holds nothing.
    engine::Json& objects = p["classes"][path[1]];
    if (objects.is_null()) objects = engine::Json::object();

    if (path.size() == 2) {
        if (method == "GET") {
            engine::Json where = engine::Json::object();
            // Without "where" the filter stays an empty object, which matches each object the user
            // owns.
            if (params.count("where")) {
                auto w = engine::ParseJson(Param(params, "where"));
                if (!w || !w->is_object()) return parseError(400, 102, "where must be a JSON object");
                where = *w;
            }
            engine::Json results = engine::Json::array();
            for (const auto& [id, o] : objects.items()) {
                if (o["_owner"] != owner) continue;
                bool match = true;
                // Compares top-level fields for plain equality: {"level": 3} matches an object
                // whose level is 3 and passes over one without a level. An operator object as the
                // value is compared as data, not carried out.
                for (const auto& [k, v] : where.items()) match = match && o.contains(k) && o[k] == v;
                if (match) results.push_back(shown(o));
            }
            // After this erase `objects` refers to nothing, so the answer uses only results, which
            // holds copies.
            if (objects.empty()) p["classes"].erase(path[1]);
            return JsonAnswer(200, engine::Json{{"results", results}});
        }
        if (method != "POST") return parseError(405, 101, "create with POST");
        const auto& body = body_;
        if (!body || !body->is_object()) return parseError(400, 107, "invalid JSON");
        std::string id = RandomToken(10);
        engine::Json o = *body;
        // Stripping comes first, so that the id, times and owner set below are the server's and
        // not the client's.
        stripReserved(o);
        o["objectId"] = id;
        o["createdAt"] = isoTime(now);
        o["updatedAt"] = isoTime(now);
        o["_owner"] = owner;
        touch({"parse", "classes", path[1], id}) = o;
        return JsonAnswer(201, engine::Json{{"objectId", id}, {"createdAt", o["createdAt"]}});
    }

    const std::string& id = path[2];
    auto it = objects.find(id);
    // Another user's object is answered just as a missing one.
    if (it == objects.end() || (*it)["_owner"] != owner) {
        if (objects.empty()) p["classes"].erase(path[1]);
        return parseError(404, 101, "Object not found.");
    }
    if (method == "GET") return JsonAnswer(200, shown(*it));
    if (method == "PUT") {
        if (!body_ || !body_->is_object()) return parseError(400, 107, "invalid JSON");
        engine::Json changes = *body_;
        stripReserved(changes);
        engine::Json& object = touch({"parse", "classes", path[1], id});
        // Merges at the top level only: {"a":1,"b":2} changed by {"b":3} keeps a and gets b 3,
        // while a nested object is replaced whole.
        for (auto& [k, v] : changes.items()) object[k] = v;
        object["updatedAt"] = isoTime(now);
        return JsonAnswer(200, engine::Json{{"updatedAt", object["updatedAt"]}});
    }
    if (method == "DELETE") {
        erase({"parse", "classes", path[1], id});
        return JsonAnswer(200, engine::Json::object());
    }
    return parseError(405, 101, "objects take GET, PUT and DELETE");
}

}  // namespace farmcloud
