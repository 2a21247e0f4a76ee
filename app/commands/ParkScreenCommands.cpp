// The park's screen and chat: chat, park-screen, park-villagers.
#include <cmath>
#include <memory>

#include "app/Commands.h"
#include "data/DataManager.h"
#include "engine/core/World.h"
#include "engine/harness/Script.h"
#include "engine/net/Network.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Minimap.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "engine/core/Scene.h"
#include "park/AvatarPageController.h"
#include "park/AvatarSceneController.h"
#include "park/BalloonController.h"
#include "park/BalloonWidget.h"
#include "park/ChatController.h"
#include "park/ChatUIController.h"
#include "park/FadeScreenController.h"
#include "park/MinimapController.h"
#include "park/ParkPlayerController.h"
#include "park/ParkUIController.h"
#include "park/ParkClothButtonInfoScript.h"
#include "park/ParkNPCController.h"
#include "park/ParkPlayerChangeCloth.h"
#include "park/ParkPlayerChangeClothesController.h"
#include "park/ParkPlayerClothesForAllController.h"
#include "shell/ParkSceneDataManager.h"
#include "park/PlayerNameFollow.h"

namespace app {

using engine::Json;
using engine::harness::Context;
using engine::harness::Result;

namespace {

// Rounds to two decimals in double, so 12.346f is reported as 12.35. Positions are compared in
// this rounded form, and a shift below 0.005 may not show at all.
double round2(float v) { return std::round(static_cast<double>(v) * 100.0) / 100.0; }
// Takes any two numbers: besides positions and sizes on the canvas, it is given the x and z of
// world positions.
Json pair(const glm::vec2& v) { return Json::array({round2(v.x), round2(v.y)}); }

// An object marked for destruction already counts as gone, although it can still be found in the
// world until it is removed.
bool live(const engine::GameObject* o) { return o && o->alive() && !o->destroyPending(); }

// Splits entries at line breaks, so one chat entry may give several lines: "a\nb" becomes "a" and
// "b". An empty entry still gives one empty line, and a trailing break gives an empty line at the
// end.
Json lines(const std::deque<std::string>& list) {
    Json out = Json::array();
    for (const auto& entry : list) {
        size_t from = 0;
        for (;;) {
            size_t nl = entry.find('\n', from);
            out.push_back(entry.substr(from, nl == std::string::npos ? std::string::npos : nl - from));
            if (nl == std::string::npos) break;
            from = nl + 1;
        }
    }
    return out;
}

}  // namespace

// Answers without a chat connection or panel as well: the flags are then false, the lists empty
// and the other members null. The connection comes from ChatController and the rest from
// ChatUIController, so either half can be missing alone.
Json ParkChatState() {
    Brindle::ChatController* chat = Brindle::ChatController::Instance();
    Brindle::ChatUIController* ui = Brindle::ChatUIController::Instance();
    Json s{{"connected", chat && chat->IsConnected()},
           {"channels", chat ? Json(chat->channelList) : Json::array()},
           {"open", ui && ui->isOpenChat}};
    std::string tab = ui ? ui->CurrentTab() : "";
    s["tab"] = tab.empty() ? Json(nullptr) : Json(tab);
    s["whisperName"] = ui ? Json(ui->whisperName) : Json(nullptr);
    // This is the text standing in the input field, while whisperName is the name the controller
    // holds; the two are reported separately because they can differ.
    engine::InputField* name = ui ? ui->input(ui->whisperNameInput) : nullptr;
    s["nameInput"] = name ? Json(name->text) : Json(nullptr);
    s["all"] = ui ? lines(ui->AllLines()) : Json::array();
    s["whisper"] = ui ? lines(ui->WhisperLines()) : Json::array();
    return s;
}

namespace {

// Presses a button of the chat panel as a finger would: it must be there and take presses.
bool press(engine::Button* b, const std::string& what, std::string& error) {
    // activeInHierarchy also fails when a parent of the button is hidden, so a button in a closed
    // panel can't be pressed. On failure nothing is pressed and error holds the message.
    if (!b || !b->gameObject->activeInHierarchy() || !b->IsInteractable()) {
        error = "chat: the " + what + " is not there to press";
        return false;
    }
    b->Press();
    return true;
}

// Each member is gathered on its own and falls back to null, false or an empty list, so the
// command also answers in a scene that has only some of these parts.
Json parkScreen() {
    Json s = Json::object();
    Brindle::ParkUIController* hud = Brindle::ParkUIController::Instance();
    auto* coins = hud ? hud->pointText.Get<engine::Text>(hud->gameObject) : nullptr;
    s["coins"] = coins ? Json(coins->text) : Json(nullptr);
    engine::GameObject* avatarBT = hud ? hud->avatarBT.Resolve(hud->gameObject) : nullptr;
    s["avatarButton"] = avatarBT && avatarBT->activeInHierarchy();
    s["canvas"] = pair(Brindle::BalloonController::CanvasSize());
    Brindle::FadeScreenController* fade = Brindle::FadeScreenController::Instance();
    // wardrobeStarted judges the fade by the same y, where anything but 0 means that the screen
    // has faded in. A controller without a rect reports 0 here, though wardrobeStarted doesn't
    // wait for such a one.
    s["fade"] = fade ? Json{{"y", round2(fade->rectTrf() ? fade->rectTrf()->anchoredPosition.y : 0.0f)},
                            {"alpha", round2(fade->alpha())}}
                     : Json(nullptr);
    engine::Camera* cam = engine::Camera::main();
    // Camera and avatar are both given as world x and z without the height, so a script can
    // subtract one from the other to see how the camera follows.
    s["camera"] = cam ? pair({cam->transform().position().x, cam->transform().position().z}) : Json(nullptr);
    Brindle::ParkPlayerController* me = Brindle::ParkPlayerController::Instance();
    s["follow"] = me ? pair({me->transform().position().x, me->transform().position().z}) : Json(nullptr);
    Json sky = nullptr;
    // Searches all the world's objects by name and doesn't stop at a match, so if several live
    // ones carry a picture, the last one is reported.
    for (const auto& o : engine::World::Get().objects())
        if (live(o.get()) && o->name == "ParkSky")
            if (auto* p = o->GetComponent<engine::ScreenPicture>())
                sky = Json::array({round2(p->pixelInset.x), round2(p->pixelInset.y), round2(p->pixelInset.z),
                                   round2(p->pixelInset.w)});
    s["sky"] = sky;
    Json tags = Json::array();
    for (auto* t : engine::FindObjectsOfType<Brindle::PlayerNameFollow>()) {
        if (!live(t->gameObject)) continue;
        auto* label = t->label();
        auto* r = t->rectTrf();
        tags.push_back(Json{{"name", label ? Json(label->text) : Json(nullptr)},
                            {"shown", t->IsShown()},
                            {"position", r ? pair(r->anchoredPosition) : Json(nullptr)},
                            {"size", pair(t->sizeDelta)}});
    }
    s["tags"] = tags;
    Json balloons = Json::array();
    if (Brindle::BalloonController* bc = Brindle::BalloonController::Instance())
        for (auto* b : bc->Balloons()) {
            // An active balloon is listed even when it isn't drawn; "shown" tells which it is.
            if (!b->isActive) continue;
            auto* label = b->label();
            engine::GameObject* speaker = b->rootTarget();
            auto* lr = label ? engine::RectTransform::Of(label->gameObject) : nullptr;
            balloons.push_back(Json{{"speaker", speaker ? Json(speaker->name) : Json(nullptr)},
                                    {"text", label ? Json(label->text) : Json(nullptr)},
                                    {"shown", b->IsShown()},
                                    {"viewport", pair(b->viewportPos)},
                                    {"position", pair(b->rectTrf()->anchoredPosition)},
                                    {"label", lr ? pair(lr->size()) : Json(nullptr)},
                                    {"size", pair(b->sizeDelta)},
                                    {"left", round2(b->cntTime)}});
        }
    s["balloons"] = balloons;
    Json map = nullptr;
    if (Brindle::MinimapController* mc = Brindle::MinimapController::Instance())
        if (engine::Minimap* m = mc->map()) {
            Json markers = Json::array();
            for (auto& [target, marker] : m->Markers()) {
                // A marker's target may be a part of an avatar, so the avatar is sought among its
                // parents. Markers of players appear under the player's name, others under the
                // name of the object itself.
                auto* owner = target->GetComponentInParent<Brindle::ParkPlayerController>();
                markers.push_back(owner ? owner->playerName : target->name);
            }
            // Named by the same rule as the markers, so "main" can be compared with them; it is
            // null while the map has no target.
            engine::GameObject* main = m->target();
            auto* owner = main ? main->GetComponentInParent<Brindle::ParkPlayerController>() : nullptr;
            map = Json{{"main", owner ? Json(owner->playerName) : main ? Json(main->name) : Json(nullptr)},
                       {"markers", markers}};
        }
    s["minimap"] = map;
    return s;
}

Json villagers() {
    Json out = Json::array();
    for (auto* v : engine::FindObjectsOfType<Brindle::ParkNPCController>(true)) {
        // A villager about to be removed is left out, so the list's length matches those that stay
        // in the park.
        if (!live(v->gameObject)) continue;
        glm::vec3 p = v->transform().position();
        out.push_back(Json{{"id", v->id},
                           {"type", v->data ? Json(v->data->type) : Json(nullptr)},
                           {"active", v->isActive},
                           {"position", Json::array({round2(p.x), round2(p.y), round2(p.z)})},
                           {"yaw", round2(v->transform().eulerAngles().y)},
                           {"turning", v->isLookAtTarget},
                           {"pending", v->dialogIdList}});
    }
    return out;
}

// ---- the wardrobe ----

Json piece(const std::string& id) {
    // An empty id and kNothing both mean that nothing is worn in that place. Turning both into
    // null spares scripts from knowing two spellings.
    return id.empty() || id == Brindle::ParkPlayerChangeCloth::kNothing ? Json(nullptr) : Json(id);
}

Json outfitJson(const Brindle::ParkAvatarClothesData& o) {
    return Json{{"hair", piece(o.hair)}, {"top", piece(o.top)},       {"bottom", piece(o.bottom)},
                {"foots", piece(o.foots)}, {"hatacc", piece(o.hatacc)}, {"pet", piece(o.pet)}};
}

// The wardrobe's panels count as shown by their place and not by being active: only an anchored y
// of exactly 0 will do, so a panel at 0.5 is still hidden. A null object is not shown. An object
// passed in must have a RectTransform, because the result of Of is used directly.
bool shownAt(engine::GameObject* o) { return o && engine::RectTransform::Of(o)->anchoredPosition.y == 0.0f; }

// Only reads the scene, which lets the ok and back commands call it from within the save through
// afterSave. It returns null outside the avatar scene.
Json wardrobeState() {
    Brindle::AvatarSceneController* w = Brindle::AvatarSceneController::Instance();
    if (!w) return nullptr;
    // References are resolved from the controller's own object; one that finds no Text gives null
    // instead of stopping the whole answer.
    auto text = [&](const engine::ObjectRef& ref) {
        auto* t = ref.Get<engine::Text>(w->gameObject);
        return t ? Json(t->text) : Json(nullptr);
    };
    Json s{{"name", w->playerName}, {"gender", w->gender}};
    // The typed text can differ from "name", which is the controller's playerName, so both are
    // reported.
    auto* in = w->nameInput.Get<engine::InputField>(w->gameObject);
    s["nameInput"] = in ? Json(in->text) : Json(nullptr);
    auto* ok = w->okBT.Get<engine::Button>(w->gameObject);
    s["ok"] = ok && ok->IsInteractable();
    engine::GameObject* intro = w->introductionPanel.Resolve(w->gameObject);
    s["intro"] = intro && intro->activeInHierarchy();
    // Without currentPageBT no tab is named, whatever currentClothesType holds. wardrobeStarted
    // waits for the same pointer, so after a successful open the tab is known.
    s["tab"] = w->currentPageBT ? Json(Brindle::ClothesTypeName(w->currentClothesType)) : Json(nullptr);
    auto* topic = Brindle::AvatarTopicPageLocalization::Instance();
    auto* topicText = topic ? topic->topicText.Get<engine::Text>(topic->gameObject) : nullptr;
    s["topic"] = topicText ? Json(topicText->text) : Json(nullptr);
    std::string panel = w->ShownPanel();
    s["panel"] = panel.empty() ? Json(nullptr) : Json(panel);
    s["price"] = text(w->priceText);
    // The text is given only while the popup is in place, so words still standing in a hidden
    // label aren't taken for a message.
    s["popup"] = shownAt(w->popupPanel.Resolve(w->gameObject)) ? text(w->detailPopupLabel) : Json(nullptr);
    s["coins"] = text(w->diamondText);
    Json buttons = Json::array();
    // Lists the active buttons of the page that belongs to the current clothes type, the same list
    // "pick" searches. Each id found here can therefore be given to pick, provided that its button
    // is interactable.
    if (Brindle::AvatarPageController* page = w->GetPageFromType(w->currentClothesType))
        for (auto* b : page->activeBTList) {
            auto* bt = b->bt();
            buttons.push_back(Json{{"id", b->id()}, {"interactable", bt && bt->interactable}, {"look", b->look()}});
        }
    s["buttons"] = buttons;
    Json outfits = Json::object();
    // These are the outfits the controller holds per gender, whereas "preview" below is read from
    // the model, so a piece that is only being tried on can appear in one and not in the other.
    for (const auto& [g, o] : w->genderToClothesDataDict) outfits[g] = outfitJson(o);
    s["outfits"] = outfits;
    Json preview = nullptr;
    if (auto* dresser = Brindle::ParkPlayerChangeClothesController::Instance())
        if (Brindle::ParkPlayerChangeCloth* model = dresser->currentCtrl()) {
            using Brindle::PositionType;
            Json worn = Json::object();
            for (PositionType p : {PositionType::hair, PositionType::top, PositionType::bottom, PositionType::foots})
                worn[Brindle::PositionName(p)] = piece(model->GetCurrentClothesInPosition(p));
            // Hat and pet are not asked of the model by position like the four pieces above; they
            // are kept by the object that all() returns, and are null without it.
            auto* all = dresser->all();
            worn["hatacc"] = all ? piece(all->currentHat) : Json(nullptr);
            worn["pet"] = all ? piece(all->currentPet) : Json(nullptr);
            preview = Json{{"gender", model->gender}, {"worn", worn}};
        }
    s["preview"] = preview;
    return s;
}

// A control of the wardrobe as a finger takes it: there, shown and interactable.
Result pressControl(engine::GameObject* o, const std::string& what) {
    // Does for the wardrobe what press does for the chat, but starts from the object, so a null
    // object and one without a Button are refused alike. The press runs at once; a caller that
    // wants to see its effect on the screen has to step a frame afterwards.
    auto* b = o ? o->GetComponent<engine::Button>() : nullptr;
    if (!b || !o->activeInHierarchy() || !b->IsInteractable())
        return Result::Fail("wardrobe: the " + what + " is not there to press");
    b->Press();
    return Result::Ok();
}

// The wardrobe has started and the screen has faded in.
bool wardrobeStarted() {
    // Looks up both controllers on every call, because it is polled while scenes change and a
    // pointer kept from an earlier frame could be stale.
    auto* w = Brindle::AvatarSceneController::Instance();
    if (!w || !w->currentPageBT) return false;
    Brindle::FadeScreenController* fade = Brindle::FadeScreenController::Instance();
    // With no fade controller or rect there is nothing to wait for. Otherwise a y of exactly 0
    // means that the screen is still covered.
    return !fade || !fade->rectTrf() || fade->rectTrf()->anchoredPosition.y != 0.0f;
}

}  // namespace

// A plain, case-sensitive search for part of a line in both tabs. It looks at whole entries, not
// at the pieces that lines cuts them into, so a text with a line break in it can match. An empty
// text matches as soon as either list has an entry.
bool ParkChatHas(const std::string& text) {
    Brindle::ChatUIController* ui = Brindle::ChatUIController::Instance();
    if (!ui) return false;
    // The loop takes addresses of what the two calls return, so both must keep returning
    // references to lists of the same type.
    for (const auto* list : {&ui->AllLines(), &ui->WhisperLines()})
        for (const auto& l : *list)
            if (l.find(text) != std::string::npos) return true;
    return false;
}

void AddParkScreenCommands(engine::harness::CommandTable& t) {
    t.Add("chat",
          "chat [open | close | tab all|whisper | name [NAME] | say TEXT]: the park's chat panel as the player uses "
          "it, then one frame; answers the chat's connection, tabs, inputs and lines",
          [](Context& c) {
              const std::string usage = "usage: chat [open | close | tab all|whisper | name [NAME] | say TEXT]";
              // The bare command only looks: it steps no frame and works without the chat panel,
              // which the other forms require.
              if (c.words.empty()) return Result::Value(ParkChatState());
              Brindle::ChatUIController* ui = Brindle::ChatUIController::Instance();
              if (!ui) return Result::Fail("chat: the park's chat panel is not on the screen");
              const std::string& what = c.words[0];
              std::string error;
              if (what == "open" && c.words.size() == 1) {
                  engine::GameObject* b = ui->chatButtonPanel.Resolve(ui->gameObject);
                  if (!press(b ? b->GetComponent<engine::Button>() : nullptr, "chat button", error))
                      return Result::Fail(error);
              } else if (what == "close" && c.words.size() == 1) {
                  engine::GameObject* w = ui->mainChatWindowPanel.Resolve(ui->gameObject);
                  engine::Transform* close = w ? w->transform.Find("Close") : nullptr;
                  // Tested before the button, so a closed panel gets its own message and not one
                  // about a missing button.
                  if (!ui->isOpenChat) return Result::Fail("chat: the panel is closed");
                  if (!press(close ? close->gameObject->GetComponent<engine::Button>() : nullptr, "close button", error))
                      return Result::Fail(error);
              } else if (what == "tab" && c.words.size() == 2 && (c.words[1] == "all" || c.words[1] == "whisper")) {
                  if (!ui->isOpenChat) return Result::Fail("chat: the panel is closed");
                  if (!press(ui->button(c.words[1] == "all" ? ui->allBT : ui->whisperBT), c.words[1] + " tab", error))
                      return Result::Fail(error);
              } else if (what == "name") {
                  engine::InputField* in = ui->input(ui->whisperNameInput);
                  // The field is only offered on the whisper tab of an open panel, as it is for a
                  // player, so a script has to use "tab whisper" before it.
                  if (!ui->isOpenChat || ui->CurrentTab() != "whisper" || !in)
                      return Result::Fail("chat: the receiver's name is on the whisper tab");
                  // The name is cut from the raw arguments to keep its spaces: "name Ann Lee" has
                  // 12 characters, and what follows the 5 of "name " is "Ann Lee". A bare "name"
                  // has only 4, gives an empty text and so clears the field.
                  std::string name = c.args.size() > 4 ? c.args.substr(5) : "";
                  in->ActivateInputField();
                  // The text is set between activating and leaving the field, the order of real
                  // typing, so whatever reacts to the end of the edit finds the new text in place.
                  in->SetText(name);
                  in->DeactivateInputField();
              } else if (what == "say" && c.words.size() >= 2) {
                  // The message goes into the input of the tab that is open, so the tab decides
                  // whether it is meant for all or is a whisper. An empty tab name stands for a
                  // closed panel.
                  std::string tab = ui->CurrentTab();
                  if (tab.empty()) return Result::Fail("chat: the panel is closed");
                  engine::InputField* in = ui->input(tab == "all" ? ui->allInput : ui->whisperInput);
                  if (!in || !in->IsInteractable()) return Result::Fail("chat: the message input is not there");
                  in->ActivateInputField();
                  // Skips the 4 characters of "say " and keeps the rest as typed, inner spaces
                  // included. The branch requires a second word, so the arguments are longer than
                  // that.
                  in->SetText(c.args.substr(4));
                  in->DeactivateInputField();
              } else {
                  return Result::Fail(usage);
              }
              // Gives the panel a frame to react to the press or the text before its state is
              // read. Failed commands return earlier and step nothing.
              engine::harness::StepFrames(1);
              return Result::Value(ParkChatState());
          });

    t.Add("park-villagers", "park-villagers: every villager of the park: id, type, place, turn and balloons left",
          [](Context&) { return Result::Value(villagers()); });

    t.Add("wardrobe",
          "wardrobe [open | name [TEXT] | gender male|female | tab TYPE | pick ID | buy | equip | unequip | ok | back | "
          "popup]: the avatar scene's controls as the player uses them; answers the wardrobe's state",
          [](Context& c) {
              const std::string usage =
                  "usage: wardrobe [open | name [TEXT] | gender male|female | tab gender|hair|top|bottom|foots|events "
                  "| pick ID | buy | equip | unequip | ok | back | popup]";
              if (c.words.empty()) {
                  if (!Brindle::AvatarSceneController::Instance()) return Result::Fail("wardrobe: not in the avatar scene");
                  return Result::Value(wardrobeState());
              }
              const std::string& what = c.words[0];
              if (what == "open" && c.words.size() == 1) {
                  // There are three ways in: from the park the HUD's avatar button is pressed; in
                  // the wardrobe already, nothing is pressed; from elsewhere the profile is
                  // prepared and the connection to the park is started. All three then share the
                  // wait below.
                  if (Brindle::ParkPlayerController::Instance()) {
                      auto* hud = Brindle::ParkUIController::Instance();
                      Result r = pressControl(hud ? hud->avatarBT.Resolve(hud->gameObject) : nullptr, "avatar button");
                      if (!r.ok) return r;
                  } else if (!Brindle::AvatarSceneController::Instance()) {
                      // Through the village's park gate: a player without an avatar name is sent to the wardrobe.
                      Brindle::ProfileSlot* slot = Brindle::DataManager::Slot();
                      if (!slot) return Result::Fail("wardrobe: no game is loaded");
                      // Both fields are set before SaveProfile so that the saved profile contains
                      // them, and the connection is started only after the save.
                      slot->LastScene = Brindle::ParkSceneDataManager::prepareToDownloadParkScene;
                      slot->CameForm = "VillageScene2";
                      Brindle::DataManager::SaveProfile();
                      Brindle::ParkSceneDataManager::SetToConnectPark();
                  }
                  // Polls for up to 30 s because the scene change and the fade take many frames.
                  // In a wardrobe that has already started, the condition holds from the outset.
                  if (!engine::harness::StepUntil(wardrobeStarted, 30.0f))
                      return Result::Fail("wardrobe: the avatar scene had not started after 30 s");
                  engine::harness::StepFrames(1);
                  return Result::Value(wardrobeState());
              }
              Brindle::AvatarSceneController* w = Brindle::AvatarSceneController::Instance();
              if (!w) return Result::Fail("wardrobe: not in the avatar scene");
              // The tabs and the OK and Back buttons are looked up by path from the controller's
              // parent, or from the controller itself if it has none. Moving the controller in the
              // scene's tree would break these paths.
              engine::GameObject* root = w->gameObject->transform.parent() ? w->gameObject->transform.parent()->gameObject
                                                                            : w->gameObject;
              auto child = [&](const std::string& path) {
                  engine::Transform* t = root->transform.Find(path);
                  return t ? t->gameObject : nullptr;
              };
              // Branches that press something store the outcome in r and fall through to the
              // shared end. It returns a failure at once, and after a success steps one frame and
              // answers with the state.
              Result r = Result::Ok();
              if (what == "name") {
                  auto* in = w->nameInput.Get<engine::InputField>(w->gameObject);
                  // Being active isn't enough, since pages count as shown by their position: the
                  // gender page must also stand at y 0, or the field would be filled while out of
                  // the player's view.
                  if (!in || !in->gameObject->activeInHierarchy() || !in->IsInteractable() ||
                      !shownAt(w->genderPageCtrl.Resolve(w->gameObject)))
                      return Result::Fail("wardrobe: the name input is not there (the gender tab shows it)");
                  in->ActivateInputField();
                  // Cut from the raw arguments like the chat's name: "name Mia" gives "Mia", and a
                  // bare "name" empties the field.
                  in->SetText(c.args.size() > 4 ? c.args.substr(5) : "");
                  in->DeactivateInputField();
              } else if (what == "gender" && c.words.size() == 2 && (c.words[1] == "male" || c.words[1] == "female")) {
                  if (!shownAt(w->genderPageCtrl.Resolve(w->gameObject)))
                      return Result::Fail("wardrobe: the gender buttons are on the gender tab");
                  r = pressControl((c.words[1] == "male" ? w->maleButton : w->femaleButton).Resolve(w->gameObject),
                                   c.words[1] + " button");
              } else if (what == "tab" && c.words.size() == 2 && Brindle::ClothesTypeOf(c.words[1])) {
                  // ClothesTypeOf has already refused unknown words, so the path is built from
                  // known types only: "tab hair" presses "Tabs/Tab_hair".
                  r = pressControl(child("Tabs/Tab_" + c.words[1]), c.words[1] + " tab");
              } else if (what == "pick" && c.words.size() == 2) {
                  Brindle::AvatarPageController* page = w->GetPageFromType(w->currentClothesType);
                  engine::GameObject* found = nullptr;
                  // Only the page on view is searched, so a piece from another tab needs "tab"
                  // first. The loop runs to its end, and of several buttons with the same id the
                  // last is taken.
                  if (page)
                      for (auto* b : page->activeBTList)
                          if (b->id() == c.words[1]) found = b->gameObject;
                  if (!found) return Result::Fail("wardrobe: the page shown has no button " + c.words[1]);
                  r = pressControl(found, c.words[1] + " button");
              } else if ((what == "buy" || what == "equip" || what == "unequip") && c.words.size() == 1) {
                  const engine::ObjectRef& ref = what == "buy" ? w->buyClothPanel : what == "equip" ? w->equipPanel
                                                                                                    : w->unequipPanel;
                  engine::GameObject* panel = ref.Resolve(w->gameObject);
                  // Also guards the next line: shownAt is false for a null panel, so panel can be
                  // used after it.
                  if (!shownAt(panel)) return Result::Fail("wardrobe: the " + what + " panel is not shown");
                  engine::Transform* b = panel->transform.Find("Button");
                  r = pressControl(b ? b->gameObject : nullptr, what + " button");
              } else if ((what == "ok" || what == "back") && c.words.size() == 1) {
                  // The number of saves before the press; comparing it afterwards shows whether OK
                  // saved during the press itself.
                  const int before = w->saves;
                  // The answer is the state right after the save: the scene goes on to change.
                  auto saved = std::make_shared<Json>(nullptr);
                  // The hook holds its own share of the result, so writing to it stays valid even
                  // if this command has returned before the save comes.
                  w->afterSave = [saved] { *saved = wardrobeState(); };
                  r = pressControl(child(what == "ok" ? "OK" : "Back"), what + " button");
                  if (!r.ok) {
                      // The press failed, so the hook is taken off; otherwise a later save
                      // unrelated to this command would still run it.
                      w->afterSave = nullptr;
                      return r;
                  }
                  // OK saves at once, unless the name is refused (the popup says so).
                  if (what == "ok" && w->saves == before) {
                      w->afterSave = nullptr;
                      // One frame lets the popup come into place, so that the state returned
                      // carries its text.
                      engine::harness::StepFrames(1);
                      return Result::Value(wardrobeState());
                  }
                  // Going back may save some frames after the press, so the wait ends when the
                  // hook has filled the result, or fails after 5 s. The hook always writes an
                  // object while the controller exists, so null means that it hasn't run.
                  if (what == "back" &&
                      !engine::harness::StepUntil([saved] { return !saved->is_null(); }, 5.0f))
                      return Result::Fail("wardrobe: going back saved nothing within 5 s");
                  // The controller is looked up again because the scene may have changed during
                  // the wait and w may no longer exist.
                  if (auto* now = Brindle::AvatarSceneController::Instance()) now->afterSave = nullptr;
                  // Returns here and not through the shared end, which would step another frame
                  // and read a scene that may already be on its way out.
                  return Result::Value(*saved);
              } else if (what == "popup" && c.words.size() == 1) {
                  engine::GameObject* popup = w->popupPanel.Resolve(w->gameObject);
                  if (!shownAt(popup)) return Result::Fail("wardrobe: no popup is shown");
                  engine::Transform* b = popup->transform.Find("Close");
                  r = pressControl(b ? b->gameObject : nullptr, "popup's close button");
              } else {
                  return Result::Fail(usage);
              }
              if (!r.ok) return r;
              // The press has only run its handlers so far; a frame later the panels, buttons and
              // texts it changed can be read.
              engine::harness::StepFrames(1);
              return Result::Value(wardrobeState());
          });

    t.Add("park-screen",
          "park-screen: the park's HUD, fade, camera, sky, name tags, balloons and minimap",
          [](Context&) { return Result::Value(parkScreen()); });
}

}  // namespace app
