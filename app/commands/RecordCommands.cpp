// Harness commands over the records and the preference store.
#include <cerrno>
#include <cstdlib>

#include "app/Commands.h"
#include "data/DataManager.h"
#include "data/Local.h"
#include "engine/io/PlayerPrefs.h"

namespace app {

using engine::Json;
using engine::harness::Context;
using engine::harness::Result;

namespace {

// Checks that the registry has started before looking up the name, so that case gets its own
// message instead of reading as an unknown class. On nullptr the error text is filled in; on
// success it is left as it was.
Brindle::PantrelObject* findRecord(const std::string& name, std::string& error) {
    if (!Brindle::Local::IsInitialised()) {
        error = "the registry has not started";
        return nullptr;
    }
    auto* r = Brindle::Local::Find(name);
    if (!r) error = "no record class '" + name + "'";
    return r;
}

// The member at a dotted path ("profile.0.Money"); nullptr when there is none.
Json* at(Json& root, const std::string& path) {
    // Walks one dotted part per turn: "profile.0.Money" takes a member, then an array index, then
    // a member. The result points into root, so it lasts only as long as that document does, and
    // writing through it changes the document.
    Json* node = &root;
    size_t start = 0;
    // With <= the loop still runs when start equals the length. An empty path, or a trailing dot
    // as in "profile.", then yields an empty part and nullptr, not the node reached so far.
    while (start <= path.size()) {
        size_t dot = path.find('.', start);
        std::string part = path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        if (part.empty()) return nullptr;
        if (node->is_object()) {
            auto it = node->find(part);
            if (it == node->end()) return nullptr;
            node = &*it;
        } else if (node->is_array()) {
            char* end = nullptr;
            errno = 0;
            unsigned long i = std::strtoul(part.c_str(), &end, 10);
            // The index must use up the whole part and lie inside the array: "2" on two elements
            // gives nullptr. The minus sign is tested separately because strtoul accepts it and
            // wraps the number round.
            if (errno || !end || *end || part[0] == '-' || i >= node->size()) return nullptr;
            node = &(*node)[i];
        } else {
            return nullptr;
        }
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return node;
}

// The text after the first n words of the arguments, spaces inside kept.
std::string restAfterWords(const std::string& args, int n) {
    // Each turn skips blanks, then one word. With n = 2, "set name Old  Farm" gives "Old  Farm".
    // Too few words, or nothing after them, gives an empty string.
    size_t pos = 0;
    for (int i = 0; i < n; ++i) {
        pos = args.find_first_not_of(" \t", pos);
        if (pos == std::string::npos) return "";
        pos = args.find_first_of(" \t", pos);
        if (pos == std::string::npos) return "";
    }
    pos = args.find_first_not_of(" \t", pos);
    return pos == std::string::npos ? "" : args.substr(pos);
}

Result prefCommand(Context& c) {
    const auto& w = c.words;
    if (w.size() >= 2 && w[0] == "get" && w.size() == 2) {
        auto v = engine::PlayerPrefs::Get(w[1]);
        // A key that is not stored answers with a null value and counts as success, so a script
        // can tell it from a failed command.
        if (!v) return Result::Value(Json());
        if (auto* i = std::get_if<int>(&*v)) return Result::Value(Json(*i));
        return Result::Value(Json(std::get<std::string>(*v)));
    }
    if (w.size() >= 2 && w[0] == "set") {
        // Takes the text from the raw arguments, past "set" and the key, because the split words
        // would lose its spacing. With no text after the key, an empty string is stored.
        if (!engine::PlayerPrefs::SetString(w[1], restAfterWords(c.args, 2)))
            return Result::Fail("the preference store did not take '" + w[1] + "'");
        return Result::Ok();
    }
    if (w.size() == 3 && w[0] == "int") {
        char* end = nullptr;
        errno = 0;
        long n = std::strtol(w[2].c_str(), &end, 10);
        // The range is tested while the number is still a long, before it is narrowed to int.
        // Where long itself has 32 bits, errno catches the overflow instead.
        if (errno || !end || *end || n < INT32_MIN || n > INT32_MAX) return Result::Fail("usage: pref int KEY N");
        if (!engine::PlayerPrefs::SetInt(w[1], static_cast<int>(n)))
            return Result::Fail("the preference store did not take '" + w[1] + "'");
        return Result::Ok();
    }
    if (w.size() == 2 && w[0] == "has") return Result::Value(Json(engine::PlayerPrefs::HasKey(w[1])));
    return Result::Fail("usage: pref get KEY | pref set KEY TEXT | pref int KEY N | pref has KEY");
}

}  // namespace

void AddRecordCommands(engine::harness::CommandTable& t) {
    t.Add("record", "record CLASS: the record's JSON form", [](Context& c) {
        if (c.words.size() != 1) return Result::Fail("usage: record CLASS");
        std::string error;
        auto* r = findRecord(c.words[0], error);
        if (!r) return Result::Fail(error);
        return Result::Value(r->ToJson());
    });
    t.Add("get", "get CLASS PATH: a field of a record by a dotted path (profile.0.Money)", [](Context& c) {
        if (c.words.size() != 2) return Result::Fail("usage: get CLASS PATH");
        std::string error;
        auto* r = findRecord(c.words[0], error);
        if (!r) return Result::Fail(error);
        // The path is looked up in a JSON form built for this call, so reading a field leaves the
        // record alone.
        Json j = r->ToJson();
        Json* v = at(j, c.words[1]);
        if (!v) return Result::Fail(c.words[0] + " has no field '" + c.words[1] + "'");
        return Result::Value(*v);
    });
    t.Add("set", "set CLASS PATH JSON: sets a field of a record in memory", [](Context& c) {
        if (c.words.size() < 3) return Result::Fail("usage: set CLASS PATH JSON");
        std::string error;
        auto* r = findRecord(c.words[0], error);
        if (!r) return Result::Fail(error);
        std::string bad;
        // The value is everything after CLASS and PATH, so JSON with spaces in it needs no
        // quoting.
        auto value = engine::harness::ParseScriptJson(restAfterWords(c.args, 2), bad);
        if (!value) return Result::Fail("set: " + bad);
        Json j = r->ToJson();
        // Only a place that already exists can be set: a misspelt member or an index past the end
        // fails here and adds nothing.
        Json* slot = at(j, c.words[1]);
        if (!slot) return Result::Fail(c.words[0] + " has no field '" + c.words[1] + "'");
        *slot = std::move(*value);
        // The edited JSON is read into a new object of the same class first. If a field does not
        // take its value, the command fails with the first error and the live record keeps its old
        // fields.
        auto fresh = r->NewOfSameClass();
        engine::ReadReport report;
        fresh->FromJson(j, &report);
        if (!report.ok()) return Result::Fail(c.words[0] + ": " + report.errors.front());
        r->AssignFields(*fresh);  // the record keeps its change mark
        return Result::Ok();
    });
    t.Add("save", "save: DataManager.SaveProfile", [](Context&) {
        // Both save and reset refuse to run before the registry has started. Save also reports a
        // failed write, while reset has no outcome to check.
        if (!Brindle::Local::IsInitialised()) return Result::Fail("the registry has not started");
        if (!Brindle::DataManager::SaveProfile()) return Result::Fail("the save could not be written");
        return Result::Ok();
    });
    t.Add("reset", "reset: DataManager.ResetProfile", [](Context&) {
        if (!Brindle::Local::IsInitialised()) return Result::Fail("the registry has not started");
        Brindle::DataManager::ResetProfile();
        return Result::Ok();
    });
    t.Add("pref", "pref get KEY | set KEY TEXT | int KEY N | has KEY: the preference store", prefCommand);
}

}  // namespace app
