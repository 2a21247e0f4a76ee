/*
 * Runs the chat panel: it opens and closes it, switches between the public and the whisper tab,
 * sends what is typed and shows lines. Panels are hidden by moving them far out of view, not by
 * deactivating them. currentBT is the button of the tab in front, kept non-interactable, and
 * OnSubmit uses it with whisperName to choose between a public line and a whisper. AddTextForTab
 * formats each line and stores it in bounded queues, from which the visible texts are rebuilt.
 */
#include "park/ChatUIController.h"

#include "data/DataManager.h"
#include "engine/core/Hook.h"
#include "engine/net/Network.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "park/BalloonController.h"
#include "park/ChatController.h"
#include "park/ParkPlayerController.h"
#include "park/ParkUIController.h"

namespace Brindle {

REGISTER_COMPONENT(ChatUIController)

namespace {
// The y offset of a hidden panel; an offset of 0 brings it back into place.
constexpr float kHidden = -10000.0f;
}  // namespace

ChatUIController* ChatUIController::Instance() {
    auto c = instance_.lock();
    if (!c || !c->alive() || !c->gameObject->alive() || c->gameObject->destroyPending()) return nullptr;
    return static_cast<ChatUIController*>(c.get());
}

void ChatUIController::Awake() {
    instance_ = weak_from_this();
    RegisterMethod("OpenCloseChatPanel", [this] { OpenCloseChatPanel(); });
    RegisterMethod("ChangeToAllTab", [this] { ChangeToAllTab(); });
    RegisterMethod("ChangeToWhisperTab", [this] { ChangeToWhisperTab(); });
}

void ChatUIController::OnDestroy() {
    if (instance_.lock().get() == this) instance_.reset();
}

// References are resolved from this object at each call and may give nullptr, so the callers test
// the result.
engine::Button* ChatUIController::button(const engine::ObjectRef& ref) const {
    return ref.Get<engine::Button>(gameObject);
}

engine::InputField* ChatUIController::input(const engine::ObjectRef& ref) const {
    return ref.Get<engine::InputField>(gameObject);
}

void ChatUIController::park(const engine::ObjectRef& ref, float y) {
    if (auto* r = ref.Get<engine::RectTransform>(gameObject)) r->anchoredPosition = {0.0f, y};
}

void ChatUIController::Start() {
    isOpenChat = false;
    park(mainChatWindowPanel, kHidden);
    park(allGroup, kHidden);
    park(whisperGroup, kHidden);
    if (auto* o = chatButtonPanel.Resolve(gameObject)) o->SetActive(true);
    if (auto* in = input(allInput)) in->onEndEdit.AddListener([this](std::string t) { OnSubmit(t); });
    if (auto* in = input(whisperInput)) in->onEndEdit.AddListener([this](std::string t) { OnSubmit(t); });
    if (auto* in = input(whisperNameInput))
        in->onValueChanged.AddListener([this](std::string t) { OnChangeWhisperName(t); });
}

void ChatUIController::clearInputs() {
    for (const auto* ref : {&allInput, &whisperInput, &whisperNameInput})
        if (auto* in = input(*ref)) in->SetText("");
    // Cleared directly, so the name is empty even when its input field is missing.
    whisperName.clear();
}

void ChatUIController::OpenCloseChatPanel() {
    if (isOpenChat) {
        isOpenChat = false;
        park(mainChatWindowPanel, kHidden);
        park(allGroup, kHidden);
        park(whisperGroup, kHidden);
        if (auto* o = chatButtonPanel.Resolve(gameObject)) o->SetActive(true);
        ParkUIController::ActiveAvatarButton();
        // The tab is let go on closing: the next opening selects the "all" tab through
        // ChangeChatTypeTab, which does nothing for a button that is still current.
        if (currentBT) currentBT->interactable = true;
        currentBT = nullptr;
        clearInputs();
        return;
    }
    isOpenChat = true;
    Open();
    ChangeChatTypeTab(button(allBT));
}

void ChatUIController::Open() {
    park(mainChatWindowPanel, 0.0f);
    if (auto* o = chatButtonPanel.Resolve(gameObject)) o->SetActive(false);
    ParkUIController::InactiveAvatarButton();
}

void ChatUIController::ChangeChatTypeTab(engine::Button* b) {
    // Returning for the current tab also keeps text that is being typed, since a real change
    // clears the inputs.
    if (!b || b == currentBT) return;
    const bool all = b == button(allBT);
    // One group sits at 0 and the other at 100000, so just one of them is in view; closing the
    // panel moves both to kHidden.
    park(allGroup, all ? 0.0f : 100000.0f);
    park(whisperGroup, all ? 100000.0f : 0.0f);
    clearInputs();
    if (currentBT) currentBT->interactable = true;
    currentBT = b;
    b->interactable = false;
}

void ChatUIController::ChangeToAllTab() { ChangeChatTypeTab(button(allBT)); }
void ChatUIController::ChangeToWhisperTab() { ChangeChatTypeTab(button(whisperBT)); }

void ChatUIController::OpenWhisperTab(const std::string& name) {
    isOpenChat = true;
    Open();
    ChangeChatTypeTab(button(whisperBT));
    // Set after the tab change, which clears the inputs and whisperName. If the whisper tab is
    // already in front, only the name changes.
    if (auto* in = input(whisperNameInput)) in->SetText(name);
    whisperName = name;
}

std::string ChatUIController::CurrentTab() const {
    if (!isOpenChat || !currentBT) return "";
    return currentBT == button(whisperBT) ? "whisper" : "all";
}

bool ChatUIController::CheckWhisper() const {
    if (whisperName.empty() || !engine::net::Network::HasClient()) return false;
    const auto& room = engine::net::Network::Client();
    // Alone in the room there is nobody to whisper to, so the player's own entry is not enough.
    // Names have to match exactly, letter case included.
    if (!room.InRoom() || room.Players().size() <= 1) return false;
    for (const auto& p : room.Players())
        if (p.name == whisperName) return true;
    return false;
}

void ChatUIController::OnSubmit(const std::string& text) {
    // Ending the edit of an empty field sends nothing and leaves the tab and the focus alone.
    if (text.empty()) return;
    std::string filtered = text;
    if (const ForbiddenWordConfig* words = DataManager::forbiddenWordConfig)
        filtered = words->CheckThisWordCanUseInChat(text);
    ChatController* chat = ChatController::Instance();
    const bool whisperTab = currentBT && currentBT == button(whisperBT);
    // A whisper tab with no name sends the line publicly and moves to the "all" tab, so the player
    // sees where it went. With no tab selected the line is public as well.
    if (!whisperTab || whisperName.empty()) {
        if (chat) chat->PublishMessage(filtered);
        if (whisperTab) ChangeToAllTab();
        if (auto* in = input(allInput)) in->ActivateInputField();
    } else {
        if (CheckWhisper()) {
            if (chat) chat->SentPrivateMessage(whisperName, filtered);
        } else {
            // This notice is a local line of type SERVER; nothing is sent to the room.
            AddTextForTab("no " + whisperName + " name.", "", ChatType::SERVER, false);
        }
        if (auto* in = input(whisperInput)) in->ActivateInputField();
    }
    // Both text fields are emptied, but whisperName stays, so the next whisper goes to the same
    // player.
    if (auto* in = input(allInput)) in->SetText("");
    if (auto* in = input(whisperInput)) in->SetText("");
}

void ChatUIController::append(std::deque<std::string>& lines, const engine::ObjectRef& list, const std::string& line) {
    lines.push_back(line);
    while (lines.size() > kMaxLines) lines.pop_front();
    // The line is already queued, so it appears with the next rebuild even if the text widget is
    // missing now. The text is rebuilt whole because old lines leave from the front.
    auto* t = list.Get<engine::Text>(gameObject);
    if (!t) return;
    std::string all;
    for (const auto& l : lines) {
        if (!all.empty()) all += "\n";
        all += l;
    }
    t->text = all;
}

void ChatUIController::AddTextForTab(const std::string& text, const std::string& playerName, ChatType type,
                                     bool isMainPlayer, const std::string& targetName) {
    // Players' names and words show as typed, never as markup.
    const std::string shown = engine::EscapeRichText(text), who = engine::EscapeRichText(playerName);
    switch (type) {
        case ChatType::PUBLIC: {
            std::string line = who + ": " + shown;
            // Colour is added after the escaping; the other way round its tags would be escaped
            // too and show as text.
            if (isMainPlayer) line = mainChatAllColor + line + endColor;
            append(allLines_, allTextList, line);
            // The lookup and the balloon take the unescaped strings, as an escaped name might no
            // longer match the player's. A speaker who is not found gets a chat line but no
            // balloon.
            if (ParkPlayerController* speaker = ParkPlayerController::FindByName(playerName))
                BalloonController::AddBalloonToPlayer(text, speaker->gameObject);
            return;
        }
        case ChatType::WHISPER:
        case ChatType::SERVER: {
            std::string line;
            if (type == ChatType::SERVER) {
                line = systemColor + shown + endColor;
            } else {
                // A closed panel opens on the other party's name, the target of an own whisper or
                // the sender of a received one, so a reply goes to that player. An open panel
                // keeps its tab and its typed text.
                if (!isOpenChat) OpenWhisperTab(isMainPlayer ? targetName : playerName);
                line = isMainPlayer
                           ? mainChatWhisperColor + "To[" + engine::EscapeRichText(targetName) + "]: " + shown + endColor
                           : chatWhisperColor + "From[" + who + "]: " + shown + endColor;
            }
            // Whispers and notices go into both lists, so they can be read from either tab.
            append(whisperLines_, whisperTextList, line);
            append(allLines_, allTextList, line);
            return;
        }
        default: return;
    }
}

}  // namespace Brindle
