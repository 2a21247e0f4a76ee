#include "data/records/ServiceConfigs.h"

#include <array>

namespace Brindle {

namespace {
// Names the game and its staff use in the park; typed alone they always pass.
constexpr std::array<const char*, 7> kExemptWords = {"velmora", "gm", "play", "npc", "admin", "tillbrook", "sowfield"};
constexpr const char* kBlank = "^_^";
}  // namespace

std::string ForbiddenWordConfig::CheckThisWordCanUseInChat(const std::string& word) const {
    for (const char* exempt : kExemptWords)
        if (word == exempt) return word;
    std::string text = word;
    // Every listed word is blanked, in list order; an empty entry would match
    // everywhere and is skipped. Scanning resumes after each blank so that a
    // word can never match inside the text put in its place.
    for (const auto& forbidden : words) {
        if (forbidden.empty()) continue;
        size_t at = text.find(forbidden);
        while (at != std::string::npos) {
            text.replace(at, forbidden.size(), kBlank);
            at = text.find(forbidden, at + std::char_traits<char>::length(kBlank));
        }
    }
    return text;
}

}  // namespace Brindle
