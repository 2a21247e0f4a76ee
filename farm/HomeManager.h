#pragma once
// The wood account of the home renovation over HomeProfile.wood: chopped logs
// and weed logs cleared from the field add to it, rooms take from it.
namespace Brindle {

class HomeManager {
public:
    // Wood per weed log cleared from the field with the axe.
    static constexpr int kWoodPerNormalLog = 1;

    // Adds to the stock (nothing before the registry has started).
    static void AddWood(int wood);
    // One weed log cleared from the field.
    static void AddWoodForNormalLog() { AddWood(kWoodPerNormalLog); }
    // The stock; 0 before the registry has started.
    static int Wood();
};

}  // namespace Brindle
