#pragma once
// A small message box with one OK button and a callback, for game screens
// that need a word with the player (the wood shed). Showing it slides the HUD
// out; OK parks it, runs the callback and gives play back. The HUD template
// brings one to every gameplay scene.
#include <functional>
#include <string>

#include "data/kit/Singleton.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/ObjectRef.h"
#include "engine/ui/RectTransform.h"

namespace Brindle {

class DialogUIController : public Singleton<DialogUIController> {
public:
    // ---- set in the layout ----
    engine::ObjectRef descriptionText;  // Text
    engine::ObjectRef okBT;             // Button
    FIELDS(descriptionText, okBT)

    // Runs once on OK, then is forgotten.
    std::function<void()> endCallback;

    void Awake() override;

    // The text of a key.
    void ShowDialogAndGetText(const std::string& key, std::function<void()> callback = nullptr);
    void ShowDialog(const std::string& text, std::function<void()> callback = nullptr);
    // The OK button.
    void OnClickOk();

    // ---- what is on screen (the harness reads it) ----
    bool IsShown() const;
    std::string ShownText() const;
    const std::string& ShownKey() const { return key_; }

private:
    engine::RectTransform* rect() const;
    std::string key_;
};

}  // namespace Brindle
