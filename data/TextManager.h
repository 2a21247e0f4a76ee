#pragma once
// Every text the player sees, by key, in English ("EN") or Thai ("TH"), from
// the packaged tables in resources/Text/. Callers join keys from ids
// (id + "Name", "NPC_" + id) and fill placeholders such as "[money]" themselves.
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "data/LocalizeData.h"

namespace Brindle {

class TextManager {
public:
    // "EN" or "TH"; "EN" until the boot chooses.
    static std::string currentLang;
    static std::unordered_map<std::string, TextData> allText;
    // The tables as they are organised; loading reads whatever lies in Text/.
    static const std::vector<std::string> textFiles;

    // Loads every table under Text/ once; nothing when keys are already loaded.
    // A table that is not valid XML of the text form is logged and skipped; a
    // key already loaded keeps its first text.
    static void Init();
    // The key's text in the current language with "\n" pairs made line breaks;
    // "" for an unknown key (logged "noId " + key) or another language.
    static std::string GetText(const std::string& id);
    static bool HasKey(const std::string& id);
    // The text with every occurrence of a placeholder ("[money]") replaced.
    static std::string Replace(std::string text, const std::string& mark, const std::string& value);

    // The boot's choice: the stored "Lang"; else Thai on a Thai device, English
    // otherwise, written to "Lang". A stored value other than "EN" or "TH" is
    // taken as "EN" and written back.
    static void ChooseLanguage();
    // The title menu's switch: sets the language ("EN" or "TH"), stores it in
    // "Lang" and tells the listeners.
    static void SetLanguage(const std::string& lang);

    // Called after the language changed through ChooseLanguage or SetLanguage.
    static int AddLanguageChanged(std::function<void()> listener);
    static void RemoveLanguageChanged(int id);

    // Forgets the tables, the language and the listeners (a clean run for tests).
    static void Reset();

private:
    static void notify();
};

}  // namespace Brindle
