#pragma once
// The social screen ("SocialScene"): the sign-in to the social network with
// its 30 s time-out, the friends who play in pages of ten with a send-gift
// button each, the network's invitation, the received gifts in pages of ten
// and their acceptance (granting their contents), the cloud save's load and
// save dialogs, the letters of the wizard and of Pete, the share page and
// Back. Every call to a service runs as a routine of the screen and ends with
// the scene; busy keeps sends, accepts and Back from overlapping.
#include <array>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "data/records/PlayerProfile.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/ui/ObjectRef.h"
#include "online/AgentResponse.h"

namespace Brindle {

class SendGiftInfoScript;
class InboxInfoScript;

class SocialInterfaceManager : public engine::Behaviour {
public:
    static constexpr const char* WIZARDID = "Wizard";
    static constexpr int kRows = 10;
    static constexpr float kLoginTimeout = 30.0f;
    static constexpr float kGiftTimeout = 10.0f;
    static constexpr float kCloudTimeout = 30.0f;
    static constexpr int kMaxGiftAmount = 99;

    static SocialInterfaceManager* Instance() { return instance; }

    // ---- scene objects ----
    engine::ObjectRef fadeout = "Fade";
    int nameLength = 20;
    std::string defaultImage = "ProfileDefault";
    engine::ObjectRef loadingPanel = "Loading";
    engine::ObjectRef loginBT = "Login";
    engine::ObjectRef sendGiftPanel = "SocialPanel/Friends";
    engine::ObjectRef cloudPanel = "CloudPanel";
    engine::ObjectRef socialPanel = "SocialPanel";
    engine::ObjectRef inboxPanel = "InboxPanel";
    engine::ObjectRef sharePanel = "SharePanel";
    engine::ObjectRef popupPanel = "Popup";
    engine::ObjectRef cancelPanel = "CancelLogin";
    engine::ObjectRef giftAcceptPanel = "GiftPanel";
    engine::ObjectRef confirmCloudPanel = "CloudDialog";
    engine::ObjectRef wizardInboxPanel = "LetterPanel";
    engine::ObjectRef wizardBTPanel = "WizardButton";
    engine::ObjectRef peteBTPanel = "PeteButton";
    engine::ObjectRef emptyFriend = "SocialPanel/Friends/Empty";
    engine::ObjectRef emptyInbox = "InboxPanel/Empty";
    engine::ObjectRef inboxBTPanel = "InboxButton";
    engine::ObjectRef shareBTObj = "ShareButton";
    engine::ObjectRef nextPageSendGift = "SocialPanel/Friends/Next";
    engine::ObjectRef previousPageSendGift = "SocialPanel/Friends/Previous";
    engine::ObjectRef nextPageInbox = "InboxPanel/Next";
    engine::ObjectRef previousPageInbox = "InboxPanel/Previous";
    engine::ObjectRef sendGiftScrollRect = "SocialPanel/Friends/List";
    engine::ObjectRef inboxScrollRect = "InboxPanel/List";
    engine::ObjectRef popUpLabel = "Popup/Text";
    engine::ObjectRef giftIcon = "GiftPanel/Icon";
    engine::ObjectRef giftDetail = "GiftPanel/Text";
    engine::ObjectRef confirmCloudLabel = "CloudDialog/Text";
    engine::ObjectRef confirmCloudYesBT = "CloudDialog/Yes";
    engine::ObjectRef confirmCloudNoBT = "CloudDialog/No";
    FIELDS(fadeout, nameLength, defaultImage, loadingPanel, loginBT, sendGiftPanel, cloudPanel, socialPanel,
           inboxPanel, sharePanel, popupPanel, cancelPanel, giftAcceptPanel, confirmCloudPanel, wizardInboxPanel,
           wizardBTPanel, peteBTPanel, emptyFriend, emptyInbox, inboxBTPanel, shareBTObj, nextPageSendGift,
           previousPageSendGift, nextPageInbox, previousPageInbox, sendGiftScrollRect, inboxScrollRect, popUpLabel,
           giftIcon, giftDetail, confirmCloudLabel, confirmCloudYesBT, confirmCloudNoBT)

    // ---- state ----
    std::vector<SendGiftInfoScript*> friendInfoList;
    std::vector<InboxInfoScript*> inboxInfoList;
    std::string page = "social";
    bool isLoading = false;
    bool isConnectedInternet = false;
    int sendGiftPage = 0;
    int inboxPage = 0;
    bool isCancelInvoke = false;
    std::array<std::string, 10> giftID;
    bool isTimeoutAcceptGift = false;
    bool isTimeoutSendGift = false;
    bool isDataAvailable = false;
    std::string currentWizardLetterId;
    std::string currentPeteLetterId;
    int indexSendGift = -1;
    std::string cloudAction;
    // The popup's text key while it shows ("" when hidden).
    std::string popupKey;
    // Service calls the screen started that have not answered yet.
    int CallsOut() const { return *calls_; }
    bool cloudDialogShown = false;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

    // ---- sign-in, friends and gifts ----
    void LoginFacebook();
    void CancelLogin();
    void TimeOutLogin();
    void LoginHandler(bool success);
    void TopFriendHandler();
    void PopUpLogIn(const std::string& id);
    void CheckInternetConnect();
    void TabSendGift();
    void TabInvite();
    void SetSendGiftPage();
    void SetInboxPage();
    void NextPageSendGift();
    void PreviousPageSendGift();
    void NextPageInbox();
    void PreviousPageInbox();
    int GetMaxPageSendGift() const;
    int GetMaxPageInbox() const;
    void SetNextAndPreviousSendGift();
    void SetNextAndPreviousInbox();
    void SendGift(SendGiftInfoScript* row);
    void TimeoutSendGift();
    void SendGiftHandler(bool succeeded, int delay);
    void OpenInboxButton();
    void AcceptGift(InboxInfoScript* row);
    void TimeoutAcceptGift();
    // Grants the gift's contents (payload); false when it names nothing grantable.
    bool AcceptGiftHandler(const std::string& requestId, const std::string& detail);
    void ShowGiftAccept();
    void GetGift();
    // The name as a row shows it: whole up to length characters, else its
    // first length - 2 characters and "..".
    static std::string GetName(const std::string& aName, int length);
    // "Wait MM:SS" of a refusal's seconds.
    static std::string WaitText(int delay);
    // The last page's index of a list of that size (-1 for none).
    static int LastPage(int size);

    // ---- pages, cloud dialog, letters and shares ----
    void BackButtonButton();
    void MoveSideButtonIn();
    void OpenShareButton();
    void OpenWizardInboxButton();
    void OpenPeteInboxButton();
    void WizardUnlockHandle(bool succees);
    void ShowLoadCloudButton();
    void FinishLoadOtherProfile(const std::string& fbId, int index, const PlayerProfile* player);
    void ShowSaveCloudButton();
    void ConfirmCloud();
    void HideConfimCloudButton();
    void HideConfirmCloud();
    void FinishSaveCloud(bool isSucceed);
    void FinishLoadCloud(bool succeed);
    void PopUpResultCloud(const std::string& id);
    void LikeFacebookPage();
    void ShareFacebook();
    void FollowTwitter();
    void TweetMessage();

    // The slide routines' panels.
    void SlideOut();
    void SlideIn();
    // Whether a slide or an opener is still running.
    bool Sliding() const;

private:
    engine::Routine loginRoutine();
    engine::Routine topFriendRoutine();
    engine::Routine inboxRoutine();
    engine::Routine sendRoutine(std::string receiver);
    engine::Routine acceptRoutine(std::string requestId, std::string payload);
    engine::Routine inviteRoutine();
    engine::Routine popupRoutine(std::string id);
    engine::Routine openInbox();
    engine::Routine opener(std::string panel, std::string pageAfter, std::string letter, std::string sender);
    engine::Routine backRoutine();
    engine::Routine showLoadCloud();
    engine::Routine showSocialPanel();
    engine::Routine confirmCloud();
    engine::Routine moveConfirmIn();
    void collectRows();
    void setY(const engine::ObjectRef& ref, float y);
    void setX(const engine::ObjectRef& ref, float x);
    void setActive(const engine::ObjectRef& ref, bool on);
    void trigger(const engine::ObjectRef& ref, const char* name);
    void afterSignIn();
    void cloudFailed();
    static inline SocialInterfaceManager* instance = nullptr;
    std::shared_ptr<int> calls_ = std::make_shared<int>(0);
    int slides_ = 0;
    int loginAttempt_ = 0;
    std::set<std::string> granted_;
};

}  // namespace Brindle
