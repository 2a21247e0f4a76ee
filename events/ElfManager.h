#pragma once
// The elves' visits, on the records (ProfileSlot's ElfType, IsShowElfToday,
// IsCallElf): each day end draws tomorrow's visitor (none 70 %, the boy
// "Mana" or the girl "Mani" 15 % each); a called elf helps once, a frame
// later: the girl wets every dug plot that holds neither a dead nor a ripe
// crop, the boy clears the field's weeds, stones and logs. The help runs
// when the farm scene next loads (this component stands in it) or at the
// latest at the day end, whatever scene is up: the plots show it only while
// the farm is loaded.
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace Brindle {

class ElfManager : public engine::Behaviour {
public:
    enum Type { None = 0, Boy = 1, Girl = 2 };
    static constexpr float kNoElfUpTo = 0.7f;   // a first draw up to this: no visitor
    static constexpr float kBoyAbove = 0.5f;    // a second draw above this: the boy

    static ElfManager* Instance() { return _instance; }

    void Start() override;
    void OnDestroy() override;

    // The clock's day end: a called elf's help, tomorrow's draw, a fresh offer.
    static void EndDay();
    static void RandomElf();
    // The draw from its two uniform values (the second read only past the first edge).
    static int DrawElf(float v, float w);
    // Starts the called elf's help (a frame later) and clears the call at once.
    static void ActiveElfEffect();
    static bool IsElfAvailable();
    static int GetElfType();
    static bool IsShowElfToday();
    static void SetShowElfToday(int value);
    static void CallElf();
    static bool IsCallElf();
    static void ClearCallElf();

    // The helps themselves (the routines' bodies).
    static void WaterPlots();
    static void ClearEnvironment();

private:
    static inline ElfManager* _instance = nullptr;
};

}  // namespace Brindle
