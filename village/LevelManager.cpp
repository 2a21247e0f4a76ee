/*
 * Turns goods, actions and finished orders into experience, and experience into levels for the
 * player and the two boards. Item awards are priced by ExpOf and end in AddExp(int), the one place
 * here that raises the player's level. Orders go through boardAward, which credits the board first
 * and then passes the same unboosted amount to AddExp(int). The saved records are changed in
 * place, so callers see the new values at once.
 */
#include "village/LevelManager.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "data/DataManager.h"
#include "shell/SpecialItemManager.h"
#include "shell/AchievementChecker.h"
#include "village/CooperativeInterfaceManager.h"
#include "village/FactoryInterfaceManager.h"
#include "village/SkillManager.h"

namespace Brindle {

namespace {

// Counted in 64 bits and stopped at the 32-bit limits, so a large award never wraps round.
int saturated(int64_t value) { return static_cast<int>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)); }

// Holds references into the order profile and config, so both must exist while it is in use and
// each change lands directly in the saved record.
struct Board {
    int& level;
    int& exp;
    const std::vector<OrderLevel>& thresholds;
    float factor;
    // The scene's screen of the board, which refreshes its offers when the board gains a level.
    OrderBoardScreen* (*screen)();
    const char* achievement;
};

bool boardAward(const Board& board, const std::string& itemID, int amount) {
    const ProfileSlot* s = DataManager::Slot();
    // Without a slot the player counts as being at the top level, which skips the player's share
    // below.
    const int playerLevel = s ? s->Level : LevelManager::kMaxLevel;
    // A negative result becomes zero, so an order never takes experience from the board or the
    // player.
    const int gained = std::max(0, LevelManager::GetOrderExp(itemID, amount, board.factor));
    if (board.level < LevelManager::kMaxBoardLevel) {
        board.exp = saturated(static_cast<int64_t>(board.exp) + gained);
        // Surplus carries over, so one order can pass several levels. If levels 0 and 1 cost 100
        // and 200, a board at level 0 with 350 reaches level 2 with 50 left. A missing row ends
        // the climb.
        while (board.level < LevelManager::kMaxBoardLevel) {
            const OrderLevel* row = RowAt(board.thresholds, board.level);
            if (!row || board.exp < row->exp) break;
            board.exp -= row->exp;
            ++board.level;
            if (OrderBoardScreen* shown = board.screen()) shown->SetStartOrder();
        }
    }
    // The experience booster counts for the player's share only.
    const bool raised = playerLevel < LevelManager::kMaxLevel && LevelManager::AddExp(gained);
    if (board.level >= LevelManager::kMaxBoardLevel)
        AchievementChecker::AchievementUnlock(AchievementChecker::Id(board.achievement), 100);
    return raised;
}

}  // namespace

int LevelManager::ExpOf(const std::string& itemID) {
    if (!DataManager::expConfig) return 0;
    const DataExp* row = FirstWhere(DataManager::expConfig->datas, &DataExp::id, itemID);
    return row ? row->exp : 0;
}

bool LevelManager::AddExp(const std::string& itemID) { return AddExp(itemID, 1); }

bool LevelManager::AddExp(const std::string& itemID, int amount) {
    const ProfileSlot* s = DataManager::Slot();
    if (!s || s->Level >= kMaxLevel) return false;
    return AddExp(saturated(static_cast<int64_t>(amount) * ExpOf(itemID)));
}

bool LevelManager::AddExp(int exp) {
    ProfileSlot* s = DataManager::Slot();
    if (!s || s->Level >= kMaxLevel || exp < 0) return false;
    // The booster is applied here and nowhere earlier, so callers must pass the plain amount: with
    // 40 held, an award of 30 and a booster of 2 give 100.
    s->Exp = saturated(static_cast<int64_t>(s->Exp) +
                       static_cast<int64_t>(exp) * SpecialItemManager::GetSpecial(SpecialItemManager::exp));
    bool raised = false;
    while (s->Level < kMaxLevel) {
        const Level* row = DataManager::levelConfig ? DataManager::levelConfig->LevelAt(s->Level) : nullptr;
        // Without a config or a row for this level, the experience simply accumulates in Exp.
        if (!row || s->Exp < row->exp) break;
        s->Exp -= row->exp;
        ++s->Level;
        // Added before the panel is refreshed, so the refresh can already count the new point.
        if (DataManager::skillProfile) ++DataManager::skillProfile->skillPoint;
        if (SkillManager* panel = SkillManager::Instance()) panel->SetUpSkillButton(true);
        raised = true;
    }
    return raised;
}

int LevelManager::GetOrderExp(const std::string& itemID, int amount, float multiply) {
    // Multiplied as whole numbers first and truncated once at the end: 3 units worth 7 at 1.5 make
    // 31.5, so 31.
    const double product = static_cast<double>(static_cast<int64_t>(amount) * ExpOf(itemID));
    return saturated(static_cast<int64_t>(std::trunc(product * static_cast<double>(multiply))));
}

bool LevelManager::AddExpOrderCooperative(const std::string& itemID, int amount) {
    OrderProfile* orders = DataManager::orderProfile;
    // Without order records the board's share is dropped, but the player is still paid by the same
    // formula.
    if (!orders || !DataManager::orderConfig) return AddExp(GetOrderExp(itemID, amount, kCooperativeFactor));
    // The lambda puts off the screen lookup until a level is gained; it captures nothing, so it
    // converts to the plain function pointer in Board.
    return boardAward({orders->levelCoop, orders->expCoop, DataManager::orderConfig->cooperative, kCooperativeFactor,
                       []() -> OrderBoardScreen* { return CooperativeInterfaceManager::Instance(); }, ".coopman"},
                      itemID, amount);
}

bool LevelManager::AddExpOrderFactory(const std::string& itemID, int amount) {
    OrderProfile* orders = DataManager::orderProfile;
    // Same fallback as for the cooperative board; keep the two paths in step.
    if (!orders || !DataManager::orderConfig) return AddExp(GetOrderExp(itemID, amount, kFactoryFactor));
    return boardAward({orders->levelFactory, orders->expFactory, DataManager::orderConfig->factory, kFactoryFactor,
                       []() -> OrderBoardScreen* { return FactoryInterfaceManager::Instance(); }, ".factoryman"},
                      itemID, amount);
}

}  // namespace Brindle
