#pragma once
// The villagers' rules: where each stands by the clock, whether the player
// has met it, its friendship (relation points, 25 a heart, at most 101) and
// its one gift a day. Class-wide operations over NpcConfig and NpcProfile;
// the scene component only publishes the scene's instance. Lookups stop at
// the first row with the id; an unknown id gets the answer each operation
// names.
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"

namespace Brindle {

struct Npc;
struct NpcData;

class NpcManager : public engine::Behaviour {
public:
    static constexpr int kPointsPerHeart = 25;
    static constexpr int kMaxRelation = 101;
    static inline NpcManager* instance = nullptr;

    void Awake() override;
    void OnDestroy() override;

    // ---- gifts and meetings (false / nothing for an unknown id) ----
    static bool IsGotItem(const std::string& id);
    static void SetGotItem(const std::string& id);
    static void ResetGotItem();
    static bool IsHaveMet(const std::string& id);
    static void SetHaveMet(const std::string& id);

    // ---- friendship ----
    static int GetRelationPoint(const std::string& id);  // 0 when unknown
    // Adds points × the villager booster; the result stops at 101.
    static void SetRelationShip(const std::string& id, int points);
    static int GetItemRelationPoint(const std::string& id, const std::string& item);  // 0 when not liked
    static int Hearts(int relationPoint) { return relationPoint / kPointsPerHeart; }
    // 0 before the first meeting, else hearts + 1.
    static int TalkLevel(const std::string& id);

    // ---- texts ----
    // A random text of the villager's row of that level; "" without one.
    static std::string GetMessage(const std::string& id, int level);
    // The thank row of min(points, 3); "null" without one.
    static std::string GetThankMessage(const std::string& id, int points);
    static std::string GetRejectMessage(const std::string& id);  // "null" when unknown
    static std::string GetGiveMessage(const std::string& id);    // "null" when unknown
    static std::string GetNpcItem(const std::string& id);        // "Stone" when unknown
    // The text keys behind those texts ("" where the text would be "" or "null");
    // MessageKey makes the random choice.
    static std::string MessageKey(const std::string& id, int level);
    static std::string ThankKey(const std::string& id, int points);
    static std::string RejectKey(const std::string& id);
    static std::string GiveKey(const std::string& id);
    // The text of a key that the three "null" texts answer for a missing row.
    static std::string TextOrNull(const std::string& key);

    // ---- where they stand ----
    static std::string GetStandScene(const std::string& id);  // "VillageScene" when unknown
    static void SetStandPoint(const std::string& id, const std::string& scene);
    static bool IsOnQuest(const std::string& id);
    static void SetOnQuest(const std::string& id, const std::string& value);
    // Every villager not on a quest (the wizard: while his deal is not done)
    // takes the scene of the last of its windows that holds the clock.
    static void UpdateStandPoint();
    // The schedule again, then every villager of the scene shows or hides by it.
    static void UpdateForTimeMachine();
    // Whether the villager's object belongs in the loaded scene now.
    static bool IsPresent(const std::string& id, const std::string& scene);

    // The rows of an id; nullptr when there is none.
    static NpcData* Data(const std::string& id);
    static const Npc* Config(const std::string& id);
};

}  // namespace Brindle
