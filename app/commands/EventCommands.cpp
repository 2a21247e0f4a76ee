// Harness commands over the game-flow hooks, the rewarded videos, the remote
// configuration and the gem shops, against the stand-ins farm-ads, farm-store
// and farm-remote-config. The agents are put in place when nothing installed
// them (a run without the boot).
#include <memory>

#include "app/Boot.h"
#include "app/Commands.h"
#include "data/DataManager.h"
#include "data/TextManager.h"
#include "engine/ads/AdNetwork.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/io/JsonText.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/io/Settings.h"
#include "engine/net/Http.h"
#include "engine/store/Store.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "events/AvatarIAPInterfaceManager.h"
#include "shell/EventManager.h"
#include "events/IAPInterfaceManager.h"
#include "events/PurchaseGrants.h"
#include "online/Ad.h"
#include "online/RemoteConfig.h"
#include "online/agents/AdMobAd.h"
#include "online/agents/PlacementAd.h"
#include "shell/GameInterfaceManager.h"
#include "shell/MainMenu.h"

namespace app {

using engine::Json;
using engine::PlayerPrefs;
using engine::harness::Context;
using engine::harness::Result;
using namespace Brindle;
namespace ads = engine::ads;
namespace store = engine::store;

namespace {

// Turns script words into calls on the game's own managers, steps frames until the effect is
// there, and answers with JSON read back from shared state. The helpers below read that state: the
// ad agents, the shop on screen, the store's last delivery. Commands that depend on agents or on a
// purchase processor run ensureAgents first, which installs the purchase grants only when no
// processor is set. Waiting on the store or a shop follows one order: note a counter, trigger the
// action, step until the counter moves or time runs out, then build the reply.
void ensureAgents() {
    EventManager::Ensure();
    InstallAdAgents();
    if (!store::Store::processor) PurchaseGrants::Install();
}

// A caller that notes the log's length before acting gets just the entries added since. With 5
// entries before and 7 after, from = 5 returns the ones at index 5 and 6; from = 0 returns the
// whole log, and a start at or past the end returns an empty array.
Json logsSince(size_t from) {
    Json out = Json::array();
    for (size_t i = from; i < EventManager::logged.size(); ++i) out.push_back(EventManager::logged[i]);
    return out;
}

// ---- ads ----

Json agentJson(const std::shared_ptr<IAd>& a) {
    // dynamic_cast gives null for another type and for a null pointer alike, so an empty agent
    // slot ends up as "other" instead of crashing. Readiness and load counts come from the network
    // object, while shown comes from the agent's own state.
    if (auto* m = dynamic_cast<AdMobAd*>(a.get()))
        return {{"name", "AdMobAd"}, {"ready", ads::Network::AdMob().IsLoaded()},
                {"loads", ads::Network::AdMob().requests()}, {"shown", m->state->shown}};
    if (auto* p = dynamic_cast<PlacementAd*>(a.get()))
        return {{"name", "PlacementAd"}, {"ready", ads::Network::Placement().IsLoaded()},
                {"loads", ads::Network::Placement().requests()}, {"shown", p->state->shown}};
    return {{"name", "other"}};
}

Json adsJson() {
    Json agents = Json::array();
    for (const auto& a : Ad::agents) agents.push_back(agentJson(a));
    // Stays null while neither network is showing. AdMob is asked first, so it is the one named if
    // both were.
    Json showing = nullptr;
    if (ads::Network::AdMob().Showing()) showing = "AdMobAd";
    else if (ads::Network::Placement().Showing()) showing = "PlacementAd";
    const bool ready = Ad::Ready();
    return {{"ready", ready}, {"showing", showing}, {"agents", agents}};
}

std::string adnetUrl() {
    // Trailing slashes are dropped because callers append a path that begins with one; without
    // this a setting that ends in a slash would give a doubled slash in the address.
    std::string url = engine::Settings::Get(ads::Network::kUrlSetting);
    while (!url.empty() && url.back() == '/') url.pop_back();
    return url;
}

// ---- shops ----

bool shownAt0(engine::GameObject* o) {
    // Being active is not enough: the panel must also sit within one unit of height 0. A y of -0.5
    // counts as shown, while 1.0 or a panel still sliding at 300 does not, so waiting on this also
    // waits for the slide to arrive.
    auto* r = engine::RectTransform::Of(o);
    return r && o->activeInHierarchy() && std::abs(r->anchoredPosition.y) < 1.0f;
}

std::string labelOf(const engine::ObjectRef& ref, const engine::GameObject* owner) {
    // A reference that does not lead to a Text gives an empty string, so one missing label does
    // not spoil the whole report.
    auto* t = ref.Get<engine::Text>(owner);
    return t ? t->text : "";
}

Json resultJson(const std::string& key, bool shown, const std::string& text) {
    // A hidden popup gives null even if its key is still set, so the result of an earlier purchase
    // is not reported as if it were on screen.
    if (!shown || key.empty()) return nullptr;
    return {{"key", key}, {"text", text}};
}

Json farmShopJson(IAPInterfaceManager& m) {
    Json packs = Json::array();
    const std::string app = engine::Settings::Get("applicationId");
    // The price labels decide how many packs are listed. The other lists are checked against i on
    // their own, since they may be shorter; a missing gem label becomes "", a missing old value or
    // badge becomes null.
    for (size_t i = 0; i < m.labelPrice.size(); ++i) {
        engine::GameObject* old = i < m.inAppOldValueTextList.size() ? m.inAppOldValueTextList[i].Resolve(m.gameObject) : nullptr;
        engine::GameObject* badge = i < m.inAppMultiplyImgList.size() ? m.inAppMultiplyImgList[i].Resolve(m.gameObject) : nullptr;
        auto* badgeImage = badge ? badge->GetComponent<engine::Image>() : nullptr;
        // The product id is made from the position, counting from 1: index 0 becomes the
        // application id plus ".gem1". The purchase command builds its ids the same way, so the
        // order of the labels must match the product numbers.
        packs.push_back({{"product", app + ".gem" + std::to_string(i + 1)},
                         {"price", labelOf(m.labelPrice[i], m.gameObject)},
                         {"gem", i < m.labelGem.size() ? labelOf(m.labelGem[i], m.gameObject) : ""},
                         {"old", old && old->activeInHierarchy() ? Json(labelOf(engine::ObjectRef(old), nullptr)) : Json()},
                         {"badge", badge && badge->activeInHierarchy() && badgeImage && badgeImage->sprite
                                       ? Json(badgeImage->sprite->name)
                                       : Json()}});
    }
    // The countdown text is reported only while its banner is active in the hierarchy; otherwise
    // eventText is null, even when the event flag is true.
    engine::GameObject* banner = m.panelInAppEvent.Resolve(m.gameObject);
    return {{"event", m.inappEvent},
            {"eventText", banner && banner->activeInHierarchy() ? Json(labelOf(m.inAppCountDownText, m.gameObject)) : Json()},
            {"packs", packs},
            {"loading", m.LoadingShown()},
            {"result", resultJson(m.resultKey, m.ResultShown(), labelOf(m.purchaseResult, m.gameObject))}};
}

// The farm shop is tested first and wins if both are open. A non-empty answer also guarantees that
// the named shop's instance was not null, which gemshopJson and shopRoot rely on when they use it
// unchecked. That holds only as long as no frame is stepped in between.
std::string openShop() {
    if (IAPInterfaceManager* m = IAPInterfaceManager::instance; m && shownAt0(m->gameObject)) return "farm";
    if (AvatarIAPInterfaceManager* a = AvatarIAPInterfaceManager::instance; a && a->IsOpen()) return "avatar";
    return "";
}

Json gemshopJson() {
    const std::string shop = openShop();
    Json out = {{"shop", shop.empty() ? Json() : Json(shop)}};
    if (shop == "farm") {
        out.update(farmShopJson(*IAPInterfaceManager::instance));
    } else if (shop == "avatar") {
        out.update(AvatarIAPInterfaceManager::instance->Describe());
    } else {
        // With no shop open the reply keeps the farm shop's keys, so scripts can read them in
        // either case. The event and loading flags still come from the farm shop object if the
        // scene has one, and are false if not.
        IAPInterfaceManager* m = IAPInterfaceManager::instance;
        out["event"] = m ? m->inappEvent : false;
        out["eventText"] = nullptr;
        out["packs"] = nullptr;
        out["loading"] = m && m->LoadingShown();
        out["result"] = nullptr;  // nothing of a hidden shop is on screen
    }
    out["timeScale"] = engine::Time::timeScale;
    return out;
}

// The shop on screen's root, where its buttons are looked for.
engine::GameObject* shopRoot() {
    const std::string shop = openShop();
    if (shop == "farm") return IAPInterfaceManager::instance->gameObject;
    if (shop == "avatar") return AvatarIAPInterfaceManager::instance->gameObject;
    return nullptr;
}

// Returns the first match, or null both for a null root and for no match, so callers need a single
// check for "no shop open" and "no such button". With restore set, productId is ignored.
store::IAPButton* findButton(engine::GameObject* root, const std::string& productId, bool restore) {
    if (!root) return nullptr;
    for (auto* b : root->GetComponentsInChildren<store::IAPButton>(false))
        if (restore ? b->buttonType == "Restore" : (b->buttonType == "Purchase" && b->ProductId() == productId))
            return b;
    return nullptr;
}

// Adds up both shops' counters, so a caller can wait for a change in the sum without knowing which
// shop will show the result. A shop that does not exist adds nothing.
int resultCount() {
    int n = 0;
    if (IAPInterfaceManager* m = IAPInterfaceManager::instance) n += m->resultCount;
    if (AvatarIAPInterfaceManager* a = AvatarIAPInterfaceManager::instance) n += a->resultCount;
    return n;
}

// The farm shop's popup goes first if both are shown. ResultShown has already been tested here,
// hence the plain true passed to resultJson, which can still answer null for an empty key.
Json shownResult() {
    if (IAPInterfaceManager* m = IAPInterfaceManager::instance; m && m->ResultShown())
        return resultJson(m->resultKey, true, labelOf(m->purchaseResult, m->gameObject));
    if (AvatarIAPInterfaceManager* a = AvatarIAPInterfaceManager::instance; a && a->ResultShown())
        return resultJson(a->resultKey, true, a->ResultText());
    return nullptr;
}

Json purchaseJson(const std::string& product) {
    // This is the latest delivery, whatever it was for, so callers wait for the store's serial to
    // change before they build the reply. An empty product means the caller does not know the id,
    // and it is then taken from the delivery.
    const store::Delivery& d = store::Store::Last();
    return {{"product", product.empty() ? d.productId : product},
            {"outcome", d.outcome},
            {"transaction", d.transactionId.empty() ? Json() : Json(d.transactionId)},
            {"receipt", d.receipt ? Json{{"payload", d.receipt->payload}, {"signature", d.receipt->signature}} : Json()},
            {"result", shownResult()},
            {"diamond", DataManager::Slot() ? DataManager::Slot()->Diamond : 0},
            {"removeAd", PlayerPrefs::HasKey("RemoveAd")}};
}

// Steps until the store has told how the purchase ended, then one frame more for the screens.
bool awaitDelivery(int serial, float seconds) {
    // The serial must have been read before the purchase was triggered. Read afterwards, it could
    // already include the delivery, and the wait would run to its limit. The extra frame is
    // stepped on a timeout too, and the return value tells the two cases apart.
    const bool done = engine::harness::StepUntil([serial] { return store::Store::Serial() != serial; }, seconds);
    engine::harness::StepFrame();
    return done;
}

}  // namespace

// Each handler is a lambda without captures and keeps nothing between calls. Whatever carries over
// from one command to the next lives in the game's own managers, so the order in which a script
// runs commands matters, while the order of registration here does not affect the handlers.
void AddEventCommands(engine::harness::CommandTable& t) {
    t.Add("hook",
          "hook NAME [ARG]: runs that game-flow hook as its caller would (ARG: a mini-game number or a cheer mode), "
          "then one frame; {\"hook\", \"logged\": [events it logged]}",
          [](Context& c) {
              if (c.words.empty()) return Result::Fail("usage: hook NAME [ARG]");
              ensureAgents();
              const std::string& name = c.words[0];
              const std::string arg = c.words.size() > 1 ? c.words[1] : "";
              // Taken before the hook runs, so that the reply leaves out events logged by earlier
              // commands.
              const size_t from = EventManager::logged.size();
              if (name == "OnEnterTitle") EventManager::OnEnterTitle();
              else if (name == "OnEnterMenu") EventManager::OnEnterMenu();
              else if (name == "ShowCheer") EventManager::ShowCheer(arg.empty() ? "News" : arg);
              else if (name == "OnExitMenu") EventManager::OnExitMenu();
              else if (name == "OnEnterGameplay") EventManager::OnEnterGameplay();
              else if (name == "OnExitGameplay") EventManager::OnExitGameplay();
              else if (name == "OnPause") EventManager::OnPause();
              else if (name == "OnUnpause") EventManager::OnUnpause();
              else if (name == "OnPressNewGame") EventManager::OnPressNewGame();
              else if (name == "HideCheer") EventManager::HideCheer();
              else if (name == "OnNewGame") EventManager::OnNewGame();
              else if (name == "OnShowTip") EventManager::OnShowTip();
              else if (name == "OnHideTip") EventManager::OnHideTip();
              else if (name == "OnStartDay") EventManager::OnStartDay();
              else if (name == "OnEnterMiniGame") {
                  int n = 0;
                  // Allowing digits only, and at most three, means stoi can neither throw nor
                  // overflow: "42" passes, while "-1", "4a" and "1000" are refused before any hook
                  // runs.
                  if (arg.empty() || arg.find_first_not_of("0123456789") != std::string::npos || arg.size() > 3)
                      return Result::Fail("hook OnEnterMiniGame N: N is the mini-game's number");
                  n = std::stoi(arg);
                  EventManager::OnEnterMiniGame(n);
              } else if (name == "OnExitMiniGame") EventManager::OnExitMiniGame();
              else return Result::Fail("hook: no game-flow hook named '" + name + "'");
              // Collected before the extra frame, so events logged during that frame are not in
              // this reply; they can still be read with the hooks command.
              Json logged = logsSince(from);
              engine::harness::StepFrame();
              return Result::Value({{"hook", name}, {"logged", logged}});
          });
    t.Add("hooks",
          "hooks: {\"launchCount\": the stored LaunchCount or null, \"cheer\": the cheer popup's mode under the title "
          "menu or null, \"logged\": [the hooks' analytics events this run]}",
          [](Context&) {
              Json cheer = nullptr;
              // The mode is reported only while the popup is found under the menu, because
              // cheerMode is a static that can hold a value with no popup present.
              if (MainMenu* menu = MainMenu::Instance())
                  if (menu->transform().Find(EventManager::kCheer)) cheer = EventManager::cheerMode;
              // HasKey keeps a count that was never stored, reported as null, apart from a stored
              // 0.
              return Result::Value({{"launchCount", PlayerPrefs::HasKey("LaunchCount") ? Json(PlayerPrefs::GetInt("LaunchCount", 0)) : Json()},
                                    {"cheer", cheer},
                                    {"logged", logsSince(0)}});
          });
    t.Add("ads",
          "ads: {\"ready\", \"showing\": agent or null, \"agents\": [{\"name\", \"ready\", \"loads\", \"shown\"}]}",
          [](Context&) {
              ensureAgents();
              return Result::Value(adsJson());
          });
    t.Add("ad",
          "ad network admob|placement fill|empty|error (through the stand-in's test side; answers ads) | "
          "ad viewer finish|skip|fail|late|hang|press | ad show (Ad.Show(), stepping until it answers, 180 s)",
          [](Context& c) {
              ensureAgents();
              const std::string sub = c.words.empty() ? "" : c.words[0];
              if (sub == "viewer") {
                  ads::Viewer v;
                  // A bare "ad viewer" skips the change and reports the current mode. An unknown
                  // mode fails the first test and, having two words, drops into the usage error,
                  // leaving the mode as it was.
                  if (c.words.size() == 2 && ads::ViewerFromName(c.words[1], v)) ads::SetViewer(v);
                  else if (c.words.size() != 1) return Result::Fail("usage: ad viewer finish|skip|fail|late|hang|press");
                  return Result::Value({{"viewer", ads::ViewerName(ads::CurrentViewer())}});
              }
              if (sub == "network") {
                  if (c.words.size() != 3 || (c.words[1] != "admob" && c.words[1] != "placement") ||
                      (c.words[2] != "fill" && c.words[2] != "empty" && c.words[2] != "error"))
                      return Result::Fail("usage: ad network admob|placement fill|empty|error");
                  engine::net::HttpRequest r;
                  r.method = "POST";
                  r.url = adnetUrl() + "/_admin/fill";
                  r.headers["Content-Type"] = "application/json";
                  r.body = engine::DumpJson(Json{{"network", c.words[1]}, {"fill", c.words[2]}});
                  r.timeoutSeconds = 5.0f;
                  auto task = engine::net::Http::Send(r);
                  // The request completes while frames are stepped, so the wait has to step
                  // instead of blocking. The lambda may hold task by reference because StepUntil
                  // is done with it before this scope ends.
                  engine::harness::StepUntil([&] { return task.ready(); }, 5.0f);
                  // ready() is tested first, so get() is not called on a task that ran out of
                  // time. A timeout and a failed request give the same message.
                  if (!task.ready() || !task.get().ok)
                      return Result::Fail("ad network: the ad stand-in's test side did not answer (is farm-ads running with --admin?)");
                  if (c.words[2] == "empty")
                      (c.words[1] == "admob" ? ads::Network::AdMob() : ads::Network::Placement()).ExpireLoaded();
                  return Result::Value(adsJson());
              }
              if (sub == "show" && c.words.size() == 1) {
                  std::string agent;
                  // The name is noted before Ad::Show runs, since showing an ad can change which
                  // agents are ready. It is the first ready agent in list order, and stays null in
                  // the reply if none was.
                  for (const auto& a : Ad::agents)
                      if (a && a->IsReady()) {
                          agent = dynamic_cast<AdMobAd*>(a.get()) ? "AdMobAd" : "PlacementAd";
                          break;
                      }
                  // Unscaled time keeps the measured seconds meaningful even if the game's time
                  // scale is changed or set to 0 while the ad is up.
                  const double start = engine::Time::unscaledTime;
                  engine::Task<bool> task = Ad::Show();
                  if (!engine::harness::StepUntil([&] { return task.ready(); }, 180.0f))
                      return Result::Fail("ad show: no answer within 180 s");
                  return Result::Value({{"agent", agent.empty() ? Json() : Json(agent)},
                                        {"answer", task.get()},
                                        {"seconds", engine::Time::unscaledTime - start}});
              }
              return Result::Fail("usage: ad network ... | ad viewer MODE | ad show");
          });
    t.Add("remote",
          "remote [fetch]: {\"fetch\": none|pending|ok|failed, \"values\": {KEY: active value}}; fetch fetches with "
          "cache age 0 and activates (5 s)",
          [](Context& c) {
              if (!c.words.empty()) {
                  if (c.words.size() != 1 || c.words[0] != "fetch") return Result::Fail("usage: remote [fetch]");
                  engine::Task<bool> task = RemoteConfig::Fetch(0.0);
                  engine::harness::StepUntil([&] { return task.ready(); }, 5.0f);
                  // Values are activated only after a fetch that finished and succeeded. On a
                  // failure or a timeout the command still answers, with the values that were
                  // active before and a status that tells what happened.
                  if (task.ready() && task.get()) RemoteConfig::Activate();
              }
              // Indexed by the numeric value of the fetch status, so the order must match that
              // enum: 0 gives "none" and 3 gives "failed". A status added there needs a name here,
              // or the index runs past the array.
              static const char* names[] = {"none", "pending", "ok", "failed"};
              Json values = Json::object();
              for (const auto& [k, v] : RemoteConfig::Values()) values[k] = v;
              return Result::Value({{"fetch", names[static_cast<int>(RemoteConfig::Status())]}, {"values", values}});
          });
    t.Add("gemshop",
          "gemshop [open [avatar] | close]: {\"shop\": farm|avatar|null, \"event\", \"eventText\", \"packs\": "
          "[{\"product\", \"price\", \"gem\", \"old\", \"badge\"}] or null, \"loading\", \"result\", \"timeScale\"}",
          [](Context& c) {
              ensureAgents();
              const std::string sub = c.words.empty() ? "" : c.words[0];
              if (sub == "open" && c.words.size() == 1) {
                  GameInterfaceManager* hud = GameInterfaceManager::Instance();
                  if (!hud || !IAPInterfaceManager::instance) return Result::Fail("gemshop open: this scene has no gem shop");
                  hud->ShowInAppByButton();
                  // Opening takes two waits: up to 5 s for the shop's fetch, then up to 2 s for
                  // the panel to reach its place. Running out of either is not an error; the reply
                  // then shows the state that was reached.
                  engine::harness::StepUntilAnswered([] { return IAPInterfaceManager::instance->fetchDone; }, 5.0f);
                  engine::harness::StepUntil([] { return shownAt0(IAPInterfaceManager::instance->gameObject); }, 2.0f);
                  engine::harness::StepSeconds(0.6f);  // the HUD slides out after the panel
              } else if (sub == "open" && c.words.size() == 2 && c.words[1] == "avatar") {
                  if (!AvatarIAPInterfaceManager::OpenShop()) return Result::Fail("gemshop open avatar: no avatar shop");
                  // The instance is tested again on each step, because the shop object may not
                  // exist yet in the first frames after OpenShop answers true.
                  engine::harness::StepUntil([] { return AvatarIAPInterfaceManager::instance &&
                                                         AvatarIAPInterfaceManager::instance->IsOpen(); }, 5.0f);
              } else if (sub == "close" && c.words.size() == 1) {
                  // Closing goes to whichever shop is open, each with its own call and its own
                  // time to animate. With none open nothing happens, and the command answers with
                  // the usual report.
                  const std::string shop = openShop();
                  if (shop == "farm") {
                      if (GameInterfaceManager* hud = GameInterfaceManager::Instance()) hud->HideInAppButton();
                      engine::harness::StepSeconds(0.6f);
                  } else if (shop == "avatar") {
                      AvatarIAPInterfaceManager::instance->CloseWithAnimation();
                      engine::harness::StepSeconds(1.0f);
                  }
              } else if (!c.words.empty()) {
                  // Reached by any words that fit no form above, such as "open farm". A bare
                  // gemshop has no words, so it goes straight to the report.
                  return Result::Fail("usage: gemshop [open [avatar] | close]");
              }
              return Result::Value(gemshopJson());
          });
    t.Add("purchase",
          "purchase gem1..gem6|removead [cancel]: presses the product's button in the open shop and answers the "
          "store's sheet (Buy, or Cancel); {\"product\", \"outcome\", \"transaction\", \"receipt\", \"result\", "
          "\"diamond\", \"removeAd\"}",
          [](Context& c) {
              ensureAgents();
              const bool cancel = c.words.size() == 2 && c.words[1] == "cancel";
              if (c.words.empty() || c.words.size() > 2 || (c.words.size() == 2 && !cancel))
                  return Result::Fail("usage: purchase SUFFIX [cancel]");
              // The word is only a suffix: "gem3" becomes the application id, a dot and "gem3". An
              // unknown suffix is not caught here but by findButton, which finds no button for it.
              const std::string product = engine::Settings::Get("applicationId") + "." + c.words[0];
              store::IAPButton* b = findButton(shopRoot(), product, false);
              if (!b) return Result::Fail("purchase: no open shop has a button for " + product);
              // Read before the press, since the store may deliver while the press is still being
              // handled; awaitDelivery would then miss the change.
              const int serial = store::Store::Serial();
              // A Button on the same object is pressed by preference, which takes the route of a
              // click in the interface; the store button is pressed directly only where there is
              // none.
              if (auto* button = b->gameObject->GetComponent<engine::Button>()) button->Press();
              else b->Press();
              engine::harness::StepFrame();
              // The sheet gets one frame to appear. If none is open, the answer is skipped and the
              // wait below still picks up a purchase that ended without a sheet.
              if (store::Store::SheetOpen()) store::Store::AnswerSheet(!cancel);
              if (!awaitDelivery(serial, 10.0f)) return Result::Fail("purchase: the store did not answer within 10 s");
              return Result::Value(purchaseJson(product));
          });
    t.Add("receipt",
          "receipt JSON: hands the game a receipt {\"payload\", \"signature\"} as the store does when it delivers a "
          "purchase again; answers as purchase",
          [](Context& c) {
              ensureAgents();
              std::string error;
              std::optional<Json> j = engine::harness::ParseScriptJson(c.args, error);
              // The order of the tests matters: value() throws on anything but an object, so
              // is_object comes first. A missing key falls back to a null Json, which is not a
              // string and so gives the usage error.
              if (!j || !j->is_object() || !(*j).value("payload", Json()).is_string() ||
                  !(*j).value("signature", Json()).is_string())
                  return Result::Fail("usage: receipt {\"payload\": P, \"signature\": S}" + (error.empty() ? "" : ": " + error));
              const int serial = store::Store::Serial();
              // Goes straight to the store's delivery, with no button or sheet, so no shop needs
              // to be open. The product is not known at this point, which is why purchaseJson gets
              // an empty one.
              store::Store::Deliver({(*j)["payload"].get<std::string>(), (*j)["signature"].get<std::string>()});
              awaitDelivery(serial, 1.0f);
              return Result::Value(purchaseJson(""));
          });
    t.Add("restore", "restore: presses the open shop's restore button; {\"result\", \"removeAd\"}", [](Context&) {
        ensureAgents();
        store::IAPButton* b = findButton(shopRoot(), "", true);
        if (!b) return Result::Fail("restore: no open shop has a restore button");
        // Restoring waits on the shops' result counters, not on the store's serial, because what
        // the reply needs is the popup. The sum is read before the press, so a result that comes
        // at once is still noticed.
        const int before = resultCount();
        if (auto* button = b->gameObject->GetComponent<engine::Button>()) button->Press();
        else b->Press();
        // If no result comes within 10 s the command still answers, and result is null unless a
        // popup is on screen.
        engine::harness::StepUntil([before] { return resultCount() != before; }, 10.0f);
        return Result::Value({{"result", shownResult()}, {"removeAd", PlayerPrefs::HasKey("RemoveAd")}});
    });
    t.Add("purchases",
          "purchases: this data folder's granted transactions, oldest first: [{\"transaction\", \"product\", \"diamonds\"}]",
          [](Context&) {
              Json out = Json::array();
              // Reads the recorded grants alone, so this works without ensureAgents and without an
              // open shop; with no grants the answer is an empty array.
              for (const auto& g : PurchaseGrants::All())
                  out.push_back({{"transaction", g.transaction}, {"product", g.product}, {"diamonds", g.diamonds}});
              return Result::Value(out);
          });
}

}  // namespace app
