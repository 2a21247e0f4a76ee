// The shops' opening hours (ShopTimeConfig), read by the shop verbs, the open
// signs and the villagers' schedules, and the warning of a closed shop.
#include <charconv>

#include "data/DataManager.h"
#include "data/TextManager.h"
#include "engine/base/Log.h"
#include "shell/ActionController.h"
#include "shell/GameInterfaceManager.h"
#include "shell/WarningDialog.h"

namespace Brindle {

namespace {
using AC = ActionController;
// Clock units, 30 to the hour counted from 6:00: 0 is 6:00 and 540 is 24:00, so a shop without a
// readable row is open over that whole span.
constexpr int kOpenWithoutRow = 0;
constexpr int kCloseWithoutRow = 540;

// The shop's row, when both of its times read; an unreadable row counts as missing.
const TimeShop* rowOf(const std::string& id, int* open = nullptr, int* close = nullptr) {
    const ShopTimeConfig* c = DataManager::shopTimeConfig;
    if (!c) return nullptr;
    // The first row with the id decides: if its times do not read, a later duplicate is not tried.
    // `open` and `close` are written only on success.
    for (const TimeShop& row : c->shops) {
        if (row.id != id) continue;
        int o = 0, cl = 0;
        if (!AC::TimeValue(row.open, o) || !AC::TimeValue(row.close, cl)) return nullptr;
        if (open) *open = o;
        if (close) *close = cl;
        return &row;
    }
    return nullptr;
}
}  // namespace

bool ActionController::TimeValue(const std::string& text, int& value) {
    const size_t colon = text.find(':');
    // Needs at least one character on each side of the colon, so ":30" and "6:" fail.
    if (colon == std::string::npos || colon == 0 || colon + 1 >= text.size()) return false;
    int h = 0, m = 0;
    const char* b = text.data();
    auto [e1, ec1] = std::from_chars(b, b + colon, h);
    auto [e2, ec2] = std::from_chars(b + colon + 1, b + text.size(), m);
    // Both numbers must use up their whole side, so "6:30pm" or "6 :30" is refused and `value`
    // stays untouched.
    if (ec1 != std::errc() || e1 != b + colon || ec2 != std::errc() || e2 != b + text.size()) return false;
    // Hours may pass 24, so a closing time after midnight is written "25:00" (570); "1:00" would
    // give -150, before any opening.
    if (h < 0 || h > 48 || m < 0 || m > 59) return false;
    // "14:30" gives 14 * 30 + 15 - 180 = 255. Halving drops an odd minute: "6:01" is 0, the same
    // as "6:00".
    value = h * 30 + m / 2 - 180;
    return true;
}

int ActionController::GetShopOpenTime(const std::string& id) {
    int open = 0;
    if (rowOf(id, &open)) return open;
    engine::Log::Info("No opening hours for the shop " + id);
    return kOpenWithoutRow;
}

int ActionController::GetShopCloseTime(const std::string& id) {
    int open = 0, close = 0;
    return rowOf(id, &open, &close) ? close : kCloseWithoutRow;
}

std::string ActionController::GetShopOpenTimeText(const std::string& id) {
    const TimeShop* row = rowOf(id);
    return row ? row->open : "6:00";
}

std::string ActionController::GetShopCloseTimeText(const std::string& id) {
    const TimeShop* row = rowOf(id);
    return row ? row->close : "00:00";
}

bool ActionController::IsShopOpen(const std::string& id) {
    const ProfileSlot* s = DataManager::Slot();
    const float now = s ? s->DayTime : 0.0f;
    // The opening moment counts as open and the closing moment as closed. Without a slot the time
    // is taken as 0, which is 6:00.
    return now >= static_cast<float>(GetShopOpenTime(id)) && now < static_cast<float>(GetShopCloseTime(id));
}

void ActionController::WarningCloseShop(const std::string& id) {
    std::string text = TextManager::GetText("ShopCloseWarning");
    text = TextManager::Replace(text, "[OpenTime]", GetShopOpenTimeText(id));
    text = TextManager::Replace(text, "[CloseTime]", GetShopCloseTimeText(id));
    if (GameInterfaceManager* hud = GameInterfaceManager::Instance()) hud->HideInterface();
    if (WarningDialog* w = WarningDialog::Instance()) w->ShowDialogCloseShop(text, "ShopCloseWarning");
}

}  // namespace Brindle
