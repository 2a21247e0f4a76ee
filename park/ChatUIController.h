#pragma once
// The park screen's chat panel: the chat button, the window with an "all"
// tab and a whisper tab, their message inputs and the whisper's receiver-name
// input, the word filter on what is sent, and the lines of both lists (the
// player's own public lines and the whispers in colour, the system's in
// red-brown). Public lines also show as a balloon over the speaker's avatar.
// Each list keeps its last 100 lines; what the lines carry from players is
// escaped, so that it shows as typed.
#include <deque>
#include <memory>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/ui/ObjectRef.h"
#include "park/ChatType.h"

namespace engine {
class Button;
class InputField;
class Text;
}  // namespace engine

namespace Brindle {

class ChatUIController : public engine::Behaviour {
public:
    static constexpr size_t kMaxLines = 100;
    static inline const std::string mainChatAllColor = "<color=\"#3B1D09FF\">";
    static inline const std::string chatWhisperColor = "<color=\"#032103FF\">";
    static inline const std::string mainChatWhisperColor = "<color=\"#001A02FF\">";
    static inline const std::string systemColor = "<color=\"#360000FF\">";
    static inline const std::string endColor = "</color>";

    engine::ObjectRef mainChatWindowPanel, chatButtonPanel, allGroup, whisperGroup, allBT, whisperBT, allTextList,
        allInput, whisperTextList, whisperInput, whisperNameInput;
    FIELDS(mainChatWindowPanel, chatButtonPanel, allGroup, whisperGroup, allBT, whisperBT, allTextList, allInput,
           whisperTextList, whisperInput, whisperNameInput)

    bool isOpenChat = false;
    engine::Button* currentBT = nullptr;
    std::string whisperName;

    static ChatUIController* Instance();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void OpenCloseChatPanel();
    void Open();
    void ChangeChatTypeTab(engine::Button* button);
    void ChangeToAllTab();
    void ChangeToWhisperTab();
    void OpenWhisperTab(const std::string& name);
    bool CheckWhisper() const;
    void OnSubmit(const std::string& text);
    void OnChangeWhisperName(const std::string& text) { whisperName = text; }
    // targetName: the receiver of a whisper the player sent.
    void AddTextForTab(const std::string& text, const std::string& playerName, ChatType type, bool isMainPlayer,
                       const std::string& targetName = "");

    // The lines of each list, oldest first.
    const std::deque<std::string>& AllLines() const { return allLines_; }
    const std::deque<std::string>& WhisperLines() const { return whisperLines_; }
    // The tab shown: "all", "whisper" or "" while closed.
    std::string CurrentTab() const;

    engine::Button* button(const engine::ObjectRef& ref) const;
    engine::InputField* input(const engine::ObjectRef& ref) const;

private:
    void append(std::deque<std::string>& lines, const engine::ObjectRef& list, const std::string& line);
    void park(const engine::ObjectRef& ref, float y);
    void clearInputs();
    static inline std::weak_ptr<engine::Component> instance_;
    std::deque<std::string> allLines_, whisperLines_;
};

}  // namespace Brindle
