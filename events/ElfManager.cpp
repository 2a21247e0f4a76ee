/*
 * Keeps the elves' visits in the save slot and turns a call into work on the farm. CallElf only
 * sets a flag; Start or EndDay, whichever comes first, picks it up through ActiveElfEffect, which
 * starts the help and clears the flag so that one call helps once. EndDay then draws the next
 * visitor and reopens the offer.
 */
#include "events/ElfManager.h"

#include "data/DataManager.h"
#include "engine/core/BackgroundRoutines.h"
#include "engine/core/Random.h"
#include "farm/FarmManager.h"
#include "shell/DaySteps.h"
#include "shell/TimeManager.h"

namespace Brindle {

REGISTER_COMPONENT(ElfManager)

namespace {
// The day end may come in any scene: the help runs on no scene object.
engine::Routine help(int type) {
    co_await engine::NextFrame();
    if (type == ElfManager::Girl) ElfManager::WaterPlots();
    else if (type == ElfManager::Boy) ElfManager::ClearEnvironment();
}

}  // namespace

void ElfManager::Start() {
    _instance = this;
    // The farm has loaded: a called elf helps now.
    if (IsCallElf()) ActiveElfEffect();
}

void ElfManager::OnDestroy() {
    if (_instance == this) _instance = nullptr;
}

void ElfManager::EndDay() {
    ProfileSlot* s = DataManager::Slot();
    if (!s) return;
    // The help must start before the draw: ActiveElfEffect reads ElfType, which RandomElf
    // overwrites with the next visitor.
    if (IsCallElf()) ActiveElfEffect();
    RandomElf();
    s->IsShowElfToday = 0;
}

int ElfManager::DrawElf(float v, float w) {
    // Both edges belong to the lower side: v 0.7 gives None; v 0.8 gives the girl with w 0.5 and
    // the boy with w 0.6.
    if (v <= kNoElfUpTo) return None;
    return w > kBoyAbove ? Boy : Girl;
}

void ElfManager::RandomElf() {
    ProfileSlot* s = DataManager::Slot();
    if (!s) return;
    const float v = engine::Random::value();
    // The edge is tested here as well, so a day without a visitor takes just one random number.
    s->ElfType = v <= kNoElfUpTo ? None : DrawElf(v, engine::Random::value());
}

void ElfManager::ActiveElfEffect() {
    ProfileSlot* s = DataManager::Slot();
    if (!s) return;
    const int type = s->ElfType;
    if (type == Girl || type == Boy) engine::BackgroundRoutines::Start(help(type), "ElfManager.Help");
    ClearCallElf();
}

void ElfManager::WaterPlots() {
    FarmProfile* farm = DataManager::farm;
    if (!farm) return;
    // The records change in any scene; the visible tiles are updated only while a FarmManager
    // exists.
    const bool shown = FarmManager::instance != nullptr;
    for (size_t i = 0; i < farm->tiles.size(); ++i) {
        FarmTile& t = farm->tiles[i];
        if (t.status != "Dug" || t.objectName == "PlantDead" || t.havestable) continue;
        t.status = "Wet";
        if (shown) FarmManager::SetTile(static_cast<int>(i), "Wet");
    }
}

void ElfManager::ClearEnvironment() { FarmManager::ClearAllEnvironment(); }

bool ElfManager::IsElfAvailable() { return GetElfType() != None; }

int ElfManager::GetElfType() {
    const ProfileSlot* s = DataManager::Slot();
    return s ? s->ElfType : None;
}

bool ElfManager::IsShowElfToday() {
    const ProfileSlot* s = DataManager::Slot();
    return s && s->IsShowElfToday == 1;
}

void ElfManager::SetShowElfToday(int value) {
    if (ProfileSlot* s = DataManager::Slot()) s->IsShowElfToday = value;
}

void ElfManager::CallElf() {
    if (ProfileSlot* s = DataManager::Slot()) s->IsCallElf = 1;
}

bool ElfManager::IsCallElf() {
    const ProfileSlot* s = DataManager::Slot();
    return s && s->IsCallElf == 1;
}

void ElfManager::ClearCallElf() {
    if (ProfileSlot* s = DataManager::Slot()) s->IsCallElf = 0;
}

// The day's step (shell/DaySteps.h): the elf's day ends with the advance, one or two days.
static const engine::FillHook endOfDay(DaySteps::Step("ElfManager.EndDay"), [](const DayCall&) {
    ElfManager::EndDay();
    return false;
});

}  // namespace Brindle
