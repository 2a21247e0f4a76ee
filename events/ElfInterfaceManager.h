#pragma once
// The HUD's elf offer: on a morning with a visiting elf, a button with the
// elf's picture stays on the HUD until 08:00 game time. It opens a panel that
// welcomes the player and offers to call the elf for a rewarded video or for
// `gemPrice` diamonds. A called elf says thanks, the offer is spent for the
// day, and `ElfManager` applies the help. A video that is not watched to the
// end pays nothing: the loading overlay goes and the offer stays open.
//
// The manager sits on the HUD group that holds the elf button (its "own
// object": off on a morning without an elf, parked at y 100000 once the
// offer is over); the panel and the loading overlay are HUD panels.
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/ObjectRef.h"

namespace Brindle {

class ElfInterfaceManager : public engine::Behaviour {
public:
    // The enumeration's names are part of the text keys ("Mana_elfWelcome").
    enum class ElfType { None = 0, Mana = 1, Mani = 2 };
    static constexpr float kShownY = 0.0f;
    static constexpr float kHiddenY = 100000.0f;

    static inline ElfInterfaceManager* instance = nullptr;
    // The game hour after which the offer leaves the HUD.
    static inline int hideAfterTime = 8;

    // ---- set in the layout ----
    engine::ObjectRef elfInterfaceObj;  // the elf panel: y 0 shown, y 100000 hidden
    engine::ObjectRef loadingObj;       // the loading overlay while a video runs
    engine::ObjectRef btnWatchAd, btnInApp;
    int gemPrice = 5;
    engine::ObjectRef buttonElf;        // the HUD button with the elf's picture
    engine::ObjectRef gemPriceLB, titleLB, detailLB, nameLB;
    engine::ObjectRef elfPortrait;
    FIELDS(elfInterfaceObj, loadingObj, btnWatchAd, btnInApp, gemPrice, buttonElf, gemPriceLB, titleLB, detailLB,
           nameLB, elfPortrait)

    ElfType elfType = ElfType::None;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void ShowElfInterface();
    void HideElfInterface();
    void ShowVideo();
    engine::Routine ShowVideoRoutine();
    void BuyElfWithGem();
    void OnVideoFinish(bool completed);
    void ShowElfAccept();
    void ShowButton();
    void ShowButton(engine::GameObject* button);
    void HideButton();
    void HideElfButton();
    void EnabledButton(engine::GameObject* button);
    void DisabledButton(engine::GameObject* button);

    // "None", "Mana" or "Mani".
    static std::string Name(ElfType type);
    // What the panel says now: its key and text (harness, tests).
    const std::string& DetailKey() const { return detailKey_; }
    // The HUD's elf button is up and reachable (the offer shows).
    bool OfferShown() const;
    bool PanelShown() const;
    bool LoadingShown() const;
    // A video is out and its answer not yet in.
    bool VideoRunning() const { return videoRunning_; }

private:
    void setDetail(const std::string& key);
    std::string detailKey_;
    bool videoRunning_ = false;
};

}  // namespace Brindle
