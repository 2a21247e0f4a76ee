#pragma once
// Home renovation: rooms of HomeConfig bought in the tool shop's home tab for
// money or diamonds (the shop pays) and wood (taken here), finished a number
// of game days later. The kitchen waits for a finished gym. RenovationManager
// holds the rules over HomeConfig.roomList and HomeProfile.roomInfoList;
// RoomManager is a room of the house; HomeArrowScript the arrow to the house
// after the first tutorial; UpgradeManager the HUD's upgrade panel.
#include <string>
#include <unordered_map>

#include "data/records/FarmWorldProfiles.h"
#include "data/records/ItemConfigs.h"
#include "engine/core/ClassState.h"
#include "engine/core/Object.h"
#include "engine/io/Reflect.h"
#include "engine/ui/ObjectRef.h"

namespace Brindle {

class RenovationManager {
public:
    static inline const std::string gymId = "r_gym01";
    static inline const std::string kitchenId = "r_kitchen01";
    static constexpr int kDaysInSeason = 30;

    // The table row; nullptr when the id is not a room.
    static const RoomData* GetRoomDataFromId(const std::string& id);
    static bool IsRoomData(const std::string& id);
    // A shop good for the room: id and image the room id, type "Room".
    static Item ConvertRoomDataToItem(const RoomData& room);
    static bool IsHadRoom(const std::string& id);
    // Bought, and today has reached its finish date.
    static bool IsRoomFinish(const std::string& id);
    // Today is on or after the date.
    static bool IsFinish(const DateData& date);
    // The kitchen only after a finished gym; then enough wood.
    static bool IsCanBuyRoom(const std::string& id);
    static bool IsHadEnoughWood(const std::string& id);
    // Takes the room's wood and records it with its finish date; a room bought
    // before or an unknown id changes nothing. The shop takes the money.
    static void BuyRoom(const std::string& id);
    // Today plus that many days; past day 30 the date runs into the next
    // seasons (and years) until its day is a day of a season.
    static DateData SetAndAddDay(DateData& date, int days);
    // Forgets the bought rooms read so far (quitting to the title menu).
    static void ResetDict();
    // The saved row of a bought room; nullptr when not bought.
    static const RoomProfileData* RoomInfo(const std::string& id);

private:
    // id -> position in HomeConfig.roomList / HomeProfile.roomInfoList. Checked
    // against the list at every use and read again when it no longer matches.
    static inline std::unordered_map<std::string, size_t> idToRoomDataDict;
    static inline std::unordered_map<std::string, size_t> idToRoomInfoDict;
    static inline const engine::ClassState resetDicts{"RenovationManager", idToRoomDataDict, idToRoomInfoDict};
};

// A room of the house: walled off, under construction or finished.
class RoomManager : public engine::Behaviour {
public:
    std::string _roomId;
    engine::ObjectRef _disabledObj, _constructionObj, _activeObj;
    FIELDS(_roomId, _disabledObj, _constructionObj, _activeObj)

    void Start() override;
    // "Disabled", "Construction" or "Active": what the room shows now.
    std::string State() const;
};

// The arrow to the house after the first tutorial, until the farmer leaves the house.
class HomeArrowScript : public engine::Behaviour {
public:
    engine::ObjectRef homeArrowObj;
    FIELDS(homeArrowObj)

    static inline const std::string homeArrowKey = "HomeArrow";

    void Start() override;
    static void SetShowHomeArrow();
    static void ResetHomeArrow();
};

// The HUD's upgrade panel: the skill points, and the skill panel one button away.
class UpgradeManager : public engine::Behaviour {
public:
    engine::ObjectRef skillPoint, comingSoon;  // Text
    FIELDS(skillPoint, comingSoon)

    static UpgradeManager* instance;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void OpenSkill();
};

}  // namespace Brindle
