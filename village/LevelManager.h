#pragma once
// The rules of experience and levels: the player's level (1 to 50, one skill
// point each) and the levels of the two order boards (up to 5). Static
// operations over the saved records only (ProfileSlot.Level and Exp,
// SkillProfile.skillPoint, OrderProfile's board fields); nothing is kept here
// and nothing is saved: the next save point writes the change.
//
// Experience comes from sales, gift thanks, quest claims and orders: callers
// award it here rather than touching the records. The result of every award
// tells whether at least one level was gained (the caller shows the level-up
// banner).
#include <string>


namespace Brindle {

class LevelManager {
public:
    static constexpr int kMaxLevel = 50;
    static constexpr int kMaxBoardLevel = 5;
    static constexpr float kCooperativeFactor = 1.5f;
    static constexpr float kFactoryFactor = 2.0f;

    // One unit of a good or an action ("PresentGift").
    static bool AddExp(const std::string& itemID);
    // amount units: amount × the id's ExpConfig value (0 without a row); nothing at level 50.
    static bool AddExp(const std::string& itemID, int amount);
    // The player award: times the running experience booster; every threshold
    // passed (LevelConfig.levels by position) is one level and one skill point;
    // at level 50 the rest stays in Exp and later awards are dropped. A
    // negative award changes nothing.
    static bool AddExp(int exp);
    // A finished order on a board: the board gains amount × value × 1.5 (×2 for
    // the Factory), truncated, until it stands at 5 (its offers refresh at each
    // level); the player gains the same without the board's ceiling, with the
    // booster. A board at 5 queues its achievement again on every order.
    static bool AddExpOrderCooperative(const std::string& itemID, int amount);
    static bool AddExpOrderFactory(const std::string& itemID, int amount);
    // What an order gives (the boards show it): amount × value × multiply, truncated toward zero.
    static int GetOrderExp(const std::string& itemID, int amount, float multiply);
    // The id's experience for one unit; 0 without a row.
    static int ExpOf(const std::string& itemID);
};

}  // namespace Brindle
