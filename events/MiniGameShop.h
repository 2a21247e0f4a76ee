#pragma once
// The village's mini-game shop (the HUD's "ShopMiniGame" panel): one entry per
// row of MiniGameConfig; an entry opens the popup with the game's name,
// description and diamond price; playing pays, remembers where the farmer
// stands, saves, fades out, stops the clock and loads the game's scene.
// Inside a mini-game scene, PanelIntro explains the game.
#include <optional>
#include <string>
#include <vector>

#include "data/records/ItemConfigs.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/ObjectRef.h"

namespace engine {
class Image;
}

namespace Brindle {

class MiniGameControl : public engine::Behaviour {
public:
    engine::ObjectRef nameLB;
    FIELDS(nameLB)
    MiniGameData data;
    void Awake() override;
    void Setup(const MiniGameData& row);
    void ViewDetail();
};

class MiniGameShopInterfaceManager : public engine::Behaviour {
public:
    static MiniGameShopInterfaceManager* instance;
    std::string miniGamePF = "Template/HUD/MiniGameEntry";  // template of one entry
    engine::ObjectRef miniGameGrid, miniGameScrollViewPanel;
    FIELDS(miniGamePF, miniGameGrid, miniGameScrollViewPanel)
    std::vector<MiniGameControl*> minigameList;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    static MiniGameShopInterfaceManager* Instance() { return instance; }
    void SetupMiniGame();
    void CloseMiniGameShop();
};

class MiniGamePopupInterfaceManager : public engine::Behaviour {
public:
    static MiniGamePopupInterfaceManager* instance;
    engine::ObjectRef popupMiniGamePanel, nameLabel, detailLabel, pictureTexture, costLabel;
    FIELDS(popupMiniGamePanel, nameLabel, detailLabel, pictureTexture, costLabel)
    std::optional<MiniGameData> data;
    bool launching = false;

    void Awake() override;
    void OnDestroy() override;
    void OpenAndSetup(const MiniGameData& row);
    void PlayMiniGame();
    void CloseMiniGamePopup();
    bool IsOpen() const;

private:
    engine::Routine launch(MiniGameData game);
};

class PanelIntro : public engine::Behaviour {
public:
    std::string gameName;
    engine::ObjectRef text;
    FIELDS(gameName, text)
    void Awake() override;
    void Start() override;
    void Close();
};

// A close button of a mini-game scene: it keeps the picture of its first
// child and has no further effect.
class UIMiniGame : public engine::Behaviour {
public:
    std::string nameAc, nameNomal;
    FIELDS(nameAc, nameNomal)
    engine::Image* sprite = nullptr;
    void Start() override { CloseButton(); }
    void CloseButton();
};

}  // namespace Brindle
