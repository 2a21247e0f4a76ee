#pragma once
// The order dialog of every gameplay scene (the HUD template brings it). It
// asks the order boards' two questions (accept an offer, reject the accepted
// order), shows their messages, and at every day end shows the late-order
// texts queued by the ageing (OrderManager) one by one before it hands the
// day change on to the tip between days.
//
// Two layouts: a question shows the yes and no buttons, a message only the
// close button. Each show operation puts the buttons of its layout in place
// (where the layout file has them) and parks the others, so any sequence of
// questions and messages leaves the right buttons on screen.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/core/ClassState.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/ObjectRef.h"

namespace Brindle {

class OrderWarning : public engine::Behaviour {
public:
    // ---- set in the layout ----
    engine::ObjectRef yesButton, noButton, closeButton;  // Buttons
    engine::ObjectRef dialogLabel;   // the question's text
    engine::ObjectRef dialogLabel2;  // the message's text
    engine::AudioClip failSound, successSound;
    FIELDS(yesButton, noButton, closeButton, dialogLabel, dialogLabel2, failSound, successSound)

    // The board of the open question: "Cooperative" or "Factory".
    std::string shop;
    // "accept", "reject", "send", "failed", "failedByReject" or "none".
    std::string status = "none";
    // The day-end state the day cycle gave: "EndDay", "SkipDay" or "Pass2Day".
    std::string state = "none";
    // The late-order texts waiting for the day-end chain. Class-wide: the
    // ageing fills it on the records, in any scene, before the dialog shows them.
    static inline std::vector<std::string> listWarning;

    static OrderWarning* instance;
    static OrderWarning* Instance() { return instance; }

    void Awake() override;
    void OnDestroy() override;

    // ---- the queue ----
    void AddWarningDirected(const std::string& text) { listWarning.push_back(text); }
    static void AddWarning(const std::string& text) { listWarning.push_back(text); }

    // ---- the day-end chain ----
    // The chain's way into the scene's dialog: ShowOrderWarning(state) on the
    // instance; a scene without one logs it and the chain stops there.
    static void ShowDayEndWarnings(const std::string& dayEndState);
    // Remembers the state; shows the first queued text, or hands over at once.
    void ShowOrderWarning(const std::string& dayEndState);
    // Shows the first queued text (message layout), leaving `state` alone.
    void ShowOrderWarning();

    // ---- the boards' questions and messages ----
    void ShowAcceptOrder(const std::string& itemId, int amount, int day, const std::string& board);
    void ShowRejectOrder(int penalty, const std::string& board);
    void ShowOrderAccept(const std::string& board);
    void ShowSendOrder(int money, int fame, int exp, const std::string& board);
    void ShowFailedOrder(int penalty, const std::string& board);
    void ShowHaveAcceptCooperativeOrder();
    void ShowHaveAcceptFactoryOrder();

    // ---- buttons ----
    void WarningOrderButton(engine::GameObject* pressed);
    void CloseWarningOrderByButton();
    engine::Routine CloseWarningOrder();
    engine::Routine HideOrderWarning();

    // ---- what is on screen (the harness reads it) ----
    bool IsShown() const;
    bool IsQuestion() const { return question_; }
    // The text on screen and the key it was made from ("" for a queued text).
    std::string ShownText() const;
    const std::string& ShownKey() const { return key_; }

private:
    void showPanel();
    void hidePanel();
    void questionLayout();
    void messageLayout();
    void setQuestion(const std::string& text);
    void setMessage(const std::string& text);
    void playSound(const engine::AudioClip& clip);
    void place(const engine::ObjectRef& button, glm::vec2 at);

    glm::vec2 yesAt_{0.0f}, noAt_{0.0f}, closeAt_{0.0f};
    bool question_ = true;
    std::string key_;

    static inline const engine::ClassState resetQueue{"OrderWarning", listWarning};
};

}  // namespace Brindle
