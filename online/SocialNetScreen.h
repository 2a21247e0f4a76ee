#pragma once
// The social network's own screens, shown over the game as a modal overlay
// (the template "Template/SocialNet", kept across scene loads): the sign-in
// (user, password, the permissions asked, Log in / Cancel), the share of a
// post (Share / Cancel) and the invitation of friends (Send / Cancel). The
// network's client opens one at a time and gets the player's answer.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/ui/ObjectRef.h"
#include "online/Agents.h"

namespace Brindle {

class SocialNetScreen : public engine::Behaviour {
public:
    using Answer = std::function<void(bool ok, const std::string& user, const std::string& password)>;

    // Opens a screen (a second one while one is open answers the first as
    // cancelled). kind: "login", "share" or "invite".
    static void OpenLogin(const std::vector<std::string>& permissions, Answer answer);
    static void OpenShare(const FeedPost& post, Answer answer);
    static void OpenInvite(const std::string& message, const std::vector<std::string>& friendNames, Answer answer);
    // The screen on show, or nullptr.
    static SocialNetScreen* Shown();

    std::string kind;  // "login", "share", "invite"
    std::vector<std::string> permissions;
    FeedPost post;
    std::vector<std::string> friends;

    engine::ObjectRef title = "Panel/Title";
    engine::ObjectRef detail = "Panel/Detail";
    engine::ObjectRef userField = "Panel/User";
    engine::ObjectRef passwordField = "Panel/Password";
    engine::ObjectRef passwordDots = "Panel/Password/Dots";
    engine::ObjectRef okButton = "Panel/OK";
    engine::ObjectRef cancelButton = "Panel/Cancel";
    FIELDS(title, detail, userField, passwordField, passwordDots, okButton, cancelButton)

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    // The two buttons.
    void Ok();
    void Cancel();

private:
    static SocialNetScreen* open(const std::string& kind, Answer answer);
    void close(bool ok);
    Answer answer_;
    static inline SocialNetScreen* instance = nullptr;
};

}  // namespace Brindle
