#pragma once
// The kitchen's cookbook: a read-only screen (the HUD's Panels/PanelCookbook)
// with one entry per menu of the cookbook table. Dishes cooked at least once
// (CookingProfile.unlockedMenus) show their picture, name, effect and recipes;
// the others are black silhouettes named "????". The first entry is selected
// when the screen opens.
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "data/records/ItemConfigs.h"
#include "engine/core/Object.h"
#include "engine/io/Reflect.h"
#include "engine/ui/ObjectRef.h"

namespace Brindle {

class CookbookController : public engine::Behaviour {
public:
    engine::ObjectRef standPos, activeMeshRen;
    FIELDS(standPos, activeMeshRen)
    static inline CookbookController* Instance = nullptr;
    void Awake() override;
    void OnDestroy() override;
    void ShowActive();
    void HideActive();
    glm::vec3 StandPos() const;
};

// One recipe row: ingredient pictures with "+" signs between them.
class IngredientsInfo : public engine::Behaviour {
public:
    std::vector<engine::ObjectRef> ingredients;  // the pictures, placed in the layout
    std::vector<engine::ObjectRef> plusList;     // sign i stands between pictures i and i + 1
    FIELDS(ingredients, plusList)
    void SetData(const Recipe& recipe, const std::unordered_map<std::string, Item>& itemDict, bool unlocked);
    // The sprites of the shown pictures, in order.
    std::vector<std::string> Shown() const;
};

// One dish entry of the list.
class CookbookInfo : public engine::Behaviour {
public:
    engine::ObjectRef bg, image, foodName;
    glm::vec4 defaultColor{1.0f}, selectedColor{1.0f, 0.9f, 0.5f, 1.0f};
    FIELDS(bg, image, foodName, defaultColor, selectedColor)
    Menu menu;
    bool known = false;
    void Awake() override;
    void SetData(const Menu& m, const Item* itemData);
    void Select();
    void ResetBackground();
};

class CookbookInterfaceManager : public engine::Behaviour {
public:
    std::string infoPrefab, ingredientsPrefab;
    engine::ObjectRef menuListGrid, icon, foodName, effect, ingredientsGrid;
    float entrySpacing = 96.0f;
    int entryColumns = 3;
    float rowSpacing = 80.0f;
    FIELDS(infoPrefab, ingredientsPrefab, menuListGrid, icon, foodName, effect, ingredientsGrid, entrySpacing,
           entryColumns, rowSpacing)

    static inline CookbookInterfaceManager* Instance = nullptr;
    std::vector<CookbookInfo*> menuItems;
    std::vector<IngredientsInfo*> ingredientsItems;
    std::unordered_map<std::string, Item> itemDict;
    std::string selectedMenu;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Open();
    void Close();
    void SetInterface();
    void SetDetail(const Menu& menu);
    void ResetSelected();
    bool IsShown() const;

    static bool IsUnlocked(const std::string& menuId);
    // The detail's effect line of an item's special: "Stamina: 30", "Discount: 50%"; "" for another kind.
    static std::string EffectLine(const std::string& special);

private:
    void fillDict();
};

}  // namespace Brindle
