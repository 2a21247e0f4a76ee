/*
 * Tracks which logs can be chopped today and pays wood for them. A starting log asks CheckIsActive
 * whether to show itself; that call finds or creates the log's row and gives it today's date. A
 * chop marks the same row, adds wood to the home's stock and then hides the log. The profile's
 * list holds the state, and the id dictionary is only an index into it.
 */
#include "farm/FirewoodManager.h"

#include "data/DataManager.h"
#include "data/TextManager.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Routine.h"
#include "farm/HomeManager.h"
#include "shell/ActionController.h"
#include "shell/DialogUIController.h"

namespace Brindle {

namespace {
bool today(const FirewoodData& row, const ProfileSlot& s) {
    return row.day == s.Day && row.season == s.Season && row.year == s.Year;
}
}  // namespace

// ---- the rules ----

FirewoodData* FirewoodManager::find(const std::string& id) {
    FirewoodProfile* logs = DataManager::firewoodProfile;
    if (!logs) return nullptr;
    auto& list = logs->firewoodList;
    auto at = idToFirewoodDataDict.find(id);
    // The stored position counts only if it is in range and the row there still carries this id,
    // so a stale entry leads to a rebuild and not to another log's row.
    if (at != idToFirewoodDataDict.end() && at->second < list.size() && list[at->second].id == id)
        return &list[at->second];
    // Not known, or the list changed under the dictionary (a reset, a reloaded save): read it again.
    idToFirewoodDataDict.clear();
    // If an id occurs twice in the list, emplace keeps the first position, so the later row is not
    // reached by id.
    for (size_t i = 0; i < list.size(); ++i) idToFirewoodDataDict.emplace(list[i].id, i);
    at = idToFirewoodDataDict.find(id);
    return at != idToFirewoodDataDict.end() ? &list[at->second] : nullptr;
}

FirewoodData& FirewoodManager::GetDataById(const std::string& id) {
    if (FirewoodData* row = find(id)) return *row;
    // One shared stand-by row for calls without a profile or slot. Each such call overwrites it,
    // and a status written to it does not reach the profile.
    static FirewoodData none;
    FirewoodProfile* logs = DataManager::firewoodProfile;
    const ProfileSlot* s = DataManager::Slot();
    if (!logs || !s) {
        none = FirewoodData(id, "active", 0, 0, 0);
        return none;
    }
    // Growing the vector can move the rows, which ends earlier references; the dictionary holds
    // positions, so its entries stay valid.
    logs->firewoodList.emplace_back(id, "active", s->Day, s->Season, s->Year);
    idToFirewoodDataDict[id] = logs->firewoodList.size() - 1;
    return logs->firewoodList.back();
}

bool FirewoodManager::CheckIsActive(const std::string& id) {
    FirewoodData& row = GetDataById(id);
    const ProfileSlot* s = DataManager::Slot();
    if (!s) return row.status == "active";
    if (today(row, *s)) return row.status == "active";
    // A log chopped on day 3 stays "chopped" for further checks on day 3; the check on day 4 lands
    // here and stores day 4.
    row.status = "active";
    row.day = s->Day;
    row.season = s->Season;
    row.year = s->Year;
    return true;
}

void FirewoodManager::Chopped(const std::string& id) {
    // The date is left alone, so the chop counts for the day of the log's last CheckIsActive.
    GetDataById(id).status = "chopped";
    HomeManager::AddWood(woodPerFirewood);
}

// ---- a log ----

void FirewoodScript::Start() {
    anim = GetComponentInChildren<engine::Animator>();
    gameObject->SetActive(FirewoodManager::CheckIsActive(id));
}

void FirewoodScript::Chop() { StartCoroutine(ChopRoutine(), "Chop"); }

engine::Routine FirewoodScript::ChopRoutine() {
    if (anim) anim->SetTrigger("chop");
    // Record and wood are settled before the wait; the half second only delays hiding the object.
    FirewoodManager::Chopped(id);
    co_await engine::WaitForSeconds(0.5f);
    gameObject->SetActive(false);
}

// ---- the wood shed ----

void WoodShedController::OnClickWoodShed() {
    auto* box = DialogUIController::Instance();
    if (!box) return;
    box->ShowDialog(TextManager::Replace(TextManager::GetText(dialogId), "[w]", std::to_string(HomeManager::Wood())));
}

}  // namespace Brindle

REGISTER_COMPONENT_AS(Brindle::FirewoodScript, "FirewoodScript")
REGISTER_COMPONENT_AS(Brindle::WoodShedController, "WoodShedController")
