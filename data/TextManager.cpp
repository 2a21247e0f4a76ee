/*
 * Keeps the texts in one map by key and answers lookups from it in the current language. The first
 * HasKey or GetText fills the map through Init, so no caller has to load the tables beforehand.
 * ChooseLanguage and SetLanguage store the choice under "Lang" and set currentLang before they run
 * the listeners, so a listener that calls GetText already receives the new language.
 */
#include "data/TextManager.h"

#include <map>

#include "engine/base/Application.h"
#include "engine/base/Log.h"
#include "engine/core/ClassState.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/io/Resources.h"
#include "engine/render/Pictures.h"

namespace Brindle {

using engine::Log;
using engine::PlayerPrefs;

std::string TextManager::currentLang = "EN";

static const engine::ClassState resetText("TextManager", [] { TextManager::Reset(); });
std::unordered_map<std::string, TextData> TextManager::allText;
const std::vector<std::string> TextManager::textFiles = {
    "ItemDetail", "Interface", "NpcDialog",  "MailMessage", "StoryDialog", "TutorialDialog", "CheerDialog",
    "TipDialog",  "MiniGame",  "QuestTitle", "AnimalDialog", "SignDialog", "AreaDetail"};

namespace {
// Built on the first call, so a listener can be added while the globals of other files are still
// being set up. The map is ordered by id, so listeners run in the order they were added.
std::map<int, std::function<void()>>& listeners() {
    static std::map<int, std::function<void()>> l;
    return l;
}
// Reset leaves this counter alone, so an id from before it cannot remove a listener added later.
int g_nextListener = 1;

bool isLanguage(const std::string& lang) { return lang == "EN" || lang == "TH"; }

// The labels of the picture table are keys of these tables, in the current language.
const bool g_pictureLabels = [] {
    // HasKey is asked first because GetText logs an error for an unknown key; here such a key just
    // gives an empty string.
    engine::Pictures::SetTextSource([](const std::string& key) {
        return TextManager::HasKey(key) ? TextManager::GetText(key) : std::string();
    });
    return true;
}();
}  // namespace

std::string TextManager::Replace(std::string text, const std::string& mark, const std::string& value) {
    // An empty mark is found at every position, so the loop below would not end.
    if (mark.empty()) return text;
    // The search resumes behind the inserted value, so a value that itself contains the mark is
    // not replaced again.
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size()))
        text.replace(at, mark.size(), value);
    return text;
}

void TextManager::Init() {
    if (!allText.empty()) return;
    for (const std::string& path : engine::Resources::List("Text")) {
        auto text = engine::Resources::LoadText(path);
        if (!text) continue;
        LocalizeData data;
        std::string error;
        if (!data.Init(*text, &error)) {
            Log::Error("TextManager: " + path + " skipped: " + error);
            continue;
        }
        for (auto& row : data.textList) {
            if (allText.count(row.ID)) {
                Log::Warning(row.ID + " : TextManager: Init: Duplicate key");
                continue;
            }
            // The key is copied because the row, its ID included, is moved into the map in the
            // same call.
            std::string id = row.ID;
            allText.emplace(std::move(id), std::move(row));
        }
    }
}

bool TextManager::HasKey(const std::string& id) {
    Init();
    return allText.count(id) != 0;
}

std::string TextManager::GetText(const std::string& id) {
    Init();
    auto it = allText.find(id);
    if (it == allText.end()) {
        Log::Error("noId " + id);
        return "";
    }
    std::string text;
    if (currentLang == "EN") text = it->second.EN;
    else if (currentLang == "TH") text = it->second.TH;
    std::string out;
    out.reserve(text.size());
    // A backslash followed by 'n' is two characters in the table and becomes one line break, so
    // the 5 characters of a\nbc become 4. Any other backslash, also one at the very end, is kept.
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

void TextManager::ChooseLanguage() {
    std::string before = currentLang;
    if (PlayerPrefs::HasKey("Lang")) {
        std::string stored = PlayerPrefs::GetString("Lang");
        if (isLanguage(stored)) {
            currentLang = stored;
        } else {
            Log::Warning("TextManager: stored language '" + stored + "' is unknown; English is used");
            currentLang = "EN";
            PlayerPrefs::SetString("Lang", "EN");
        }
    } else if (engine::Application::systemLanguage == "Thai") {
        currentLang = "TH";
        PlayerPrefs::SetString("Lang", "TH");
    } else {
        currentLang = "EN";
        PlayerPrefs::SetString("Lang", "EN");
    }
    if (currentLang != before) notify();
}

void TextManager::SetLanguage(const std::string& lang) {
    std::string chosen = lang;
    if (!isLanguage(chosen)) {
        Log::Warning("TextManager: no language '" + lang + "'; English is used");
        chosen = "EN";
    }
    // Stored even when the language stays the same, so the preference holds the player's choice in
    // either case.
    PlayerPrefs::SetString("Lang", chosen);
    if (chosen == currentLang) return;
    currentLang = chosen;
    notify();
}

int TextManager::AddLanguageChanged(std::function<void()> listener) {
    int id = g_nextListener++;
    listeners()[id] = std::move(listener);
    return id;
}

void TextManager::RemoveLanguageChanged(int id) { listeners().erase(id); }

void TextManager::notify() {
    // A listener may remove itself (a label destroyed by the change).
    auto copy = listeners();
    // The lookup in the live map skips a listener that an earlier one removed in this round. One
    // added during the round waits for the next change.
    for (auto& [id, call] : copy)
        if (listeners().count(id)) call();
}

void TextManager::Reset() {
    allText.clear();
    currentLang = "EN";
    listeners().clear();
}

}  // namespace Brindle
