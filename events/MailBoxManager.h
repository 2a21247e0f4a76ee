#pragma once
// The letters' rules, as class-wide operations on the records (MailProfile,
// EventMailProfile), so that a day ending in any scene delivers: the dated
// letter of a calendar day (DailyMailConfig), the season's event letter on its
// drawn day (EventMailConfig: it pays fame, money and friendship with its
// sender), and the letters queued for the next morning. Letters are appended
// and never removed.
//
// As a component of the farm scene it brings the day's event letter when the
// scene starts. (The mailbox list and the letter reader are screens of their
// own, still to come.)
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Hook.h"
#include "engine/core/Object.h"

namespace Brindle {

class MailBoxManager : public engine::Behaviour {
public:
    static MailBoxManager* instance;
    static MailBoxManager* Instance() { return instance; }

    struct Hooks {
        // A letter's friendship with its sender (the villager booster applies).
        static inline engine::Hook<void(const std::string& npc, int relation)> NpcManager_SetRelationShip{
            "NpcManager.SetRelationShip"};
    };

    void Start() override;
    void OnDestroy() override;

    // The id of a dated letter: day, season (1 to 3) and calendar year, then
    // "_" and the sender ("522012_Tida" for day 5 of season 2 in 2012).
    static std::string DatedMailId(int day, int season, int year, const std::string& image);
    // Today's dated letter (the first row for today); nothing when none.
    static void AddMailToBox();
    // The dated letter of a given day (season counted from 1, calendar year).
    static void AddMailToBox(int day, int season, int year);
    // Today's event letter, when today is the drawn day.
    static void AddEventMail();
    // The event letter of a given day: a letter not received yet, picked at
    // random and walked forward at most one round; the event day is cleared
    // whether or not one was left.
    static void AddEventMail(int day);
    // Draws the season's event-letter day: 10 to 28.
    static void RandomEventDay();
    // Delivers the letters queued for the morning, in queue order.
    static void AddPreMail();
    // Marks the first letter with that id read.
    static void SetMailAsRead(const std::string& id);
    static bool HaveUnreadMail();
};

}  // namespace Brindle
