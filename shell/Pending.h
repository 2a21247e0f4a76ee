#pragma once
// The calls the clock and the HUD make into features that have not landed
// yet: one small function each, under the name of the class and operation
// that will answer it. Each does nothing (or answers "not here") until its
// feature arrives; then its body becomes the real call and nothing else moves.
#include <string>

namespace Brindle::pending {

// The action hub's class-wide control flags, kept here until the hub exists.
// The action dispatcher's verbs.
struct ActionController {
    static void ForceHideDetail() {}
};

// The gym: a machine in use keeps control off after a slide-in.
struct GymManager {
    static bool IsStartExercise() { return false; }
};

struct GiftOfTheDayInterfaceManager {
    static void HideRewardBT() {}
};

struct ElfInterfaceManager {
    static constexpr int hideAfterTime = 8;
    // Whether the scene has an elf panel.
    static bool Exists() { return false; }
    static void HideElfButton() {}
};

struct ToolShopInterfaceManager {
    static void Open() {}
};
struct FoodShopInterfaceManager {
    static void Open() {}
};
struct HouseOfLuckShopInterfaceManager {
    static void CheckButton() {}
};
struct BankManager {
    static void SetupLoanPanel() {}
};
struct SpecialItemsShopInterfaceManager {
    static void ShowShopInterface() {}
    static void HideShopInterface() {}
};
struct ActiveMineShopInterfaceManager {
    static void ShowShopInterface() {}
    static void HideShopInterface() {}
};
struct WarehouseInterfaceManager {
    static inline int page = 0;
    static void ChangeToPage1() {}
    static void SetWarehouseInterface() {}
};
struct CooperativeInterfaceManager {
    static void SetStartOrder() {}
};
struct FactoryInterfaceManager {
    static void SetStartOrder() {}
};
struct HelpInterfaceManager {
    static void SetInterface(const std::string& /*help*/) {}
};
struct QuestManager {
    static void SetQuestProgess() {}
    // Shows the quest alert while a quest tier can be claimed.
    static void CheckCanClaimQuest() {}
};
struct PostAchievementManager {
    static void Show() {}
    static void Hide() {}
};

}  // namespace Brindle::pending
