/*
 * Decides which rooms of the house can be bought, are owned or are finished, from the configured
 * room list, the rooms in the home profile and the current slot's date. Buying takes the wood and
 * stores a finish date; nothing counts down, as that date is compared with today's whenever it is
 * asked. RoomManager turns the answers into one of three looks. Smaller components show the house
 * arrow from a stored preference and the skill points on the upgrade panel.
 */
#include "farm/RenovationManager.h"

#include <algorithm>
#include <cstdint>

#include "data/DataManager.h"
#include "data/TextManager.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/ui/Graphic.h"
#include "shell/PlayerController.h"
#include "shell/GameInterfaceManager.h"

namespace Brindle {

namespace {

// Finds the id in a list through a dictionary of positions, reading the list
// again when the dictionary no longer matches it.
template <class Row, class Id>
const Row* lookUp(std::unordered_map<std::string, size_t>& dict, const std::vector<Row>& list, const std::string& id,
                  Id idOf) {
    // A stored position is trusted only if it is inside the list and still holds this id, so a
    // list that was replaced or reordered is noticed. The returned pointer leads into the vector
    // and lasts only until that vector grows.
    auto at = dict.find(id);
    if (at != dict.end() && at->second < list.size() && idOf(list[at->second]) == id) return &list[at->second];
    dict.clear();
    // emplace keeps the first of duplicate ids. An id that is not in the list costs this full pass
    // on every call.
    for (size_t i = 0; i < list.size(); ++i) dict.emplace(idOf(list[i]), i);
    at = dict.find(id);
    return at != dict.end() ? &list[at->second] : nullptr;
}

}  // namespace

// ---- the rules ----

const RoomData* RenovationManager::GetRoomDataFromId(const std::string& id) {
    const HomeConfig* table = DataManager::HomeCF();
    if (!table) return nullptr;
    return lookUp(idToRoomDataDict, table->roomList, id, [](const RoomData& r) { return r.Id; });
}

bool RenovationManager::IsRoomData(const std::string& id) { return GetRoomDataFromId(id) != nullptr; }

Item RenovationManager::ConvertRoomDataToItem(const RoomData& room) {
    Item item;
    item.id = room.Id;
    item.image = room.Id;
    item.type = "Room";
    return item;
}

const RoomProfileData* RenovationManager::RoomInfo(const std::string& id) {
    const HomeProfile* home = DataManager::homeProfile();
    if (!home) return nullptr;
    return lookUp(idToRoomInfoDict, home->roomInfoList, id, [](const RoomProfileData& r) { return r.id; });
}

bool RenovationManager::IsHadRoom(const std::string& id) { return RoomInfo(id) != nullptr; }

bool RenovationManager::IsRoomFinish(const std::string& id) {
    const RoomProfileData* room = RoomInfo(id);
    return room && IsFinish(room->finishTime);
}

// Finished means today or earlier, with year before season before day. A finish on day 5 of season
// 1 is still ahead on day 20 of season 0 in the same year. Without a slot nothing is finished.
bool RenovationManager::IsFinish(const DateData& date) {
    const ProfileSlot* s = DataManager::Slot();
    if (!s) return false;
    if (date.year != s->Year) return date.year < s->Year;
    if (date.season != s->Season) return date.season < s->Season;
    return s->Day >= date.day;
}

bool RenovationManager::IsHadEnoughWood(const std::string& id) {
    const RoomData* room = GetRoomDataFromId(id);
    const HomeProfile* home = DataManager::homeProfile();
    return room && home && home->wood >= room->wood;
}

bool RenovationManager::IsCanBuyRoom(const std::string& id) {
    // The gym must be finished, not merely bought. A room already owned is not ruled out here;
    // BuyRoom turns that away.
    if (id == kitchenId && !IsRoomFinish(gymId)) return false;
    return IsHadEnoughWood(id);
}

// Checks neither the wood nor the gym rule, so IsCanBuyRoom has to be asked first. The profile
// changes in memory and is not saved here.
void RenovationManager::BuyRoom(const std::string& id) {
    HomeProfile* home = DataManager::homeProfile();
    const RoomData* room = GetRoomDataFromId(id);
    if (!home || !room || IsHadRoom(id)) return;
    home->wood -= room->wood;
    DateData finish;
    SetAndAddDay(finish, room->finishDay);
    home->roomInfoList.emplace_back(id, finish);
    // The new room is last in the list; entering it now spares the next lookup a rebuild.
    idToRoomInfoDict[id] = home->roomInfoList.size() - 1;
}

// Overwrites the date passed in with today plus the days; without a slot it is left as it was.
DateData RenovationManager::SetAndAddDay(DateData& date, int days) {
    const ProfileSlot* s = DataManager::Slot();
    if (!s) return date;
    date = DateData(s->Day, s->Season, s->Year);
    const int64_t day = static_cast<int64_t>(s->Day) + days;
    if (day <= kDaysInSeason) {
        date.day = static_cast<int>(day);
        return date;
    }
    // As many seasons on as the days reach: a construction longer than a season
    // still ends on a day of the calendar.
    const int64_t seasons = (day - 1) / kDaysInSeason;
    // The 1 taken off before dividing keeps a season's last day in that season: a sum of exactly
    // two seasons' days gives 1 season on and day kDaysInSeason, not day 0.
    date.day = static_cast<int>(day - seasons * kDaysInSeason);
    const int64_t season = static_cast<int64_t>(s->Season) + seasons;
    // Seasons run from 0 to 2. Season 2 plus 2 more is 4, which makes 1 year on and season 1.
    const int64_t years = season >= 0 ? season / 3 : 0;
    date.season = static_cast<int>(season - years * 3);
    // Capped so that a huge finishDay cannot wrap the year to a negative one, which IsFinish would
    // take as past.
    date.year = static_cast<int>(std::min<int64_t>(static_cast<int64_t>(s->Year) + years, INT32_MAX));
    return date;
}

// Drops only the positions, not the rooms; the next RoomInfo reads them again from the profile.
void RenovationManager::ResetDict() { idToRoomInfoDict.clear(); }

// ---- a room of the house ----

std::string RoomManager::State() const {
    if (!RenovationManager::IsHadRoom(_roomId)) return "Disabled";
    return RenovationManager::IsRoomFinish(_roomId) ? "Active" : "Construction";
}

// The state is read once, so exactly one of the three objects is switched on, and an unset
// reference is skipped.
void RoomManager::Start() {
    const std::string state = State();
    auto show = [&](const engine::ObjectRef& ref, bool on) {
        if (auto* o = ref.Resolve(gameObject)) o->SetActive(on);
    };
    show(_disabledObj, state == "Disabled");
    show(_constructionObj, state == "Construction");
    show(_activeObj, state == "Active");
}

// ---- the arrow to the house ----

void HomeArrowScript::Start() {
    // A key that was never written counts as off, like the 0 that ResetHomeArrow stores. Both
    // setters change only the preference; the arrow follows at the next Start.
    const bool on = engine::PlayerPrefs::HasKey(homeArrowKey) && engine::PlayerPrefs::GetInt(homeArrowKey) == 1;
    if (auto* arrow = homeArrowObj.Resolve(gameObject)) arrow->SetActive(on);
}

void HomeArrowScript::SetShowHomeArrow() { engine::PlayerPrefs::SetInt(homeArrowKey, 1); }
void HomeArrowScript::ResetHomeArrow() { engine::PlayerPrefs::SetInt(homeArrowKey, 0); }

// ---- the upgrade panel ----

UpgradeManager* UpgradeManager::instance = nullptr;

void UpgradeManager::Awake() {
    instance = this;
    if (auto* o = comingSoon.Resolve(gameObject))
        if (auto* label = o->GetComponent<engine::Text>()) label->text = TextManager::GetText("ComingSoon");
    RegisterMethod("OpenSkill", [this] { OpenSkill(); });
}

void UpgradeManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// Written every frame, so points gained or spent elsewhere appear without a call to this panel; a
// missing profile shows 0.
void UpgradeManager::Update() {
    const SkillProfile* skills = DataManager::skillProfile;
    if (auto* o = skillPoint.Resolve(gameObject))
        if (auto* label = o->GetComponent<engine::Text>()) label->text = std::to_string(skills ? skills->skillPoint : 0);
}

void UpgradeManager::OpenSkill() {
    auto* hud = GameInterfaceManager::Instance();
    if (!hud) return;
    hud->OpenPanel("Skill");
    hud->ClosePanel("Upgrade");
}

// ---- what the HUD and the farmer, below, ask of these ----

namespace {
// These objects exist for their constructors, which run at static initialisation and tie each hook
// to its reset, so the HUD and the farmer need not call these classes directly.
const engine::FillHook fillResetDict(GameInterfaceManager::Hooks::RenovationManager_ResetDict,
                                     [] { RenovationManager::ResetDict(); });
const engine::FillHook fillResetArrow(PlayerController::Hooks::HomeArrowScript_ResetHomeArrow,
                                      [] { HomeArrowScript::ResetHomeArrow(); });
}  // namespace

}  // namespace Brindle

REGISTER_COMPONENT_AS(Brindle::RoomManager, "RoomManager")
REGISTER_COMPONENT_AS(Brindle::HomeArrowScript, "HomeArrowScript")
REGISTER_COMPONENT_AS(Brindle::UpgradeManager, "UpgradeManager")
