#pragma once
// The panel of a locked notice board: what the area is, its prices and
// conditions; unlocks it for money or for diamonds. The panel is the HUD's
// "UnlockMap" panel: it opens with `ShowNoticeUnlockMap` and closes with
// `HideNoticeUnlockMapInterface`, and this manager shows and parks its own
// layout as that panel's open, close and move-out steps.
#include <optional>
#include <string>

#include "data/records/WorldConfigs.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Object.h"
#include "engine/io/Reflect.h"
#include "engine/ui/ObjectRef.h"

namespace Brindle {

class UnlockMapInterfaceManager : public engine::Behaviour {
public:
    // ---- set in the layout ----
    engine::ObjectRef unlockText, mapImage, detailLabel;  // Text, Image, Text
    engine::ObjectRef warningPanel, warningLabel;          // RectTransform, Text
    engine::ObjectRef unlockMoney, unlockDiamond;          // Buttons
    engine::ObjectRef moneyRequire, diamondRequire;        // Texts
    engine::ObjectRef source;                              // AudioSource
    engine::AudioClip unlockSound;
    FIELDS(unlockText, mapImage, detailLabel, warningPanel, warningLabel, unlockMoney, unlockDiamond, moneyRequire,
           diamondRequire, source, unlockSound)

    // ---- the feature being shown ----
    engine::GameObject* noticeObj = nullptr;
    std::string effect;  // template spawned at the notice on success
    bool isShowWarning = false;
    double warningTime = 0.0;
    float levelRequire = 0.0f;
    std::optional<Features2Data> featuresData;  // a newer map area; empty for a classic feature
    std::string id;                             // the feature id (the notice's without "NoticeUnlock")

    static UnlockMapInterfaceManager* Instance;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    // A classic feature of FeatureConfig, with the level it needs.
    void StartInterface(const std::string& noticeId, engine::GameObject* notice, const std::string& effectTemplate,
                        int levelRequire);
    // A newer map area of Features2Config.
    void StartInterface(const std::string& noticeId, engine::GameObject* notice, const std::string& effectTemplate);

    void UnlockByMoney();
    void UnlockByDiamond();
    // The panel's close button: nothing bought.
    void Close();

    void ShowWarning(const std::string& key);
    void ShowWarningLevel(const std::string& key, int level);
    void ShowWarning(const std::string& key, int require);

    // The manager's own layout: shown as the HUD opens its panel, parked as it closes it.
    void ShowPanel(bool shown);

private:
    void finish(bool effectSpawned);
    // The effect at the notice; the fish pond's at its warp point, with its help panel.
    void spawnEffect();
    void openGate();
    void openNotice();
    void setText(const engine::ObjectRef& ref, const std::string& text);
    void showWarningText(const std::string& text);
};

}  // namespace Brindle
