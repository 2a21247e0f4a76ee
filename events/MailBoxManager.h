#pragma once
// The letters' rules, as class-wide operations on the records (MailProfile,
// EventMailProfile), so that a day ending in any scene delivers: the dated
// letter of a calendar day (DailyMailConfig), the season's event letter on its
// drawn day (EventMailConfig: it pays fame, money and friendship with its
// sender), and the letters queued for the next morning. Letters are appended
// and never removed.
//
// As a component of the farm scene it brings the day's event letter when the
// scene starts and lists the letters on the HUD's mailbox panel, newest
// first, one row (MailBoxControl) each; a row opens its letter in the reader
// (LetterManager). Letters that arrive later in the scene are listed at its
// next start.
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/ObjectRef.h"

namespace Brindle {

class MailBoxManager : public engine::Behaviour {
public:
    static MailBoxManager* instance;
    static MailBoxManager* Instance() { return instance; }

    // ---- set in the layout ----
    engine::ObjectRef mailBoxPanel;   // the list's scroll view
    std::string mailTitle;            // the row template
    engine::ObjectRef mailTitleGrid;  // the rows' parent
    engine::ObjectRef downUI;         // the arrow: more rows below
    float rowSpacing = 100.0f;
    FIELDS(mailBoxPanel, mailTitle, mailTitleGrid, downUI, rowSpacing)

    // Rows in view at once: the arrow is needed only past them.
    static constexpr int kRowsInView = 3;
    // Characters of a letter's text its title shows.
    static constexpr size_t kTitleLength = 30;

    std::vector<engine::GameObject*> ListTitle;
    int mailCount = 0;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // The list (a routine: a tenth of a second after the scene starts).
    engine::Routine SetStartInterface();
    // Makes the rows now (the routine's body).
    void BuildList();
    // A row's button: the letter in the reader, the row read.
    void OpenMail(engine::GameObject* row);
    // The close button: the HUD back, the panel hidden, the mark off when all is read.
    void CloseMailBox();
    // Switches off the scene object "mail" (the mark on the mailbox) when there is one.
    static void HideMailBoxObject();
    // The first n characters (code points) of UTF-8 text; the whole text when shorter.
    static std::string FirstCharacters(const std::string& text, size_t n);
    // The list picture of a sender: "Profile_" + sender, "Profile_Tida" for Tida's letters.
    static std::string ProfileSprite(const std::string& sender);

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
