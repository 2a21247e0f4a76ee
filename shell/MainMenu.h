#pragma once
// The title menu ("MenuScene"): slides the title panels in, sets the sound and
// language switches from the preferences, offers the social sign-in, and holds
// the buttons that lead to a new game, a continue or a tutorial replay, the
// settings with credits, the campaign panel, the share buttons and the exit.
//
// Nearly every button is guarded by `touchable`, which is false while a panel
// slides: a press then is lost, not queued. Leaving the menu makes the first
// animals once per saved game, adds the skills the design table has gained,
// waits 1.5 s and loads the chosen scene directly.
//
// The buttons reach the operations by name (a layout's
// "onClick": [{"target": "/Canvas/MainMenu", "method": "ClickNewGame"}]).
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Hook.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/ObjectRef.h"

namespace Brindle {

class MainMenu : public engine::Behaviour {
public:
    // ---- the title menu's call up into the farm (engine/core/Hook.h) ----
    struct Hooks {
        // The new game's mine: its rocks and ores drawn afresh.
        static inline engine::Hook<void()> MineManager_GenerateNewMine{"MineManager.GenerateNewMine"};
    };

    // The start choices (`NewGame`).
    static constexpr const char* kFirstGame = "First Game";
    static constexpr const char* kNewGame = "New Game";
    static constexpr const char* kContinue = "Continue";
    static constexpr const char* kHomeScene = "HomeScene";
    static constexpr const char* kStoryBeginning = "StoryBeginning";
    static constexpr const char* kTutorialScene = "TutorialScene";
    // Text keys and pictures.
    static constexpr const char* kSoundOn = "loudSupeker";
    static constexpr const char* kSoundOff = "NoloudSupeker";
    static constexpr float kLoginTimeout = 30.0f;
    static constexpr float kPopupSeconds = 3.0f;

    // ---- set in the scene ----
    engine::ObjectRef fadeout;
    std::vector<engine::ObjectRef> mainPanelArr;  // each with a UIAnimationControl, slid in list order
    engine::ObjectRef panelSetting, panelAskNewGame, panelCredit, panelShare, panelBack, panelCampaign,
        panelAskExit, panelCheatCheck;
    engine::ObjectRef continueButton, soundButton, languageButton, exitButton;
    engine::ObjectRef loginFacebookBTRectTrf, campaignLabel;
    engine::ObjectRef fadescreenRectTrf, cancelButton;
    engine::ObjectRef popupPanelRectTrf, popUpLabel;
    engine::AudioClip bgmSouund;
    FIELDS(fadeout, mainPanelArr, panelSetting, panelAskNewGame, panelCredit, panelShare, panelBack, panelCampaign,
           panelAskExit, panelCheatCheck, continueButton, soundButton, languageButton, exitButton,
           loginFacebookBTRectTrf, campaignLabel, fadescreenRectTrf, cancelButton, popupPanelRectTrf, popUpLabel,
           bgmSouund)

    // ---- state ----
    bool touchable = false;
    std::string NewGame;  // "", then "First Game", "New Game" or "Continue"
    bool isCancelInvoke = false;
    // A sign-in waits for its first end (answer, time-out or cancel).
    bool signingIn = false;
    // The key of the popup on show; "" when none.
    std::string popupKey;
    // The scene the menu is leaving for; "" until a start was chosen.
    std::string sceneLoading;

    // The title scene's menu; nullptr elsewhere.
    static MainMenu* Instance();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // ---- buttons (Algorithms of the title menu) ----
    void ClickNewGame();
    void ClickConfirmNewGameButton();
    void ClickCancelNewGameButton();
    void ClickContinue();
    void ClickBackShareButton();
    void ClickNextShareButton();
    void ClickHowTo();
    void OpenSettingPanel();
    void ConfirmSetting();
    void ToggleSoundButton();
    void ToggleLanguageButton();
    void OpenCreditPanel();
    void CloseCreditPanel();
    void OpenCampaignPanel();
    void CloseCampaign();
    void OpenAskExitPanel();
    void CloseAskExitPanel();
    void Exit();
    void LoginFacebook();
    void CancelLogin();
    void LikeFacebookPage();
    void ShareFacebook();
    void FollowTwitter();
    void TweetMessage();
    void OpenLeaderboard() {}
    void OpenAchievement() {}
    void AcceptCheatPanel() {}
    void ClickButtonByButton();

    // ---- the panels ----
    engine::Routine MoveIn();
    engine::Routine MoveOut();
    void PopUpLogIn(const std::string& key);
    void LoginHandler(bool success);
    void TimeOutLogin();

    // ---- the saved state on the way out ----
    // The field and the mine of a new game, then a save.
    static void MakeNewGame();
    static void GenerateNewFarm();
    static void GenerateNewMine();
    static void GenerateNewAnimal();
    static void AddNewSkill();
    static void AddNewToolShop();
    // The scene a continue goes to (and the park's bookkeeping on the way).
    static std::string ContinueScene();
    // Leaves the menu for that scene.
    void LoadScene(const std::string& scene);

    // Sprite names now on the switches.
    std::string SoundPicture() const;
    std::string LanguagePicture() const;
    bool ContinueShown() const;

private:
    engine::Routine setUp();
    engine::Routine slide(engine::ObjectRef panel, const char* trigger);
    engine::Routine openFromMain(engine::ObjectRef panel);
    engine::Routine closeToMain(engine::ObjectRef panel, float wait);
    engine::Routine swap(engine::ObjectRef from, engine::ObjectRef to);
    engine::Routine newGameButton();
    engine::Routine confirmNewGame();
    engine::Routine cancelNewGame();
    engine::Routine continueButtonRoutine();
    engine::Routine backShare();
    engine::Routine startDecision();
    engine::Routine howTo();
    engine::Routine confirmSetting();
    engine::Routine exitRoutine();
    engine::Routine login(int attempt);
    engine::Routine popup(std::string key);
    engine::Routine leave(std::string scene);
    void trigger(const engine::ObjectRef& panel, const char* name);
    void setY(const engine::ObjectRef& ref, float y);
    void setSprite(const engine::ObjectRef& ref, const std::string& name);
    void setText(const engine::ObjectRef& ref, const std::string& text);
    void endSignIn();

    int loginAttempt_ = 0;
    int popups_ = 0;
    static inline MainMenu* instance_ = nullptr;
};

}  // namespace Brindle
