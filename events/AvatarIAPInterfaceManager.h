#pragma once
// The avatar scene's gem shop (resources/Template/AvatarIAP): the six gem
// packs as rows of AvatarIAPButtonInfoScript, each row a store purchase button
// (engine::store::IAPButton) wired to the operations here. A pack adds exactly
// its Gem: the farm shop's purchase event does not reach this shop. It slides
// in and out with the clips "ElasticCenterIn" / "ElasticCenterOut" at speed 1.5.
#include <string>
#include <vector>

#include "data/records/ItemConfigs.h"
#include "engine/core/Object.h"
#include "engine/io/JsonFields.h"
#include "engine/ui/ObjectRef.h"

namespace engine {
class Animation;
}

namespace Brindle {

// One pack row: its gems and its price.
class AvatarIAPButtonInfoScript : public engine::Behaviour {
public:
    engine::ObjectRef amountText, costText;  // Text
    FIELDS(amountText, costText)
    IAPItemHD data;
    void SetData(const IAPItemHD& item);
};

class AvatarIAPInterfaceManager : public engine::Behaviour {
public:
    static inline AvatarIAPInterfaceManager* instance = nullptr;
    static constexpr const char* kTemplate = "Template/AvatarIAP";
    static constexpr float kClipSpeed = 1.5f;
    static constexpr float kParked = 10000.0f;

    std::string moveInId = "ElasticCenterIn";
    std::string moveOutId = "ElasticCenterOut";
    std::vector<engine::ObjectRef> btList;  // AvatarIAPButtonInfoScript rows
    engine::ObjectRef labelPointText, resultPanelRectTrf, resultText, loadingPanelRectTrf, group_iOS, group_android;
    FIELDS(moveInId, moveOutId, btList, labelPointText, resultPanelRectTrf, resultText, loadingPanelRectTrf, group_iOS,
           group_android)

    float yieldTime = 0;
    bool startYield = false;
    float yieldLoadingTime = 0;
    bool startLoadingYield = false;
    std::string resultKey;
    int resultCount = 0;  // results shown so far (the harness waits for the next)  // the text key shown last (the harness)

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void OpenWithAnimation();
    void CloseWithAnimation();
    void Open();
    void Close();
    void PurchaseSucceeded(const std::string& id);
    void PurchaseFailed(const std::string& error);
    void RestoreSucceeded();
    void RestoreFailed();
    void ShowResult();
    void CloseLoadingPanel();
    void ShowLoadingPanel();
    void GetPointSucceeded(int point);

    bool IsOpen() const;
    bool ResultShown() const;
    std::string ResultText() const;
    // The shop as the harness reports it.
    engine::Json Describe() const;
    // Puts the shop on screen: the scene's, or the template on a canvas of its own when the scene has none.
    static bool OpenShop();

private:
    engine::Animation* anim();
    void showResultKey(const std::string& key, const std::string& text);
    engine::Animation* anim_ = nullptr;
};

}  // namespace Brindle
