// Hooks (the seams through which a lower folder calls up) and the class-wide reset registry.
#include <string>

#include <gtest/gtest.h>

#include "engine/core/ClassState.h"
#include "engine/core/Hook.h"
#include "engine/core/World.h"

namespace {

// Declared as a caller would: a class-wide slot named after its answer.
struct Caller {
    static inline engine::Hook<int(int)> Doubler_Twice{"Doubler.Twice"};
    static inline engine::Hook<void(std::string&)> Greeter_Greet{"Greeter.Greet"};
    static inline int counter = 3;
    static inline std::string word = "start";
};
const engine::ClassState resetCaller("Caller", Caller::counter, Caller::word);

TEST(Hooks, EmptyUntilFilledAndObservableInATest) {
    auto& hook = Caller::Doubler_Twice;
    EXPECT_FALSE(hook.Filled());
    EXPECT_EQ(hook(21), 0) << "an empty hook answers the empty value";
    EXPECT_EQ(hook.Calls(), 1);
    EXPECT_STREQ(hook.Name(), "Doubler.Twice");

    std::string said;
    Caller::Greeter_Greet(said);
    EXPECT_EQ(said, "") << "an empty void hook does nothing";

    // A test's answer fires until the next world reset.
    int seen = 0;
    hook.Set([&](int x) {
        seen = x;
        return x * 2;
    });
    EXPECT_TRUE(hook.Filled());
    EXPECT_EQ(hook(21), 42);
    EXPECT_EQ(seen, 21);
    engine::World::Get().Reset();
    EXPECT_FALSE(hook.Filled());
    EXPECT_EQ(hook.Calls(), 0);

    // The filled answer stays across resets; a test's answer stands in front of it.
    hook.Fill([](int x) { return x + 1; });
    engine::World::Get().Reset();
    EXPECT_EQ(hook(1), 2);
    hook.Set([](int) { return -1; });
    EXPECT_EQ(hook(1), -1);
    engine::World::Get().Reset();
    EXPECT_EQ(hook(1), 2);
    hook.Fill(nullptr);
}

TEST(ClassState, AWorldResetPutsClassWideFieldsBack) {
    Caller::counter = 99;
    Caller::word = "changed";
    engine::World::Get().Reset();
    EXPECT_EQ(Caller::counter, 3);
    EXPECT_EQ(Caller::word, "start");
    const auto owners = engine::ClassState::Owners();
    for (const char* owner : {"Caller", "PlayerController", "ActionController", "DataManager", "TimeManager"})
        EXPECT_NE(std::find(owners.begin(), owners.end(), owner), owners.end()) << owner;
}

}  // namespace
