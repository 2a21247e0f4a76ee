/*
 * Delivers letters into the stored mailbox and lists them as rows on the mailbox panel. The static
 * operations work on DataManager's records and need no component, so the day hooks at the end can
 * call them without one. In a scene, Start delivers the day's event letter and BuildList makes the
 * rows shortly after. A pressed row goes through OpenMail and its own ReadMail to SetMailAsRead.
 * The mark on the mailbox goes off when nothing is unread, checked after building and on closing.
 */
#include "events/MailBoxManager.h"

#include <cstdio>

#include "data/DataManager.h"
#include "data/TextManager.h"
#include "shell/DaySteps.h"
#include "shell/MoneyManager.h"
#include "engine/base/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "events/LetterManager.h"
#include "events/MailBoxControl.h"
#include "shell/GameInterfaceManager.h"
#include "village/NpcManager.h"

namespace Brindle {

MailBoxManager* MailBoxManager::instance = nullptr;

namespace {
constexpr int kBaseYear = 2011;

bool received(const EventMailProfile& profile, const std::string& id) {
    for (const PastEventMail& past : profile.mails)
        if (past.id == id) return true;
    return false;
}
}  // namespace

void MailBoxManager::Awake() {
    RegisterMethod("CloseMailBox", [this] { CloseMailBox(); });
}

void MailBoxManager::Start() {
    instance = this;
    // Delivered before the list is built, so that a letter due today is among the rows.
    AddEventMail();
    StartCoroutine(SetStartInterface(), "SetStartInterface");
}

engine::Routine MailBoxManager::SetStartInterface() {
    co_await engine::WaitForSeconds(0.1f);
    BuildList();
}

// Steps over whole UTF-8 sequences so that the cut does not split a well-formed character. The
// lead byte gives the length: 0x41 means one byte, 0xC3 two, 0xE2 three, 0xF0 four. For n = 2, the
// bytes C3 A9 61 62 are cut after 61: two characters, three bytes. Empty text or n = 0 gives an
// empty string.
std::string MailBoxManager::FirstCharacters(const std::string& text, size_t n) {
    size_t at = 0, count = 0;
    while (at < text.size() && count < n) {
        const unsigned char lead = static_cast<unsigned char>(text[at]);
        // A stray continuation byte or an invalid lead takes the last case and counts as one
        // character, so the walk still advances.
        size_t len = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
        // A broken sequence counts its bytes one by one rather than swallowing what follows.
        for (size_t k = 1; k < len; ++k)
            if (at + k >= text.size() || (static_cast<unsigned char>(text[at + k]) & 0xC0) != 0x80) {
                len = 1;
                break;
            }
        at += len;
        ++count;
    }
    return text.substr(0, at);
}

std::string MailBoxManager::ProfileSprite(const std::string& sender) {
    return "Profile_" + (sender.find("Tida") != std::string::npos ? std::string("Tida") : sender);
}

// Rows are added to ListTitle and earlier ones stay, so this has to run once per component.
void MailBoxManager::BuildList() {
    const MailProfile* box = DataManager::mailProfile;
    engine::GameObject* grid = mailTitleGrid.Resolve(gameObject);
    engine::GameObject* arrow = downUI.Resolve(gameObject);
    mailCount = box ? static_cast<int>(box->mails.size()) : 0;
    if (mailCount == 0 && arrow) arrow->SetActive(false);
    if (grid && !mailTitle.empty()) {
        // The template is read once; the other rows are copies of the first (a long list builds in one go).
        engine::GameObject* first = nullptr;
        for (int i = 0; i < mailCount; ++i) {
            engine::GameObject* row = first ? engine::Instantiate(first, &grid->transform)
                                            : engine::Instantiate(mailTitle, &grid->transform);
            // Later rows copy this one after it has been filled, so the values that differ between
            // letters must be set again on every row below.
            if (!first) first = row;
            auto* ctrl = row ? row->GetComponent<MailBoxControl>() : nullptr;
            if (!ctrl) {
                engine::Log::Error("MailBoxManager: the row template " + mailTitle + " has no MailBoxControl");
                break;
            }
            char name[32];
            std::snprintf(name, sizeof name, "Title_%02d", i);
            row->name = name;
            row->transform.localScale = glm::vec3(1.0f);
            if (auto* r = engine::RectTransform::Of(row)) r->anchoredPosition.y = -rowSpacing * static_cast<float>(i);
            // Letters are appended to the record, so the last is the newest. With 5 letters, row 0
            // takes index 4 and row 4 takes index 0.
            const Mail& mail = box->mails[static_cast<size_t>(mailCount - 1 - i)];
            ctrl->id = mail.id;
            ctrl->asRead = mail.asRead;
            ctrl->sender = mail.sender;
            if (auto* t = ctrl->labelTitle.Get<engine::Text>(row))
                t->text = FirstCharacters(TextManager::GetText(mail.id), kTitleLength);
            if (auto* picture = ctrl->profileImg.Get<engine::Image>(row))
                picture->sprite = engine::Sprites::Get(ProfileSprite(mail.sender));
            ctrl->PlaceNewTag();
            ListTitle.push_back(row);
        }
        // Sized by the rows made, which are fewer than mailCount if the loop broke off. Seven rows
        // at a spacing of 100 give a height of 700.
        if (auto* content = engine::RectTransform::Of(grid))
            content->sizeDelta.y = rowSpacing * static_cast<float>(ListTitle.size());
    }
    // A list this short needs no scrolling and Update returns early for it, so the arrow is
    // switched off once here.
    if (mailCount <= kRowsInView && arrow) arrow->SetActive(false);
    if (!HaveUnreadMail()) HideMailBoxObject();
}

void MailBoxManager::Update() {
    if (mailCount <= kRowsInView) return;
    engine::GameObject* arrow = downUI.Resolve(gameObject);
    auto* view = mailBoxPanel.Get<engine::ScrollRect>(gameObject);
    // The position falls to 0 at the end of the list; the small margin lets the arrow go there
    // despite rounding.
    if (arrow && view) arrow->SetActive(view->verticalNormalizedPosition() > 1e-4f);
}

void MailBoxManager::OpenMail(engine::GameObject* row) {
    auto* ctrl = row ? row->GetComponent<MailBoxControl>() : nullptr;
    if (!ctrl) return;
    if (LetterManager* reader = LetterManager::Instance()) reader->ReadLetter(ctrl->id, ctrl->sender);
    ctrl->ReadMail();
}

void MailBoxManager::CloseMailBox() {
    if (GameInterfaceManager* hud = GameInterfaceManager::Instance()) {
        hud->ShowInterface();
        hud->ClosePanel("MailBox");
    }
    // Reading a row leaves the scene's mark alone, so the mark is settled here, after the reading
    // is done.
    if (!HaveUnreadMail()) HideMailBoxObject();
}

void MailBoxManager::HideMailBoxObject() {
    if (engine::GameObject* mark = engine::GameObject::Find("mail")) mark->SetActive(false);
}

void MailBoxManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// BuildList uses this id as the text key too, so a change of format would lose the letter's text.
// The parts need no separators because season has one digit and year four: season 2 of 2011 gives
// "122011" for day 1 and "1122011" for day 11.
std::string MailBoxManager::DatedMailId(int day, int season, int year, const std::string& image) {
    return std::to_string(day) + std::to_string(season) + std::to_string(year) + "_" + image;
}

void MailBoxManager::AddMailToBox() {
    const ProfileSlot* s = DataManager::Slot();
    if (!s) return;
    // The slot counts seasons from 0 and years from the base year: Season 1 and Year 1 look up
    // season 2 of 2012.
    AddMailToBox(s->Day, s->Season + 1, s->Year + kBaseYear);
}

// The box is not searched for an earlier copy, so call this once per date.
void MailBoxManager::AddMailToBox(int day, int season, int year) {
    const DailyMailConfig* table = DataManager::dailyMail;
    MailProfile* box = DataManager::mailProfile;
    if (!table || !box) return;
    for (const DailyMail& row : table->mails) {
        if (row.day != day || row.season != season || row.year != year) continue;
        box->mails.emplace_back(DatedMailId(day, season, year, row.image), row.image, "false");
        return;
    }
}

void MailBoxManager::AddEventMail() {
    if (const ProfileSlot* s = DataManager::Slot()) AddEventMail(s->Day);
}

// When the day matches, each path ends with the event day cleared, so a further scene start on the
// same day neither delivers nor pays again.
void MailBoxManager::AddEventMail(int day) {
    EventMailProfile* profile = DataManager::eventMailProfile;
    const EventMailConfig* table = DataManager::eventMailConfig;
    if (!profile || !table || profile->eventDay != day) return;
    const int n = static_cast<int>(table->mails.size());
    // Rules out an empty table before the modulo below. A received list as long as the table is
    // taken to mean that no letter is left.
    if (n > 0 && static_cast<int>(profile->mails.size()) < n) {
        // The walk wraps around: in a table of 4, a draw of 7 starts at index 3 and goes on to 0
        // if that letter was received.
        int i = engine::Random::Range(0, 100) % n;
        // One round at most: a received list that names letters the table
        // lacks (or twice) must not keep the walk going.
        int steps = 0;
        while (steps < n && received(*profile, table->mails[i].id)) {
            i = (i + 1) % n;
            ++steps;
        }
        // steps equals n when the whole round met nothing but received letters; then nothing is
        // paid or delivered.
        if (steps < n) {
            const EventMail& letter = table->mails[i];
            if (ProfileSlot* s = DataManager::Slot()) s->Fame += letter.fame;
            MoneyManager::AddMoney(letter.money, false);
            // The villager booster applies.
            NpcManager::SetRelationShip(letter.image, letter.relation);
            if (MailProfile* box = DataManager::mailProfile) box->mails.emplace_back(letter.id, letter.image, "false");
            // Kept apart from the box: this list is what received() searches when a later event
            // day comes.
            profile->mails.emplace_back(letter.id);
        }
    }
    // Matches no calendar day, so no event letter is due until RandomEventDay draws again.
    profile->eventDay = -1;
}

void MailBoxManager::RandomEventDay() {
    if (EventMailProfile* profile = DataManager::eventMailProfile) profile->eventDay = engine::Random::Range(10, 29);
}

void MailBoxManager::AddPreMail() {
    MailProfile* box = DataManager::mailProfile;
    if (!box) return;
    // The letters are moved from, not copied, so the queue must be cleared afterwards; that also
    // keeps a second call from delivering them again.
    for (Mail& mail : box->preAddMails) box->mails.push_back(std::move(mail));
    box->preAddMails.clear();
}

void MailBoxManager::SetMailAsRead(const std::string& id) {
    MailProfile* box = DataManager::mailProfile;
    if (!box) return;
    for (Mail& mail : box->mails)
        if (mail.id == id) {
            mail.asRead = "true";
            return;
        }
}

// Only the exact text "false" counts as unread, and without a mailbox record nothing does.
bool MailBoxManager::HaveUnreadMail() {
    const MailProfile* box = DataManager::mailProfile;
    if (!box) return false;
    for (const Mail& mail : box->mails)
        if (mail.asRead == "false") return true;
    return false;
}

// ---- the day's steps (shell/DaySteps.h) ----

namespace {
// A new season draws the day of its event letter.
const engine::FillHook newSeason(DaySteps::Step("MailBoxManager.RandomEventDay"), [](const DayCall&) {
    MailBoxManager::RandomEventDay();
    return false;
});
// The dated letter of the new day; after a faint, the skipped day's and its event letter.
const engine::FillHook letter(DaySteps::Step("MailBoxManager.AddMailToBox"), [](const DayCall& c) {
    // The usual change of day leaves the event letter to Start. From 2 days on, the date comes
    // from the call instead of the slot, and that day's event letter is delivered here as well.
    if (c.days < 2) {
        MailBoxManager::AddMailToBox();
    } else {
        MailBoxManager::AddMailToBox(c.letterDay, c.letterSeason, c.letterYear);
        MailBoxManager::AddEventMail(c.letterDay);
    }
    return false;
});
// The morning: the letters queued for it move into the box.
const engine::FillHook morningLetters(DaySteps::Step("MailBoxManager.AddPreMail"), [](const DayCall&) {
    MailBoxManager::AddPreMail();
    return false;
});
}  // namespace

}  // namespace Brindle

REGISTER_COMPONENT_AS(Brindle::MailBoxManager, "MailBoxManager")
