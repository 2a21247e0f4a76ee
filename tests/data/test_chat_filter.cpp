#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/records/ServiceConfigs.h"

using namespace Brindle;

namespace {

struct Case {
    std::vector<std::string> words;
    std::string text;
    std::string expected;
};

TEST(ChatFilter, BlanksEveryListedWordTheTextContains) {
    const std::vector<Case> cases = {
        {{"bad", "ugly"}, "bad and ugly", "^_^ and ^_^"},        // every listed word, not only the first
        {{"bad"}, "bad bad badge", "^_^ ^_^ ^_^ge"},             // every occurrence
        {{"bad"}, "Bad", "Bad"},                                 // case counts
        {{"bad"}, "good day", "good day"},                       // nothing listed
        {{}, "anything goes", "anything goes"},                  // empty list
        {{"", "bad"}, "a bad day", "a ^_^ day"},                 // empty entries are skipped
        {{""}, "hello", "hello"},
        {{"admin"}, "admin", "admin"},                           // exempt names pass whole
        {{"admin"}, "admin!", "^_^!"},                           // ...but not with anything added
        {{"gm", "play"}, "gm", "gm"},
        {{"gm", "play"}, "play gm", "^_^ ^_^"},
        {{"^"}, "a^b", "a^_^b"},                                 // the blank itself is not searched again
        {{"aa"}, "aaaa", "^_^^_^"},
        {{"ควาย"}, "เธอควายจริง", "เธอ^_^จริง"},
    };
    for (const auto& c : cases) {
        ForbiddenWordConfig filter;
        filter.words = c.words;
        EXPECT_EQ(filter.CheckThisWordCanUseInChat(c.text), c.expected) << "text: " << c.text;
    }
}

TEST(ChatFilter, AllSevenExemptNamesPass) {
    ForbiddenWordConfig filter;
    filter.words = {"velmora", "gm", "play", "npc", "admin", "tillbrook", "sowfield"};
    for (const auto& name : filter.words) EXPECT_EQ(filter.CheckThisWordCanUseInChat(name), name);
    EXPECT_EQ(filter.CheckThisWordCanUseInChat("npcs"), "^_^s");
}

}  // namespace
