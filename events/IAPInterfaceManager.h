#pragma once
// The farm game's gem shop, on the HUD's "PanelInApp": six gem packs from
// IAPConfigHD, the ad-free product and the restore button, each a store
// purchase button (engine::store::IAPButton) wired in the layout to the
// operations here. Each scene start fetches the remote configuration once: a
// purchase event multiplies the gems of each pack, shown with the old amount,
// a badge and the event's banner. Results show for 2 real seconds (the game's
// time stands still while the shop is open).
#include <map>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/render/Sprite.h"
#include "engine/ui/ObjectRef.h"

namespace Brindle {

class IAPInterfaceManager : public engine::Behaviour {
public:
    static inline IAPInterfaceManager* instance = nullptr;
    static constexpr float kResultSeconds = 2.0f;
    static constexpr float kLoadingLimitSeconds = 10.0f;

    // ---- set in the layout ----
    std::vector<engine::ObjectRef> labelPrice, labelGem;  // Text, one per pack
    engine::ObjectRef panelResult, purchaseResult;       // the result panel and its Text
    engine::ObjectRef panelLoading, panelIconLoading;
    engine::ObjectRef group_iOS;                         // the pack buttons' group
    std::vector<std::string> multiplySpriteList;         // badge sprites by name ("15x", ...)
    engine::ObjectRef panelInAppEvent;                   // the event banner
    std::vector<engine::ObjectRef> inAppOldValueTextList, inAppMultiplyImgList;
    engine::ObjectRef inAppCountDownText;
    FIELDS(labelPrice, labelGem, panelResult, purchaseResult, panelLoading, panelIconLoading, group_iOS,
           multiplySpriteList, panelInAppEvent, inAppOldValueTextList, inAppMultiplyImgList, inAppCountDownText)

    float yieldTime = 0;
    bool startYield = false;
    float yieldLoadingTime = 0;
    bool startLoadingYield = false;
    bool inappEvent = false;
    std::vector<float> gemEvents;
    std::map<std::string, engine::SpritePtr> nameToSprDict;
    // The text key of the result shown last (the harness).
    std::string resultKey;
    int resultCount = 0;  // results shown so far (the harness waits for the next)
    bool fetchDone = false;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void FetchData();
    void FetchComplete(bool succeeded);
    // The store button's events: the product and reason are the button's.
    void PurchaseSucceeded(const std::string& productId);
    void ProcessOrder(const std::string& id);
    void PurchaseFailed(const std::string& error);
    void RestoreSucceeded();
    void RestoreFailed();
    void ShowResult();
    void CloseLoadingPanel();
    // A purchase button was pressed: the loading panels, for at most 10 real seconds.
    void ShowLoadingPanel();
    static int GetItemIndex(const std::string& id);

    // The general number format of at most 7 significant digits ("225", "22.5").
    static std::string General(double value);
    // The badge of a multiplier: "1.5" gives "15x".
    static std::string BadgeName(float multiplier);
    bool LoadingShown() const;
    bool ResultShown() const;

private:
    engine::Routine fetch();
    void showResultKey(const std::string& key, const std::string& text);
};

}  // namespace Brindle
