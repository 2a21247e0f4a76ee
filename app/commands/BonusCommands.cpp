// Harness commands of the daily extras and letters: mailbox, letter,
// shop-cells, gift-of-day, cards, santa, elf, chest. They work the screens as a finger would: the
// rows and buttons are pressed where a player taps them.
#include <stdexcept>
#include <string>

#include "app/Commands.h"
#include "app/commands/Gestures.h"
#include "economy/ShopScreen.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/harness/Script.h"
#include "engine/ui/UI.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "data/DataManager.h"
#include "events/ChestController.h"
#include "events/ElfInterfaceManager.h"
#include "events/GiftOfTheDayInterfaceManager.h"
#include "events/HOLCardScript.h"
#include "events/HouseOfLuckShopInterfaceManager.h"
#include "events/LetterManager.h"
#include "events/MailBoxControl.h"
#include "events/MailBoxManager.h"
#include "engine/nav/NavMesh.h"
#include "events/SantaVillage.h"
#include "events/SantaVillageView.h"
#include "events/SpecialItemsShopInterfaceManager.h"
#include "events/VillageController.h"
#include "online/ServerClock.h"
#include "shell/ActionController.h"
#include "shell/PlayerController.h"
#include "shell/GameInterfaceManager.h"
#include "village/NpcDialogInterfaceManager.h"

namespace app {

using namespace Brindle;
using engine::GameObject;
using engine::Json;
using engine::harness::Context;
using engine::harness::Result;

namespace {

// A panel counts as shown when it is active in the hierarchy and its anchored y is exactly 0. The
// comparison is exact, so a panel still at y 0.5 on its way in reads as closed; callers that open
// or close something step time before they read the state. A null object, or one without a
// RectTransform, gives false.
bool shownAt0(GameObject* o) {
    auto* r = o ? engine::RectTransform::Of(o) : nullptr;
    return r && o->activeInHierarchy() && r->anchoredPosition.y == 0.0f;
}

// Gives JSON null both for a missing image and for an image without a sprite, so a reader of the
// reply can't tell the two apart.
Json spriteName(const engine::Image* img) {
    return img && img->sprite ? Json(img->sprite->name) : Json();
}

// The reference is resolved relative to the object that holds it, which is why the owner is passed
// along. A null owner or a missing Text gives JSON null, while a label that exists but is blank
// gives an empty string.
Json textOf(const engine::ObjectRef& ref, const GameObject* from) {
    auto* t = from ? ref.Get<engine::Text>(from) : nullptr;
    return t ? Json(t->text) : Json();
}

bool mailboxOpen() {
    GameInterfaceManager* hud = GameInterfaceManager::Instance();
    return hud && shownAt0(hud->PanelObject("MailBox"));
}

// Builds the reply from the live list on each call, so it reflects whatever the last step left on
// screen. Without a mailbox manager the reply keeps the same keys, with empty rows and a false
// arrow.
Json mailboxJson() {
    MailBoxManager* box = MailBoxManager::Instance();
    Json rows = Json::array();
    bool arrow = false;
    if (box) {
        for (GameObject* row : box->ListTitle) {
            // List entries may be null or already destroyed, so liveness is tested before the
            // component is asked for. Entries without a MailBoxControl are left out of the rows.
            auto* ctrl = row && row->alive() ? row->GetComponent<MailBoxControl>() : nullptr;
            if (!ctrl) continue;
            rows.push_back(Json{{"name", row->name}, {"id", ctrl->id}, {"sender", ctrl->sender},
                                {"title", textOf(ctrl->labelTitle, row)},
                                {"picture", spriteName(ctrl->profileImg.Get<engine::Image>(row))},
                                {"unread", ctrl->NewTagShown()}});
        }
        GameObject* down = box->downUI.Resolve(box->gameObject);
        arrow = down && down->activeInHierarchy();
    }
    // The mark is looked up by object name across the scene and not through the mailbox manager,
    // so it is reported even where there is no mailbox.
    GameObject* mark = GameObject::Find("mail");
    return Json{{"open", mailboxOpen()}, {"rows", rows}, {"arrow", arrow}, {"mark", mark != nullptr}};
}

// Describes the reader and the list behind it. With no reader in the scene only id, reader and
// mailbox are returned, so callers must not count on the other keys.
Json letterJson() {
    LetterManager* reader = LetterManager::Instance();
    if (!reader) return Json{{"id", nullptr}, {"reader", false}, {"mailbox", mailboxOpen()}};
    GameObject* picture = reader->img.Resolve(reader->gameObject);
    const bool reading = reader->IsReading();
    GameObject* list = reader->panelMailBox.Resolve(reader->gameObject);
    // Only the list's y is tested here, not whether it is active; the open state of the whole
    // mailbox is joined to it below. The reader and mailbox fields thus both turn false once the
    // mailbox panel itself is away from 0.
    const bool listShown = list && engine::RectTransform::Of(list) &&
                           engine::RectTransform::Of(list)->anchoredPosition.y == 0.0f;
    return Json{{"id", reader->shownId.empty() ? Json() : Json(reader->shownId)},
                {"text", textOf(reader->label, reader->gameObject)},
                {"closing", Json{{"key", reader->shownClosingKey.empty() ? Json() : Json(reader->shownClosingKey)},
                                 {"text", textOf(reader->labelEnd, reader->gameObject)}}},
                {"picture", spriteName(picture ? picture->GetComponent<engine::Image>() : nullptr)},
                {"scale", picture ? Json::array({picture->transform.localScale.x, picture->transform.localScale.y})
                                  : Json()},
                {"reader", mailboxOpen() && reading},
                {"mailbox", mailboxOpen() && listShown}};
}

// The HUD and the mailbox are fetched once and may be null; each branch tests the one it needs,
// because open goes through the HUD and the other two through the mailbox. Every branch that
// succeeds falls through to the fresh state at the end.
Result mailboxCommand(const Context& c) {
    const auto& w = c.words;
    if (w.empty()) return Result::Value(mailboxJson());
    GameInterfaceManager* hud = GameInterfaceManager::Instance();
    MailBoxManager* box = MailBoxManager::Instance();
    if (w[0] == "open" && w.size() == 1) {
        if (!hud) return Result::Fail("mailbox: no HUD in this scene");
        hud->OpenPanel("MailBox");
        // Half a second is stepped before the reply is built, since the panel only reads as open
        // once its y is exactly 0.
        engine::harness::StepSeconds(0.5f);
    } else if (w[0] == "close" && w.size() == 1) {
        if (!box) return Result::Fail("mailbox: no mailbox in this scene");
        box->CloseMailBox();
        engine::harness::StepSeconds(0.5f);
    } else if (w[0] == "scroll" && w.size() == 2) {
        auto* view = box ? box->mailBoxPanel.Get<engine::ScrollRect>(box->gameObject) : nullptr;
        if (!view) return Result::Fail("mailbox: no mailbox list in this scene");
        float y = 0;
        try {
            size_t used = 0;
            y = std::stof(w[1], &used);
            // The count of characters used rejects trailing text: "0.5x" parses as 0.5 but uses 3
            // of 4 characters. The range test is written as a negation so that "nan", which
            // std::stof accepts, fails it too. The throw shares the handler below with std::stof's
            // own exceptions, so all bad input gets one message.
            if (used != w[1].size() || !(y >= 0.0f && y <= 1.0f)) throw std::invalid_argument("range");
        } catch (const std::exception&) {
            return Result::Fail("mailbox: scroll takes a position from 0 (bottom) to 1 (top)");
        }
        // The layout is brought up to date first, because a normalized position is relative to the
        // content's height and would otherwise be applied to old row sizes.
        engine::UI::Layout();
        view->SetVerticalNormalizedPosition(y);
        engine::harness::StepFrames(2);
    } else {
        return Result::Fail("usage: mailbox [open|scroll Y|close]");
    }
    return Result::Value(mailboxJson());
}

// The single word is either close or a row number. Closing needs only the reader, while opening a
// row needs the mailbox to be on screen, so the two paths check different things before they
// press.
Result letterCommand(const Context& c) {
    const auto& w = c.words;
    if (w.size() != 1) return Result::Fail("usage: letter N|close");
    if (w[0] == "close") {
        LetterManager* reader = LetterManager::Instance();
        if (!reader) return Result::Fail("letter: no letter reader in this scene");
        // The back button is found by its child name under the letter panel, so renaming that
        // child in the scene breaks this command.
        GameObject* back = reader->panelLetter.Resolve(reader->gameObject);
        engine::Transform* t = back ? back->transform.Find("ButtonBack") : nullptr;
        if (!t) return Result::Fail("letter: the reader has no back button");
        if (std::string e = FingerPress(t->gameObject); !e.empty()) return Result::Fail("letter: " + e);
        engine::harness::StepFrames(2);
        return Result::Value(letterJson());
    }
    MailBoxManager* box = MailBoxManager::Instance();
    if (!box) return Result::Fail("letter: no mailbox in this scene");
    if (!mailboxOpen()) return Result::Fail("letter: the mailbox is not open");
    size_t n = 0;
    try {
        size_t used = 0;
        const long v = std::stol(w[0], &used);
        // As with the scroll position, trailing characters are refused, so "2x" is not taken as
        // row 2. Negative numbers are refused before the cast, which would turn -1 into a huge
        // index.
        if (used != w[0].size() || v < 0) throw std::invalid_argument("n");
        n = static_cast<size_t>(v);
    } catch (const std::exception&) {
        return Result::Fail("usage: letter N|close");
    }
    // Rows are numbered from 0 in ListTitle order, so a list of five takes 0 to 4.
    if (n >= box->ListTitle.size()) return Result::Fail("letter: no row " + w[0]);
    GameObject* row = box->ListTitle[n];
    // A row below the view is scrolled up first, as a finger would.
    if (auto* view = box->mailBoxPanel.Get<engine::ScrollRect>(box->gameObject); view && box->ListTitle.size() > 1) {
        engine::UI::Layout();
        // Row n of a list is mapped evenly onto the scroll range, where 1 is the top. With five
        // rows the divisor is 4, so row 0 gives 1, row 3 gives 1 - 3/4 = 0.25 and row 4 gives 0. A
        // single row would make the divisor 0, which is why the condition above asks for more than
        // one.
        const float rows = static_cast<float>(box->ListTitle.size() - 1);
        view->SetVerticalNormalizedPosition(1.0f - static_cast<float>(n) / rows);
        // One frame is run so the scrolled position takes effect before the press is aimed at the
        // row.
        engine::harness::StepFrames(1);
    }
    if (std::string e = FingerPress(row); !e.empty()) return Result::Fail("letter: " + e);
    engine::harness::StepFrames(2);
    return Result::Value(letterJson());
}

// A drag can start on the cell and the screen listens for it.
bool draggable(ShopButtonInfoScript* cell) {
    DragDropItem* d = cell->dragdropItem();
    return d && d->isEnabled && cell->onBeginDragEvent.listenerCount() > 0;
}

// Reports the first open screen in the order of ShopScreen::All() and returns at once, so at most
// one shop is described per call. When none is open the command fails instead of returning an
// empty list.
Result shopCellsCommand(const Context& c) {
    if (!c.words.empty()) return Result::Fail("usage: shop-cells");
    GameInterfaceManager* hud = GameInterfaceManager::Instance();
    for (ShopScreen* s : ShopScreen::All()) {
        // The special-items shop moves a panel of its own, not a HUD row's.
        const bool special = s == SpecialItemsShopInterfaceManager::instance;
        // Skips screens that are not shown. The special shop answers for itself, while the others
        // need a HUD and their named panel at y 0; without a HUD they all count as closed.
        if (special ? !SpecialItemsShopInterfaceManager::instance->IsShown()
                    : !hud || !shownAt0(hud->PanelObject(s->PanelName())))
            continue;
        // A screen with no tabs still answers, with an empty cell list.
        Json cells = Json::array();
        // The tab on screen: the others are parked out of sight.
        if (s->TabCount() > 0)
            for (ShopButtonInfoScript* cell : s->Cells(s->currentTab)) {
                // Inactive cells are dropped, so positions in the reply can be lower than those in
                // the tab. If cells 0 and 1 are inactive, cell 2 is reported first.
                if (!cell->gameObject->activeSelf()) continue;
                const std::string id = cell->Id();
                GameObject* icon = cell->gameObject->transform.Find("Icon")
                                       ? cell->gameObject->transform.Find("Icon")->gameObject
                                       : nullptr;
                // An icon that is switched off is reported as a null image even if it still holds
                // a sprite, so the reply matches what is visible.
                auto* img = icon && icon->activeSelf() ? icon->GetComponent<engine::Image>() : nullptr;
                cells.push_back(Json{{"id", id.empty() ? Json() : Json(id)}, {"image", spriteName(img)},
                                     {"draggable", draggable(cell)}});
            }
        return Result::Value(Json{{"shop", s->PanelName()}, {"cells", cells}});
    }
    return Result::Fail("shop-cells: no shop screen is open");
}

// ---- the village Santa ----

const char* fetchName(VillageController::Fetch f) {
    // Anything other than the three named states falls to "none". A new enum value would be
    // reported that way too until it gets a case here.
    switch (f) {
        case VillageController::Fetch::Pending: return "pending";
        case VillageController::Fetch::Ok: return "ok";
        case VillageController::Fetch::Failed: return "failed";
        default: return "none";
    }
}

// Reads state only: no press is made and no time is stepped, so two calls in a row without steps
// between them describe the same moment.
Result santaCommand(Context& c) {
    if (c.words.size() > 1) return Result::Fail("usage: santa [KEY]");
    VillageController* village = VillageController::Instance();
    SantaVillage* santa = village ? village->santa() : nullptr;
    if (!santa) return Result::Fail("santa: no village Santa in this scene");
    // The view and the agent are optional. Without them moving, velocity and effects fall back to
    // false, 0 and 0 instead of failing the command.
    const SantaVillageView* view = santa->GetComponent<SantaVillageView>();
    const auto* agent = santa->GetComponent<engine::NavMeshAgent>();
    const glm::vec3 at = santa->transform().position();
    const std::optional<int64_t> clock = ServerClock::Last();
    // The full snapshot is built even when one KEY is asked for, and KEY is checked against it. A
    // member added here can therefore be queried by name with no further change.
    Json out{
        {"active", santa->active()},
        {"shown", santa->gameObject->activeInHierarchy()},
        {"reward", santa->reward},
        {"stamp", DataManager::eventProfile ? Json(DataManager::eventProfile->santaNewYearCooldownTimeStamp) : Json()},
        {"fetch", fetchName(village->fetchState())},
        {"serverTime", clock ? Json(*clock) : Json()},
        {"moving", view && view->_moving},
        {"velocity", agent ? glm::length(agent->velocity()) : 0.0f},
        {"position", Json::array({at.x, at.y, at.z})},
        {"effects", view ? view->effectsPlayed : 0}};
    if (c.words.empty()) return Result::Value(out);
    if (!out.contains(c.words[0])) return Result::Fail("santa: no member " + c.words[0]);
    return Result::Value(out[c.words[0]]);
}

}  // namespace


// ---- gift of the day and lucky cards ----
namespace {

// Passes null through: a null parent or a missing child both give null. That lets callers nest a
// Resolve and a child lookup in one expression without a test in between.
GameObject* childOf(GameObject* parent, const char* name) {
    engine::Transform* t = parent ? parent->transform.Find(name) : nullptr;
    return t ? t->gameObject : nullptr;
}

// The keys are the same with or without a gift manager, so scripts can read any of them in any
// scene.
Json giftJson() {
    GiftOfTheDayInterfaceManager* g = GiftOfTheDayInterfaceManager::instance;
    if (!g) return Json{{"offer", false}, {"popup", false}, {"text", nullptr}, {"money", 0}, {"loading", false},
                        {"finish", nullptr}};
    // The popup and finish texts are read only while their popups are shown. Otherwise they are
    // null, so text left in a hidden label is not taken for a current message.
    return Json{{"offer", g->OfferShown()},
                {"popup", g->PopupShown()},
                {"text", g->PopupShown() ? textOf(g->godPopupLB, g->gameObject) : Json()},
                {"money", g->money},
                {"loading", g->LoadingShown()},
                {"finish", g->FinishShown() ? textOf(g->finishLB, g->gameObject) : Json()}};
}

Result giftCommand(const Context& c) {
    const auto& w = c.words;
    // The bare query is answered before the manager is checked, so it works in scenes without a
    // gift, whereas the actions fail there.
    if (w.empty()) return Result::Value(giftJson());
    GiftOfTheDayInterfaceManager* g = GiftOfTheDayInterfaceManager::instance;
    if (!g) return Result::Fail("gift-of-day: this scene has no gift of the day");
    if (w.size() != 1) return Result::Fail("usage: gift-of-day [open|yes|no|ok]");
    // Resolved once for both yes and no, whose buttons are children of this popup; ok looks under
    // the finish panel instead.
    GameObject* popup = g->giftOfThedayPanelObj.Resolve(g->gameObject);
    if (w[0] == "open") {
        if (std::string e = FingerPress(g->rewardButton.Resolve(g->gameObject)); !e.empty())
            return Result::Fail("gift-of-day open: " + e);
        engine::harness::StepSeconds(0.3f);
    } else if (w[0] == "yes") {
        // The answer count is taken before the press, so an answer that arrives during the press
        // itself is still noticed, and one from an earlier video is not mistaken for this one.
        const int answers = g->videoAnswers;
        if (std::string e = FingerPress(childOf(popup, "ButtonYes")); !e.empty())
            return Result::Fail("gift-of-day yes: " + e);
        // Both conditions must hold. If the count goes from 2 to 3 while the loading overlay is
        // still up, stepping goes on until the overlay is gone, so the reply below is not read
        // from under it.
        if (!engine::harness::StepUntilAnswered(
                [g, answers] { return g->videoAnswers != answers && !g->LoadingShown(); }, 180.0f))
            return Result::Fail("gift-of-day yes: the video did not answer within 180 s");
        engine::harness::StepFrames(1);
    } else if (w[0] == "no") {
        if (std::string e = FingerPress(childOf(popup, "ButtonNo")); !e.empty())
            return Result::Fail("gift-of-day no: " + e);
        engine::harness::StepSeconds(0.3f);
    } else if (w[0] == "ok") {
        if (std::string e = FingerPress(childOf(g->finishPanelObj.Resolve(g->gameObject), "ButtonOK")); !e.empty())
            return Result::Fail("gift-of-day ok: " + e);
        engine::harness::StepFrames(2);
    } else {
        return Result::Fail("usage: gift-of-day [open|yes|no|ok]");
    }
    return Result::Value(giftJson());
}

// A button counts as interactable only while it is also active in the hierarchy, so a hidden
// button reads false whatever its own flag says. A null object gives false for both.
Json buttonJson(GameObject* b) {
    auto* button = b ? b->GetComponent<engine::Button>() : nullptr;
    const bool active = b && b->activeInHierarchy();
    return Json{{"active", active}, {"interactable", active && button && button->interactable}};
}

// The open flag comes from the HUD panel and the rest from the card manager, so without a manager
// only open is returned.
Json cardsJson() {
    HouseOfLuckShopInterfaceManager* m = HouseOfLuckShopInterfaceManager::Instance();
    GameInterfaceManager* hud = GameInterfaceManager::Instance();
    const bool open = hud && shownAt0(hud->PanelObject("ShopHouseOfLuck"));
    if (!m) return Json{{"open", open}};
    Json cards = Json::array();
    for (HOLCardScript* card : m->Cards()) {
        // An empty reward means the card shows none and becomes null, the same test pickCommand
        // uses to tell that a card has opened.
        const std::string reward = card->ShownReward();
        cards.push_back(Json{{"face", card->FaceSprite()}, {"reward", reward.empty() ? Json() : Json(reward)},
                             {"amount", card->ShownAmount()}});
    }
    return Json{{"open", open},
                {"diamond", buttonJson(m->buyByDiamond.Resolve(m->gameObject))},
                {"video", buttonJson(m->buyByMovie.Resolve(m->gameObject))},
                {"close", Json{{"active", buttonJson(m->closeBT.Resolve(m->gameObject))["active"]}}},
                {"blocked", m->Shown(m->blockCard)},
                {"showing", m->isShowNextStep || m->Shown(m->blockAllObj)},
                {"cards", cards}};
}

// Taps card n and watches the round to its end, noting each card as it opens.
Result pickCommand(HouseOfLuckShopInterfaceManager* m, const std::string& word) {
    // The list is copied once, and seen below uses the same indexes, so a card keeps its number
    // for the whole round.
    const std::vector<HOLCardScript*> cards = m->Cards();
    // Takes exactly one digit, so "10" is refused by its length and only cards 0 to 9 can be
    // addressed. With five cards "4" passes and "5" does not.
    if (word.size() != 1 || word[0] < '0' || word[0] > '9' || static_cast<size_t>(word[0] - '0') >= cards.size())
        return Result::Fail("cards pick N: N is a card from 0 to " + std::to_string(cards.size() - 1));
    const size_t n = static_cast<size_t>(word[0] - '0');
    // The balances are copied before the press, but the slot pointer is kept so they can be read
    // again at the end. Without a slot both differences come out as 0.
    const ProfileSlot* s = DataManager::Slot();
    const int money = s ? s->Money : 0, diamond = s ? s->Diamond : 0;
    std::vector<Json> seen(cards.size());
    // Keeps the first reward seen on each card and never overwrites it, so a card that is cleared
    // or turned back before the round ends still has its result.
    auto note = [&] {
        for (size_t i = 0; i < cards.size(); ++i)
            if (seen[i].is_null() && !cards[i]->ShownReward().empty())
                seen[i] = Json{{"reward", cards[i]->ShownReward()}, {"amount", cards[i]->ShownAmount()}};
    };
    if (std::string e = FingerPress(cards[n]->gameObject); !e.empty()) return Result::Fail("cards pick: " + e);
    // A press can land without starting a pick, so the manager must now hold this very card.
    // Without this test the wait below could find no card held and end at once, as if a round had
    // been played.
    if (m->holCard != cards[n]) return Result::Fail("cards pick: the card took no pick (is the round paid?)");
    // The cards are noted inside the condition, before it is evaluated, so each check records what
    // is open, the last one included. The round is over when the manager neither shows the next
    // step nor holds a card.
    if (!engine::harness::StepUntil([&] { note(); return !m->isShowNextStep && !m->holCard; }, 10.0f))
        return Result::Fail("cards pick: the round did not end within 10 s");
    // The remaining cards keep their order with the chosen one left out: picking 1 of 0, 1, 2
    // lists 0 and 2. A card that showed no reward during the round appears as null.
    Json others = Json::array();
    for (size_t i = 0; i < cards.size(); ++i)
        if (i != n) others.push_back(seen[i]);
    // Paid is the balance after minus the balance before, so spending is negative: 50 diamonds
    // falling to 45 gives -5, and a money prize credited during the round shows as a positive
    // number.
    return Result::Value(Json{{"chosen", seen[n]},
                              {"others", others},
                              {"paid", Json{{"money", (s ? s->Money : 0) - money},
                                            {"diamond", (s ? s->Diamond : 0) - diamond}}}});
}

Result cardsCommand(const Context& c) {
    const auto& w = c.words;
    if (w.empty()) return Result::Value(cardsJson());
    HouseOfLuckShopInterfaceManager* m = HouseOfLuckShopInterfaceManager::Instance();
    if (!m) return Result::Fail("cards: this scene has no lucky cards");
    const char* usage = "usage: cards [diamond|video|pick N|close]";
    // Only pick takes a second word, so it is handled before the check that limits the other
    // actions to one.
    if (w[0] == "pick") return w.size() == 2 ? pickCommand(m, w[1]) : Result::Fail(usage);
    if (w.size() != 1) return Result::Fail(usage);
    if (w[0] == "diamond") {
        if (std::string e = FingerPress(m->buyByDiamond.Resolve(m->gameObject)); !e.empty())
            return Result::Fail("cards diamond: " + e);
        engine::harness::StepFrames(2);
    } else if (w[0] == "video") {
        // Taken before the press for the same reason as in giftCommand: the wait looks for a
        // change in the count, not for a particular value.
        const int answers = m->videoAnswers;
        if (std::string e = FingerPress(m->buyByMovie.Resolve(m->gameObject)); !e.empty())
            return Result::Fail("cards video: " + e);
        if (!engine::harness::StepUntilAnswered([m, answers] { return m->videoAnswers != answers; }, 180.0f))
            return Result::Fail("cards video: the video did not answer within 180 s");
        engine::harness::StepFrames(2);
    } else if (w[0] == "close") {
        if (std::string e = FingerPress(m->closeBT.Resolve(m->gameObject)); !e.empty())
            return Result::Fail("cards close: " + e);
        engine::harness::StepSeconds(0.5f);
    } else {
        return Result::Fail(usage);
    }
    return Result::Value(cardsJson());
}

// ---- the elf offer and the farm chest ----

constexpr float kVideoLimit = 180.0f;
// The total for all four sides tried in chestCommand, not for each: every side gets a quarter of
// it, half a second.
constexpr float kChestFaceLimit = 2.0f;

Json elfJson(ElfInterfaceManager& m) {
    const bool panel = m.PanelShown();
    Json detail;
    // Detail stays null unless the panel is shown and has a key, so scripts should test it for
    // null before reading key or text.
    if (panel && !m.DetailKey().empty()) detail = Json{{"key", m.DetailKey()}, {"text", textOf(m.detailLB, m.gameObject)}};
    return Json{{"type", ElfInterfaceManager::Name(m.elfType)},
                {"offer", m.OfferShown()},
                {"panel", panel},
                {"detail", detail},
                {"video", buttonJson(m.btnWatchAd.Resolve(m.gameObject))},
                {"diamond", buttonJson(m.btnInApp.Resolve(m.gameObject))},
                {"loading", m.LoadingShown()}};
}

Result elfCommand(const Context& c) {
    const auto& w = c.words;
    ElfInterfaceManager* m = ElfInterfaceManager::instance;
    if (!m) return Result::Fail("elf: no elf offer in this scene");
    if (w.empty()) return Result::Value(elfJson(*m));
    if (w.size() != 1) return Result::Fail("usage: elf [open|video|diamond|close]");
    // Each word is turned into a button first, and all of them then share one press and one error
    // path. A new action needs only a branch here, unless it also has to wait for something.
    GameObject* button = nullptr;
    if (w[0] == "open") button = m->buttonElf.Resolve(m->gameObject);
    else if (w[0] == "video") button = m->btnWatchAd.Resolve(m->gameObject);
    else if (w[0] == "diamond") button = m->btnInApp.Resolve(m->gameObject);
    else if (w[0] == "close") {
        GameObject* panel = m->elfInterfaceObj.Resolve(m->gameObject);
        engine::Transform* t = panel ? panel->transform.Find("Close") : nullptr;
        button = t ? t->gameObject : nullptr;
    } else {
        return Result::Fail("usage: elf [open|video|diamond|close]");
    }
    // Catches every way a lookup can come up empty, including a panel that has no Close child.
    if (!button) return Result::Fail("elf: the offer has no button for " + w[0]);
    if (std::string e = FingerPress(button); !e.empty()) return Result::Fail("elf: " + e);
    engine::harness::StepFrames(1);
    // Only video waits for an outcome. The wait ends when the manager reports no video running,
    // and comes after a frame has been stepped since the press.
    if (w[0] == "video" &&
        !engine::harness::StepUntilAnswered([m] { return !m->VideoRunning(); }, kVideoLimit))
        return Result::Fail("elf: the video did not answer within 180 s");
    engine::harness::StepFrames(1);
    return Result::Value(elfJson(*m));
}

// Walks the world's objects and returns the first live, active one with a ChestController. The
// world keeps ownership, and the search is repeated for each command instead of keeping the
// pointer.
ChestController* sceneChest() {
    for (const auto& o : engine::World::Get().objects())
        if (o->alive() && o->activeInHierarchy())
            if (auto* chest = o->GetComponent<ChestController>()) return chest;
    return nullptr;
}

// The text is taken only from a dialog of kind "chest", so words from another speaker are not
// reported as the chest's. Key and trigger come from the chest itself and do not depend on the
// dialog being up.
Json chestJson(ChestController& chest) {
    NpcDialogInterfaceManager* talk = NpcDialogInterfaceManager::Instance();
    const bool shown = talk && talk->IsShown() && talk->Kind() == "chest";
    return Json{{"key", chest.shownKey.empty() ? Json() : Json(chest.shownKey)},
                {"text", shown ? Json(talk->ShownText()) : Json()},
                {"trigger", chest.lastTrigger.empty() ? Json() : Json(chest.lastTrigger)},
                {"diamond", chest.DiamondShown()}};
}

Result chestCommand(const Context& c) {
    if (!c.words.empty()) return Result::Fail("usage: chest");
    ChestController* chest = sceneChest();
    auto* farmer = PlayerController::instance();
    GameInterfaceManager* hud = GameInterfaceManager::Instance();
    if (!chest) return Result::Fail("chest: no chest in this scene");
    if (!farmer || !hud) return Result::Fail("chest: the scene has no farmer");
    hud->ResetItemInHand();
    // Where a tap on the chest would bring him: a walk-up's distance from it, facing it, on a side he can
    // stand on (the chest may stand against a fence).
    const glm::vec3 at = chest->transform().position();
    // One-unit steps along z and x, tried in this order. For a chest at (5, 0, 3) he stands at (5,
    // 0, 2), then (5, 0, 4), (4, 0, 3) and (6, 0, 3), until one of them works.
    const glm::vec3 sides[] = {{0.0f, 0.0f, -1.0f}, {0.0f, 0.0f, 1.0f}, {-1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}};
    bool faced = false;
    for (const glm::vec3& side : sides) {
        const glm::vec3 stand = at + side;
        // The agent is warped along with the transform so that both hold the same position; moving
        // only one would leave them in disagreement.
        if (auto* agent = farmer->agent()) agent->Warp(stand);
        farmer->transform().setPosition(stand);
        // The target takes the farmer's own height, so he turns about the vertical axis only and
        // does not tilt.
        farmer->transform().LookAt(glm::vec3(at.x, stand.y, at.z));
        // The action state is put back to neutral for every side. Without this a "CHEST" left over
        // from earlier would satisfy the wait below at once, though he may not be facing the chest
        // from here.
        ActionController::point = glm::vec3(0.0f);
        ActionController::action = "Normal";
        PlayerController::tileActive = -1;
        ActionController::currentTileSelected = nullptr;
        ActionController::standPointPosition = at;
        faced = engine::harness::StepUntil([] { return ActionController::action == "CHEST"; }, kChestFaceLimit / 4);
        if (faced) break;
    }
    if (!faced)
        return Result::Fail("chest: the farmer before the chest does not face it (action " + ActionController::action +
                            ")");
    GameObject* button = hud->Obj(hud->buttonA);
    if (!button) return Result::Fail("chest: the HUD has no action button");
    // Cleared just before the press, so a key in the reply was set after this press and not by an
    // earlier visit.
    chest->shownKey.clear();
    if (std::string e = FingerPress(button); !e.empty()) return Result::Fail("chest: ButtonAction: " + e);
    NpcDialogInterfaceManager* talk = NpcDialogInterfaceManager::Instance();
    // The manager is fetched after the press and may be null; the condition then stays false and
    // the command fails once the 3 seconds have run out.
    if (!engine::harness::StepUntil([talk] { return talk && talk->IsShown() && talk->Kind() == "chest"; }, 3.0f))
        return Result::Fail("chest: the chest's words did not show within 3 s");
    return Result::Value(chestJson(*chest));
}

}  // namespace

// The one entry point to the handlers above, which are local to this file. Each help text spells
// out the keys of its reply, so a change to one of the JSON builders needs the matching text
// changed here.
void AddBonusCommands(engine::harness::CommandTable& t) {
    t.Add("mailbox",
          "mailbox [open|scroll Y|close]: {open, rows [{name, id, sender, title, picture, unread}], arrow, mark}; "
          "open as the action on the mailbox does, scroll sets the list's vertical position (1 top, 0 bottom)",
          [](Context& c) { return mailboxCommand(c); });
    t.Add("letter",
          "letter N|close: presses row N of the mailbox list, or the reader's back button; {id, text, closing "
          "{key, text}, picture, scale, reader, mailbox}",
          [](Context& c) { return letterCommand(c); });
    t.Add("shop-cells", "shop-cells: the open shop screen's cells, {shop, cells [{id, image, draggable}]}",
          [](Context& c) { return shopCellsCommand(c); });
    t.Add("gift-of-day",
          "gift-of-day [open|yes|no|ok]: {offer, popup, text, money, loading, finish}; open presses the offer, "
          "yes/no the popup's buttons (yes steps until the video answered and the overlay is gone, 180 s), ok the "
          "thank-you popup's",
          [](Context& c) { return giftCommand(c); });
    t.Add("cards",
          "cards [diamond|video|pick N|close]: {open, diamond {active, interactable}, video {active, interactable}, "
          "close {active}, blocked, showing, cards [{face, reward, amount}]}; video steps until the video answered; "
          "pick N taps card N and steps until the round ends: {chosen {reward, amount}, others [...], paid "
          "{money, diamond}}",
          [](Context& c) { return cardsCommand(c); });
    t.Add("santa",
          "santa [KEY]: the village Santa, {active, shown, reward, stamp, fetch (none|pending|ok|failed), serverTime (the "
          "last clock answer or null), moving, velocity, position [x, y, z], effects (times he vanished with the "
          "effect)}, or its one member KEY",
          [](Context& c) { return santaCommand(c); });
    t.Add("elf",
          "elf [open|video|diamond|close]: {type: None|Mana|Mani, offer, panel, detail {key, text} or null, video "
          "{active, interactable}, diamond {active, interactable}, loading}; open presses the HUD's elf button, video "
          "and diamond the panel's buttons (video steps until the video answered, 180 s), close the panel's close",
          [](Context& c) { return elfCommand(c); });
    t.Add("chest",
          "chest: the farmer before the farm chest presses ButtonAction until its words show; {key, text, trigger "
          "(the lid's last trigger), diamond}; ok closes them",
          [](Context& c) { return chestCommand(c); });
}

}  // namespace app
