#include "engine/io/PlayerPrefs.h"

#include <map>
#include <variant>

// In-memory store until the persistent one lands.
namespace engine {
namespace {
std::map<std::string, std::variant<int, std::string>>& store() {
    static std::map<std::string, std::variant<int, std::string>> s;
    return s;
}
}  // namespace

bool PlayerPrefs::HasKey(const std::string& key) { return store().count(key) > 0; }
int PlayerPrefs::GetInt(const std::string& key, int d) {
    auto it = store().find(key);
    if (it == store().end()) return d;
    if (auto* v = std::get_if<int>(&it->second)) return *v;
    return d;
}
std::string PlayerPrefs::GetString(const std::string& key, const std::string& d) {
    auto it = store().find(key);
    if (it == store().end()) return d;
    if (auto* v = std::get_if<std::string>(&it->second)) return *v;
    return d;
}
void PlayerPrefs::SetInt(const std::string& key, int value) { store()[key] = value; }
void PlayerPrefs::SetString(const std::string& key, const std::string& value) { store()[key] = value; }
void PlayerPrefs::DeleteKey(const std::string& key) { store().erase(key); }
void PlayerPrefs::DeleteAll() { store().clear(); }
void PlayerPrefs::Save() {}

}  // namespace engine
