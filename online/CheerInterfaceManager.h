#pragma once
// The cheer popup over the title menu (the packaged object "Cheer"), in one
// of three modes: "Review" asks for a review of the game, "Social" invites to
// the social screen, "News" shows one item of the news feed (the settings
// services.news.url and services.news.appId): its message, an optional
// picture, and a link that Yes opens (http and https only).
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/ui/ObjectRef.h"

namespace Brindle {

class CheerInterfaceManager : public engine::Behaviour {
public:
    static constexpr const char* kReviewPageSetting = "services.store.pageUrl";
    // The scene object that answers "OpenSocial" and "ActionButtonSocial" (the game screen).
    static constexpr const char* kGameScreen = "UI Root (2D)";

    engine::ObjectRef cheerGroup = "CheerGroup";
    engine::ObjectRef msgText = "CheerGroup/Message";
    engine::ObjectRef imageText = "ImageGroup/Message";
    engine::ObjectRef image = "ImageGroup/Picture";
    engine::ObjectRef imgGroup = "ImageGroup";
    FIELDS(cheerGroup, msgText, imageText, image, imgGroup)

    std::string mode;
    std::string targetURL;
    std::string imageURL;
    // The news answer has arrived (shown or not).
    bool newsAnswered = false;

    void Awake() override;
    void SetMode(const std::string& val);
    engine::Routine GetNews();
    void ClickYes();
    void ClickNo();
    void PressYes();
    void PressNo();

private:
    void askGameScreen(const std::string& operation);
    void remove();
};

}  // namespace Brindle
