// The park's chat: the controller over the fake chat and the chat panel's lines and sending.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/ui/Widgets.h"
#include "park/BalloonController.h"
#include "park/BalloonWidget.h"
#include "park/ChatController.h"
#include "park/ChatUIController.h"
#include "tests/park/ParkFixture.h"

namespace parktest {
namespace {

using Brindle::ChatController;
using Brindle::ChatType;
using Brindle::ChatUIController;

// Records what the peer's chat connection receives as plain strings, with private messages marked
// by a "private " prefix, so a test can count exact lines.
struct Heard : engine::net::ChatListener {
    std::vector<std::string> lines;
    void OnGetMessages(const std::string&, const std::vector<std::string>& senders,
                       const std::vector<engine::net::ChatMessage>& messages) override {
        // The two vectors run in parallel: sender i belongs to message i. The name comes from the
        // delivery, not from the message's own "sender" field.
        for (size_t i = 0; i < messages.size(); ++i) lines.push_back(senders[i] + ": " + messages[i].at("msg"));
    }
    void OnPrivateMessage(const std::string& sender, const engine::net::ChatMessage& m, const std::string&) override {
        lines.push_back("private " + sender + ": " + m.at("msg"));
    }
};

class ParkChatTest : public ParkTest {
protected:
    ChatController* chat() { return ChatController::Instance(); }
    ChatUIController* ui() { return ChatUIController::Instance(); }
    // In the park as Mali with Chai in the room and on the chat.
    void enterWithChai() {
        // A failed ASSERT in a helper returns from the helper only; the calling test still goes on
        // to its next statement.
        ASSERT_TRUE(enter("Mali"));
        joinPeer("Chai");
        chatPeer("Chai");
        peerChat->listener = &heard;
        // Being connected is not enough. The channel subscription completes separately, so the
        // wait also needs a channel in the list before any test talks.
        ASSERT_TRUE(until([&] { return chat()->IsConnected() && !chat()->channelList.empty(); }));
    }
    // Returns a copy, so a test can keep or index the lines while the panel goes on adding to its
    // own list.
    std::vector<std::string> all() const {
        return {ChatUIController::Instance()->AllLines().begin(), ChatUIController::Instance()->AllLines().end()};
    }
    std::vector<std::string> whispers() const {
        return {ChatUIController::Instance()->WhisperLines().begin(),
                ChatUIController::Instance()->WhisperLines().end()};
    }
    // The sender argument only fills the message's "sender" field. The message still leaves
    // through Chai's connection, which lets a test claim another name.
    void peerSays(const std::string& text, const std::string& sender = "Chai") {
        peerChat->PublishMessage("serverChannel", {{"msg", text}, {"sender", sender}});
        step(0.2f);
    }
    Heard heard;
};

TEST_F(ParkChatTest, LinesOfEachKindWithTheirColoursAndTheNewlineRule) {
    enterWithChai();
    // One call to AddTextForTab and what it must leave behind. An empty allLine means the line
    // must not appear in the all list.
    struct Case {
        std::string text, player;
        ChatType type;
        bool mine;
        std::string target, allLine;
        bool inWhisper;
    };
    const std::vector<Case> cases = {
        {"hi all", "Mali", ChatType::PUBLIC, true, "", "<color=\"#3B1D09FF\">Mali: hi all</color>", false},
        {"hello", "Chai", ChatType::PUBLIC, false, "", "Chai: hello", false},
        {"psst", "Mali", ChatType::WHISPER, true, "Chai", "<color=\"#001A02FF\">To[Chai]: psst</color>", true},
        {"yes?", "Chai", ChatType::WHISPER, false, "", "<color=\"#032103FF\">From[Chai]: yes?</color>", true},
        {"no Nok name.", "", ChatType::SERVER, false, "", "<color=\"#360000FF\">no Nok name.</color>", true},
        {"<b>x</b> & y", "<Chai>", ChatType::PUBLIC, false, "", "&lt;Chai&gt;: &lt;b&gt;x&lt;/b&gt; &amp; y", false},
        {"school", "Chai", ChatType::SCHOOL, false, "", "", false},
    };
    // Running totals of the lines expected so far. After the whole table they stand at 6 and 3:
    // the school row adds to neither, and only the two whispers and the server line reach the
    // whisper list.
    size_t allCount = 0, whisperCount = 0;
    for (const auto& c : cases) {
        ui()->AddTextForTab(c.text, c.player, c.type, c.mine, c.target);
        if (c.allLine.empty()) {
            EXPECT_EQ(all().size(), allCount) << c.text;
            continue;
        }
        ASSERT_EQ(all().size(), ++allCount) << c.text;
        EXPECT_EQ(all().back(), c.allLine);
        if (c.inWhisper) {
            ASSERT_EQ(whispers().size(), ++whisperCount);
            EXPECT_EQ(whispers().back(), c.allLine);
        } else {
            EXPECT_EQ(whispers().size(), whisperCount) << "public lines stay out of the whisper tab";
        }
    }
    // The lists' labels: one line each, joined by newlines, the first without one.
    auto* label = ui()->allTextList.Get<engine::Text>(ui()->gameObject);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text.substr(0, cases[0].allLine.size() + 1), cases[0].allLine + "\n");
    EXPECT_EQ(std::count(label->text.begin(), label->text.end(), '\n'), static_cast<long>(allCount - 1));
    // Row 5 carries markup in both the name and the text. Stripping the stored line must give back
    // the typed characters, which shows they were escaped and not taken as tags.
    EXPECT_EQ(engine::StripRichText(all()[5]), "<Chai>: <b>x</b> & y");
}

TEST_F(ParkChatTest, EachListKeepsItsLast100Lines) {
    enterWithChai();
    for (int i = 0; i < 130; ++i) ui()->AddTextForTab("line " + std::to_string(i), "Chai", ChatType::PUBLIC, false);
    ASSERT_EQ(all().size(), 100u);
    EXPECT_EQ(all().front(), "Chai: line 30");
    EXPECT_EQ(all().back(), "Chai: line 129");
}

TEST_F(ParkChatTest, SubmittingFromEachTab) {
    enterWithChai();
    ui()->OpenCloseChatPanel();
    ASSERT_EQ(ui()->CurrentTab(), "all");
    // The all tab: public, filtered.
    const std::string bad = Brindle::DataManager::forbiddenWordConfig->words.at(0);
    ui()->OnSubmit("you " + bad);
    ASSERT_TRUE(until([&] { return !all().empty(); }, 5.0f));
    EXPECT_EQ(all().back().find(bad), std::string::npos) << all().back();
    // Only the start of the line is compared, because what stands in place of the forbidden word
    // is not fixed here. rfind with position 0 matches at the very beginning or not at all.
    EXPECT_EQ(all().back().rfind(ChatUIController::mainChatAllColor + "Mali: you ", 0), 0u);

    struct Case {
        const char* name;  // the receiver typed on the whisper tab; nullptr: none
        const char* text;
        std::string expectAll;  // the line it adds to the all list
        const char* tabAfter;
    };
    // The row without a receiver comes first, before the loop has typed any name. A submit from
    // the whisper tab then goes out as a public line and moves to the all tab.
    const std::vector<Case> cases = {
        {nullptr, "to everyone", ChatUIController::mainChatAllColor + "Mali: to everyone" + ChatUIController::endColor,
         "all"},
        {"Chai", "just you", ChatUIController::mainChatWhisperColor + "To[Chai]: just you" + ChatUIController::endColor,
         "whisper"},
        {"Nok", "anyone?", ChatUIController::systemColor + "no Nok name." + ChatUIController::endColor, "whisper"},
    };
    for (const auto& c : cases) {
        // Selected anew for each row, since the first row ends on the all tab.
        ui()->ChangeToWhisperTab();
        if (c.name) ui()->input(ui()->whisperNameInput)->SetText(c.name);
        ui()->OnSubmit(c.text);
        // back() needs a line in the list; the filtered message sent above has already put one
        // there.
        ASSERT_TRUE(until([&] { return all().back() == c.expectAll; }, 5.0f)) << c.text << " saw " << all().back();
        EXPECT_EQ(ui()->CurrentTab(), c.tabAfter) << c.text;
        EXPECT_EQ(ui()->input(ui()->whisperInput)->text, "");
        EXPECT_EQ(ui()->input(ui()->allInput)->text, "");
    }
    // The whisper reached Chai, once.
    EXPECT_EQ(std::count(heard.lines.begin(), heard.lines.end(), "private Mali: just you"), 1);
    // An empty text sends nothing.
    size_t before = all().size();
    ui()->OnSubmit("");
    step(0.2f);
    EXPECT_EQ(all().size(), before);
}

TEST_F(ParkChatTest, AWhisperToSomeoneAloneInTheRoomIsNotSent) {
    ASSERT_TRUE(enter("Mali"));
    ASSERT_TRUE(until([&] { return chat()->IsConnected(); }));
    // The name given is the player's own, and no peer has joined, so the refusal comes as a system
    // line in place of a whisper.
    ui()->OpenWhisperTab("Mali");
    EXPECT_FALSE(ui()->CheckWhisper()) << "alone in the room";
    ui()->OnSubmit("echo");
    step(0.2f);
    ASSERT_FALSE(all().empty());
    EXPECT_EQ(all().back(), ChatUIController::systemColor + "no Mali name." + ChatUIController::endColor);
}

TEST_F(ParkChatTest, AWhisperReceivedWhileClosedOpensTheWhisperTabOnItsSender) {
    enterWithChai();
    ASSERT_FALSE(ui()->isOpenChat);
    peerChat->SendPrivateMessage("Mali", {{"msg", "hey"}, {"sender", "Chai"}, {"targetname", "Mali"}});
    ASSERT_TRUE(until([&] { return !whispers().empty(); }, 5.0f));
    EXPECT_TRUE(ui()->isOpenChat);
    EXPECT_EQ(ui()->CurrentTab(), "whisper");
    EXPECT_EQ(ui()->whisperName, "Chai");
    EXPECT_EQ(ui()->input(ui()->whisperNameInput)->text, "Chai");
}

TEST_F(ParkChatTest, PublicLinesShowEveryMessageOfADeliveryAndDropAFakedSender) {
    ASSERT_TRUE(enter("Mali"));
    joinPeer("Chai");
    chatPeer("Chai");
    ASSERT_TRUE(until([&] { return chat()->IsConnected() && !chat()->channelList.empty(); }));
    peerSays("first");
    // Sent over Chai's connection under Mali's name, between two honest lines. If it were shown,
    // the exact comparison below would fail.
    peerSays("I am Mali", "Mali");
    peerSays("second");
    ASSERT_TRUE(until([&] { return all().size() >= 2; }, 5.0f));
    EXPECT_EQ(all(), (std::vector<std::string>{"Chai: first", "Chai: second"}));

    // A later player gets the channel's history in one delivery, every line of it in order.
    chat()->Disconnect();
    ChatController* c = chat();
    c->Init("Mali");
    ASSERT_TRUE(until([&] { return c->IsConnected(); }, 5.0f));
    c->SubscribeToServerChannel();
    ASSERT_TRUE(until([&] { return all().size() >= 4; }, 5.0f));
    // The panel keeps its lines across the reconnect, so the two from the history follow the two
    // already there.
    EXPECT_EQ(all(), (std::vector<std::string>{"Chai: first", "Chai: second", "Chai: first", "Chai: second"}));
}

TEST_F(ParkChatTest, APublicLineShowsABalloonOverItsSpeakerTheOwnAvatarIncluded) {
    enterWithChai();
    ui()->OpenCloseChatPanel();
    ui()->OnSubmit("look up");
    ASSERT_TRUE(until([&] { return !all().empty(); }, 5.0f));
    auto* balloons = Brindle::BalloonController::Instance();
    ASSERT_NE(balloons, nullptr);
    // The balloon is looked up by the object it hangs on, here the anchor of the player's own
    // avatar.
    Brindle::BalloonWidget* b = balloons->BalloonOf(me()->balloonPos.Resolve(me()->gameObject));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->label()->text, "look up");
}

TEST_F(ParkChatTest, AFailedSubscriptionIsAskedForAgain) {
    // Set before entering, so that the first subscription meets the failure. The count being back
    // at 0 at the end proves that a refusal really happened.
    hub->failChatSubscriptions = 1;
    ASSERT_TRUE(enter("Mali"));
    ASSERT_TRUE(until([&] { return chat()->channelList == std::vector<std::string>{"serverChannel"}; }, 10.0f));
    EXPECT_EQ(hub->failChatSubscriptions, 0);
}

TEST_F(ParkChatTest, ALostConnectionIsStartedAgainAfterADoublingWaitUpTo30Seconds) {
    ASSERT_TRUE(enter("Mali"));
    ChatController* c = chat();
    ASSERT_TRUE(until([&] { return c->IsConnected() && !c->channelList.empty(); }));
    // Somebody else holds the name, so every start is refused until they go.
    auto holder = std::make_unique<engine::net::FakeChatClient>(hub);
    // The drop comes first because the name must be free before the holder can connect with it.
    static_cast<engine::net::FakeChatClient*>(c->client())->DropConnection();
    holder->Connect(engine::Settings::Get("parkAppId"), "1.0", "Mali");
    ASSERT_TRUE(until([&] { holder->Service(); return holder->CanChat(); }, 5.0f));
    std::vector<double> waits;
    double scheduled = c->retryAt;
    waits.push_back(scheduled - engine::Time::unscaledTime);
    ASSERT_TRUE(until([&] {
        // The holder was made by this test, so it is serviced by hand on each pass.
        holder->Service();
        // A negative retryAt is not a scheduled start. Each new value is recorded once, as the
        // time left at the moment it is seen.
        if (c->retryAt >= 0.0 && c->retryAt != scheduled) {
            scheduled = c->retryAt;
            waits.push_back(scheduled - engine::Time::unscaledTime);
        }
        // The seventh wait is recorded when scheduled, not when it ends, so the loop needs about
        // 1+2+4+8+16+30 = 61 seconds of the 200 allowed.
        return waits.size() >= 7;
    }, 200.0f));
    // After 16 the doubling would give 32, which the limit cuts to 30.
    const double expected[] = {1, 2, 4, 8, 16, 30, 30};
    for (size_t i = 0; i < 7; ++i) EXPECT_NEAR(waits[i], expected[i], 0.1) << "wait " << i;
    // The name is free again: the next start holds, and the channel is subscribed again.
    holder.reset();
    // A wait of up to 30 seconds may still be running when the name comes free, hence the limit of
    // 40.
    ASSERT_TRUE(until([&] { return c->IsConnected() && !c->channelList.empty(); }, 40.0f));
    // Success puts the delay back to its first value, so the next loss does not begin with the
    // long wait.
    EXPECT_FLOAT_EQ(c->retryDelay, ChatController::kFirstRetry);
}

}  // namespace
}  // namespace parktest
