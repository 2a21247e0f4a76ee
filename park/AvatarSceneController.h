#pragma once
// The avatar scene's wardrobe: the name, the gender, the clothes worn and
// the shop where pieces are bought with event coins; a preview model shows
// the outfit. Each gender keeps a working outfit while the scene runs; only
// equipping changes it, only OK (with an accepted name) writes it into the
// saved avatar, with the gender shown. Buying saves at once and does not equip.
// From here the player goes on to the park or back to the game.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "data/records/ServiceConfigs.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/ObjectRef.h"
#include "park/ParkClothesDataManager.h"

namespace engine {
class Button;
}

namespace Brindle {

class AvatarPageController;
class ParkClothButtonInfoScript;

class AvatarSceneController : public engine::Behaviour {
public:
    static constexpr float kParked = 10000.0f;

    engine::ObjectRef diamondText, introductionPanel, introductionLabel, genderPageBT, hairPageBT, topPageBT,
        bottomPageBT, footsPageBT, eventPageBT, okBT, popupPanel, detailPopupLabel, blockObj, nameInput, maleButton,
        femaleButton, genderPageCtrl, hairPageCtrl, topPageCtrl, bottomPageCtrl, footsPageCtrl, eventPageCtrl,
        equipPanel, unequipPanel, buyClothPanel, priceText;
    FIELDS(diamondText, introductionPanel, introductionLabel, genderPageBT, hairPageBT, topPageBT, bottomPageBT,
           footsPageBT, eventPageBT, okBT, popupPanel, detailPopupLabel, blockObj, nameInput, maleButton,
           femaleButton, genderPageCtrl, hairPageCtrl, topPageCtrl, bottomPageCtrl, footsPageCtrl, eventPageCtrl,
           equipPanel, unequipPanel, buyClothPanel, priceText)

    std::string playerName;
    std::string gender = "male";
    engine::Button* currentPageBT = nullptr;
    ClothesType currentClothesType = ClothesType::gender;
    std::map<std::string, ParkAvatarClothesData> genderToClothesDataDict;
    const std::string& Gender() const { return gender; }

    static AvatarSceneController* Instance();
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // ---- the screen's controls ----
    void ChangeToMale() { ChangeGender(ParkClothesDataManager::male); }
    void ChangeToFemale() { ChangeGender(ParkClothesDataManager::female); }
    void ChangeGender(const std::string& gender);
    void ChangeTab(engine::Button* button);
    void OnInputChanged(const std::string& text);
    void BuyElement();
    void EquipElement();
    void UnequipElement();
    void SaveAndGoToPark();
    void BackToSinglePlayer();
    void ShowInApp();
    void HideInApp();
    void CloseIntroduction();
    void ClosePopup();

    // ---- used by the pages, the buttons and the preview ----
    void ChangeElement(ParkClothButtonInfoScript* button);
    bool IsCurrentClothes(PositionType position, const std::string& id) const;
    bool IsCurrentClothes(const std::string& position, const std::string& id) const;
    std::string GetCurrentClothesPositionFromGender(const std::string& gender, PositionType position) const;
    // The same on the scene's wardrobe; "" outside the avatar scene (a preview dresses from it).
    static std::string WorkingOutfit(const std::string& gender, PositionType position) {
        AvatarSceneController* s = Instance();
        return s ? s->GetCurrentClothesPositionFromGender(gender, position) : std::string();
    }
    AvatarPageController* GetPageFromType(ClothesType type) const;
    AvatarPageController* GetPageFromType(const std::string& type) const;
    void SetPositionId(PositionType position, const std::string& id);
    ParkClothButtonInfoScript* GetCurrentElementButton() const;
    void OpenPopup(const std::string& text);
    void HideEquipAndBuyPanel();
    void ShowBuyPanel();
    void ShowEquipPanel();
    void ShowUnequipPanel();

    // The action panel shown: "buy", "equip", "unequip" or "" for none.
    std::string ShownPanel() const;
    // A name OK accepts: not a forbidden word in any case, no brackets.
    static bool IsNameAllowed(const std::string& name);
    // Counts the saves of OK and back; afterSave (when set) runs right after each.
    int saves = 0;
    std::function<void()> afterSave;

private:
    void SetupStartAvatar();
    void SetupData();
    void setY(const engine::ObjectRef& ref, float y);
    engine::Routine goToPark();
    engine::Routine backToGame();
    static inline std::weak_ptr<engine::Component> instance_;
};

}  // namespace Brindle
