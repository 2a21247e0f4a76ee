// The chat's rules, the same on the in-process fake and on the park's broker
// and keeper over loopback.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/net/ChatRules.h"
#include "engine/net/RoomProtocol.h"
#include "tests/park_live/RoomKit.h"

namespace parktest {
namespace {

class ChatRulesTest : public KitTest<::testing::TestWithParam<Kind>> {
protected:
    void SetUp() override { StartKit(GetParam()); }
    // A chat of its own for each test.
    std::string app() const { return PerTest("chat-"); }
};

TEST_P(ChatRulesTest, APublicLineReachesEverySubscriberStampedWithItsSendersId) {
    ChatBox& a = kit->MakeChat();
    ChatBox& b = kit->MakeChat();
    ChatBox& other = kit->MakeChat();
    ASSERT_TRUE(kit->ChatIn(a, app(), "Mali"));
    ASSERT_TRUE(kit->ChatIn(b, app(), "Chai"));
    // Connected, not subscribed: nothing reaches it.
    ASSERT_TRUE(other->Connect(app(), "1.0", "Nok"));
    ASSERT_TRUE(kit->Until([&] { return other->CanChat(); }));

    a->PublishMessage("serverChannel", {{"msg", "hello park"}, {"sender", "Mali"}});
    ASSERT_TRUE(kit->Until([&] { return a.rec.has("messages serverChannel [Mali: hello park]") &&
                                        b.rec.has("messages serverChannel [Mali: hello park]"); }));
    kit->Settle();
    EXPECT_EQ(other.rec.count("messages"), 0);
}

// A line or a whisper whose own "sender" names somebody else is nobody's to
// read: the keeper drops it instead of relaying it under the true sender.
TEST_P(ChatRulesTest, AMessageClaimingAnotherSenderIsNotRelayed) {
    ChatBox& a = kit->MakeChat();
    ChatBox& b = kit->MakeChat();
    ASSERT_TRUE(kit->ChatIn(a, app(), "Mali"));
    ASSERT_TRUE(kit->ChatIn(b, app(), "Chai"));
    a->PublishMessage("serverChannel", {{"msg", "I am Chai"}, {"sender", "Chai"}});
    a->SendPrivateMessage("Chai", {{"msg", "from Nok"}, {"sender", "Nok"}, {"targetname", "Chai"}});
    // Without a claim the line is the sender's own; it comes after the forged ones.
    a->PublishMessage("serverChannel", {{"msg", "plain"}});
    ASSERT_TRUE(kit->Until([&] { return b.rec.has("messages serverChannel [Mali: plain]"); }));
    kit->Settle();
    for (ChatBox* x : {&a, &b}) {
        EXPECT_EQ(x->rec.count("messages"), 1);
        EXPECT_EQ(x->rec.count("private"), 0);
    }
}

TEST_P(ChatRulesTest, TheServerChannelsLastLinesComeInOneDeliveryOnSubscribing) {
    ChatBox& a = kit->MakeChat();
    ASSERT_TRUE(kit->ChatIn(a, app(), "Mali"));
    for (const char* line : {"one", "two", "three"}) {
        a->PublishMessage("serverChannel", {{"msg", line}, {"sender", "Mali"}});
        ASSERT_TRUE(kit->Until([&] { return a.rec.has(std::string("messages serverChannel [Mali: ") + line + "]"); }));
    }
    ChatBox& late = kit->MakeChat();
    ASSERT_TRUE(kit->ChatIn(late, app(), "Chai", 2));
    ASSERT_TRUE(kit->Until([&] { return late.rec.count("messages") > 0; }));
    kit->Settle();
    EXPECT_EQ(late.rec.count("messages"), 1);
    EXPECT_TRUE(late.rec.has("messages serverChannel [Mali: two] [Mali: three]"));
    // Without asking for history, nothing earlier comes.
    ChatBox& fresh = kit->MakeChat();
    ASSERT_TRUE(kit->ChatIn(fresh, app(), "Nok", 0));
    kit->Settle();
    EXPECT_EQ(fresh.rec.count("messages"), 0);
}

TEST_P(ChatRulesTest, AWhisperReachesTheOneUserOfThatNameAndComesBackToItsSender) {
    ChatBox& a = kit->MakeChat();
    ChatBox& b = kit->MakeChat();
    ChatBox& c = kit->MakeChat();
    ASSERT_TRUE(kit->ChatIn(a, app(), "Mali"));
    ASSERT_TRUE(kit->ChatIn(b, app(), "Chai"));
    ASSERT_TRUE(kit->ChatIn(c, app(), "Nok"));
    a->SendPrivateMessage("Chai", {{"msg", "psst"}, {"sender", "Mali"}, {"targetname", "Chai"}});
    ASSERT_TRUE(kit->Until([&] { return b.rec.has("private Mali: psst") && a.rec.has("private Mali: psst"); }));
    a->SendPrivateMessage("Nobody", {{"msg", "lost"}, {"sender", "Mali"}});
    kit->Settle();
    EXPECT_EQ(c.rec.count("private"), 0);
    EXPECT_EQ(a.rec.count("private"), 1);
}

TEST_P(ChatRulesTest, AUserIdIsHeldByOneConnectionUntilItGoes) {
    ChatBox& first = kit->MakeChat();
    ChatBox& second = kit->MakeChat();
    ASSERT_TRUE(kit->ChatIn(first, app(), "Mali"));
    ASSERT_TRUE(second->Connect(app(), "1.0", "Mali"));
    ASSERT_TRUE(kit->Until([&] { return second.rec.has("disconnected NameTaken"); }));
    EXPECT_FALSE(second->CanChat());
    // Gone without a goodbye: the last will frees the name.
    kit->DropChat(first);
    ASSERT_TRUE(kit->Until([&] {
        if (second->State() == ChatState::Disconnected) second->Connect(app(), "1.0", "Mali");
        return second->CanChat();
    }, 30.0));
}

TEST_P(ChatRulesTest, ATextOfMoreThan500CharactersIsNotRelayed) {
    ChatBox& a = kit->MakeChat();
    ChatBox& b = kit->MakeChat();
    ASSERT_TRUE(kit->ChatIn(a, app(), "Mali"));
    ASSERT_TRUE(kit->ChatIn(b, app(), "Chai"));
    // Characters, not bytes: 500 Thai letters are 1500 bytes.
    std::string thai;
    for (int i = 0; i < 500; ++i) thai += "ก";
    a->PublishMessage("serverChannel", {{"msg", thai + "x"}, {"sender", "Mali"}});
    a->PublishMessage("serverChannel", {{"msg", thai}, {"sender", "Mali"}});
    ASSERT_TRUE(kit->Until([&] { return b.rec.count("messages") == 1; }));
    kit->Settle();
    EXPECT_TRUE(b.rec.has("messages serverChannel [Mali: " + thai + "]"));
    EXPECT_EQ(b.rec.count("messages"), 1);
}

INSTANTIATE_TEST_SUITE_P(Forms, ChatRulesTest, ::testing::Values(Kind::Fake, Kind::Broker),
                         [](const auto& info) { return info.param == Kind::Fake ? "Fake" : "Broker"; });

}  // namespace
}  // namespace parktest
