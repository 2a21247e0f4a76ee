#pragma once
// The kitchen's bin ("HomeTrash"): a failed dish or a cookbook dish carried
// in the hand is thrown into it. The throw takes the player's input for 2 s;
// the lid opens at once, the throw sound and the farmer's throw follow half a
// second of real time later, and after another half second the hand is empty
// and the lid shut. The thrown dish is gone.
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/io/Reflect.h"
#include "engine/core/Routine.h"
#include "engine/ui/ObjectRef.h"

namespace Brindle {

class TrashController : public engine::Behaviour {
public:
    engine::ObjectRef animator;       // the bin's state machine (bool "open": the lid is up)
    engine::ObjectRef activeMeshRen;  // the highlight, kept switched off
    FIELDS(animator, activeMeshRen)

    static inline TrashController* Instance = nullptr;
    void Awake() override;
    void OnDestroy() override;

    void ShowActive();
    void HideActive();
    // Starts the throw-away sequence and returns at once; nothing with
    // anything but "WasteFood" or a cookbook dish in hand.
    void Trash();
    engine::Routine TrashRoutine();
    // Whether the hand's item may go into the bin.
    static bool IsTrash(const std::string& id);
    // The lid is up now.
    bool IsOpen() const;

private:
    void setOpen(bool open);
};

}  // namespace Brindle
