#pragma once
// One page of the wardrobe: the clothing buttons of its rows for the gender
// shown, the buttons of the pieces worn marked, and spare buttons kept (off)
// for the next gender or page rather than made again. Rows for "all" are
// listed for both genders.
#include <map>
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/ui/ObjectRef.h"

namespace Brindle {

struct ClothingData;
class ParkClothButtonInfoScript;

class AvatarPageController : public engine::Behaviour {
public:
    engine::ObjectRef gridRectTrf;
    std::string btPF = "Template/Park/ClothButton";
    // The grid's layout: buttons in rows of `columns`, `cell` apart, from the top left.
    int columns = 5;
    float cell = 124.0f;
    FIELDS(gridRectTrf, btPF, columns, cell)

    std::map<std::string, std::vector<const ClothingData*>> genderToClothesDataListDict;
    std::vector<ParkClothButtonInfoScript*> activeBTList, inactiveBTList;
    std::map<std::string, ParkClothButtonInfoScript*> positionToCurrentClothesButtonDict;
    ParkClothButtonInfoScript* currentClothesBT = nullptr;
    ParkClothButtonInfoScript* CurrentClothesBT() const { return currentClothesBT; }

    void Open();
    void Close();
    // Lists the row; a button is made when it is for the gender shown (or for "all").
    void AddData(const ClothingData* row, const std::string& shownGender);
    void CreateButton(const ClothingData* row);
    void ChangeGender(const std::string& gender);
    ParkClothButtonInfoScript* GetButton();
    void SetCurrentButton(ParkClothButtonInfoScript* button);
    void ResetCurrentButton();
    void ResetToCurrentButton();
    void InActiveUnUseList();
    bool IsOpen() const;

private:
    void layout();
};

// The topic label over the wardrobe's page: the page's name in the current language.
class AvatarTopicPageLocalization : public engine::Behaviour {
public:
    engine::ObjectRef topicText;
    FIELDS(topicText)
    static inline const std::string genderPageId = "Name", hairPageId = "Hair", topPageId = "Shirt",
                                    maleBottomPageId = "Shorts", femaleBottomPageId = "Skirt", footsPageId = "Shoes",
                                    eventPageId = "Event";
    static AvatarTopicPageLocalization* Instance();
    void Awake() override;
    void OnDestroy() override;
    void ChangeText(const std::string& type, const std::string& gender);
    // The text key of a page's topic.
    static const std::string& KeyOf(const std::string& type, const std::string& gender);

private:
    static inline std::weak_ptr<engine::Component> instance_;
};

}  // namespace Brindle
