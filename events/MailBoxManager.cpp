#include "events/MailBoxManager.h"

#include "data/DataManager.h"
#include "economy/MoneyManager.h"
#include "engine/core/Random.h"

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

void MailBoxManager::Start() {
    instance = this;
    AddEventMail();
}

void MailBoxManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

std::string MailBoxManager::DatedMailId(int day, int season, int year, const std::string& image) {
    return std::to_string(day) + std::to_string(season) + std::to_string(year) + "_" + image;
}

void MailBoxManager::AddMailToBox() {
    const ProfileSlot* s = DataManager::Slot();
    if (!s) return;
    AddMailToBox(s->Day, s->Season + 1, s->Year + kBaseYear);
}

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

void MailBoxManager::AddEventMail(int day) {
    EventMailProfile* profile = DataManager::eventMailProfile;
    const EventMailConfig* table = DataManager::eventMailConfig;
    if (!profile || !table || profile->eventDay != day) return;
    const int n = static_cast<int>(table->mails.size());
    if (n > 0 && static_cast<int>(profile->mails.size()) < n) {
        int i = engine::Random::Range(0, 100) % n;
        // One round at most: a received list that names letters the table
        // lacks (or twice) must not keep the walk going.
        int steps = 0;
        while (steps < n && received(*profile, table->mails[i].id)) {
            i = (i + 1) % n;
            ++steps;
        }
        if (steps < n) {
            const EventMail& letter = table->mails[i];
            if (ProfileSlot* s = DataManager::Slot()) s->Fame += letter.fame;
            MoneyManager::AddMoney(letter.money, false);
            Hooks::NpcManager_SetRelationShip(letter.image, letter.relation);
            if (MailProfile* box = DataManager::mailProfile) box->mails.emplace_back(letter.id, letter.image, "false");
            profile->mails.emplace_back(letter.id);
        }
    }
    profile->eventDay = -1;
}

void MailBoxManager::RandomEventDay() {
    if (EventMailProfile* profile = DataManager::eventMailProfile) profile->eventDay = engine::Random::Range(10, 29);
}

void MailBoxManager::AddPreMail() {
    MailProfile* box = DataManager::mailProfile;
    if (!box) return;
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

bool MailBoxManager::HaveUnreadMail() {
    const MailProfile* box = DataManager::mailProfile;
    if (!box) return false;
    for (const Mail& mail : box->mails)
        if (mail.asRead == "false") return true;
    return false;
}

}  // namespace Brindle

REGISTER_COMPONENT_AS(Brindle::MailBoxManager, "MailBoxManager")
