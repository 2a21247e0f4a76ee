#include "online/CloudSave.h"

#include <memory>
#include <vector>

#include "data/Local.h"
#include "engine/io/JsonText.h"

namespace Brindle {

using engine::Json;

Json CloudSave::Build() {
    Json save = Json::object();
    if (!Local::profilePantrel) return save;
    for (const auto& r : Local::profilePantrel->Objects)
        save[r->ClassName()] = engine::ParseJson(r->JsonText()).value_or(Json::object());
    return save;
}

Json CloudSave::BuildTexts() {
    Json save = Json::object();
    if (!Local::profilePantrel) return save;
    for (const auto& r : Local::profilePantrel->Objects) save[r->ClassName()] = r->JsonText();
    return save;
}

void CloudSave::RestoreDropped(Json& value, const Json& shape) {
    if (!value.is_object() || !shape.is_object()) return;
    for (const auto& [k, s] : shape.items()) {
        auto it = value.find(k);
        if (it == value.end()) {
            if (s.is_array()) value[k] = Json::array();
            else if (s.is_object()) {
                value[k] = Json::object();
                RestoreDropped(value[k], s);
            }
            continue;
        }
        if (s.is_object()) RestoreDropped(*it, s);
        else if (s.is_array() && !s.empty() && it->is_array())
            for (auto& e : *it) RestoreDropped(e, s[0]);
    }
}

namespace {
// A shape of lists and objects only: the database keeps nothing of it when every list is empty.
bool vanishesWhenEmpty(const Json& shape) {
    if (!shape.is_object()) return false;
    for (const auto& [k, s] : shape.items())
        if (!s.is_array() && !vanishesWhenEmpty(s)) return false;
    return true;
}
}  // namespace

bool CloudSave::Apply(const Json& save, std::string* error, int* loaded) {
    if (loaded) *loaded = 0;
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (!Local::profilePantrel) return fail("the record store is not open");
    if (!save.is_object()) return fail("the cloud save is not an object");
    std::vector<std::pair<Profile*, std::unique_ptr<PantrelObject>>> read;
    for (const auto& r : Local::profilePantrel->Objects) {
        auto it = save.find(r->ClassName());
        const Json shape = r->Schema();
        Json value;
        if (it == save.end() || it->is_null()) {
            // A record that only a write of it all empty could have left out
            // was empty; any other stays as it is.
            if (!vanishesWhenEmpty(shape)) continue;
            value = Json::object();
        } else if (it->is_string()) {
            auto parsed = engine::ParseJson(it->get<std::string>());
            if (!parsed) return fail(std::string(r->ClassName()) + " is not JSON text");
            value = std::move(*parsed);
        } else {
            value = *it;
        }
        if (!value.is_object()) return fail(std::string(r->ClassName()) + " is not a record");
        RestoreDropped(value, shape);
        auto fresh = r->NewOfSameClass();
        std::string why;
        // A member read only in part (a text where a number belongs) would mix
        // this save with the device's: the save is taken whole or not at all.
        engine::ReadReport problems;
        if (!fresh->TryInit(engine::DumpJson(value), TextForm::JsonOnly, &why, &problems))
            return fail(std::string(r->ClassName()) + ": " + why);
        if (!problems.ok()) return fail(std::string(r->ClassName()) + ": " + problems.Summary());
        if (!fresh->Complete()) return fail(std::string(r->ClassName()) + " lacks what the game needs");
        read.emplace_back(r.get(), std::move(fresh));
    }
    for (auto& [record, fresh] : read) record->AssignFields(*fresh);
    if (loaded) *loaded = static_cast<int>(read.size());
    return true;
}

}  // namespace Brindle
