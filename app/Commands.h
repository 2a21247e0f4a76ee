#pragma once
#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "engine/harness/Script.h"

namespace engine {
class GameObject;
}

namespace app {

// The one table of harness commands. Every command a script can use is added
// here, engine and game alike.
const engine::harness::CommandTable& Commands();

// Command groups, one per area (app/commands/<Area>Commands.cpp).
void AddTextSoundCommands(engine::harness::CommandTable& t);
// Records and preferences: record, get, set, save, reset, pref.
void AddRecordCommands(engine::harness::CommandTable& t);
// The game's start, scenes, the clock and the HUD: boot, current-scene, clock, timescale, hud.
void AddShellCommands(engine::harness::CommandTable& t);
// Screens: press, touch, drag, text, rect, sprite, picture, shot (app/commands/UiCommands.cpp).
void AddUiCommands(engine::harness::CommandTable& t);
// The field: endofday (app/commands/FarmCommands.cpp).
void AddFarmCommands(engine::harness::CommandTable& t);
// The wallet: wallet (app/commands/EconomyCommands.cpp).
void AddEconomyCommands(engine::harness::CommandTable& t);
// The farmer: walk, where (app/commands/PlayerCommands.cpp).
void AddPlayerCommands(engine::harness::CommandTable& t);
// Progress: level, exp, open, skills, quests, claim, collections, achievements, help, progress
// (app/commands/ProgressCommands.cpp).
void AddProgressCommands(engine::harness::CommandTable& t);

// The action button and the hand: hand, button, stamina, freeze (app/commands/ActionCommands.cpp).
void AddActionCommands(engine::harness::CommandTable& t);
// The barn: animals, animal, feature, animal-tutorial (app/commands/AnimalCommands.cpp).
void AddAnimalCommands(engine::harness::CommandTable& t);
// Taps in the world and the plots: tap, locate, plot (app/commands/FieldCommands.cpp).
void AddFieldCommands(engine::harness::CommandTable& t);
// The title menu, scene changes, warps and the device: title, newgame, continue, scene-info, warp,
// goto, network, app, device, quality (app/commands/SceneCommands.cpp).
void AddSceneCommands(engine::harness::CommandTable& t);
// The day cycle: calendar, dialog, ok, confirm, cancel, sleep, faint, realtime (app/commands/DayCommands.cpp).
void AddDayCommands(engine::harness::CommandTable& t);
// Buying and selling: shop, shop-hours, buy, sell, store, take, warehouse, bag, back (app/commands/ShopCommands.cpp).
void AddShopCommands(engine::harness::CommandTable& t);

// The house's rooms and the sky: room, sky (app/commands/LandCommands.cpp).
void AddLandCommands(engine::harness::CommandTable& t);
// The park: park-enter, park-join, park-state, park-room, park-avatars, park-walk,
// park-emote, park-tap, park-goto, park-leave, park-wait, object (app/commands/ParkCommands.cpp).
void AddParkCommands(engine::harness::CommandTable& t);
// The park's screen and chat: chat, park-screen, park-villagers (app/commands/ParkScreenCommands.cpp).
void AddParkScreenCommands(engine::harness::CommandTable& t);
// The chat lines of either list that contain the text, for park-wait chat.
bool ParkChatHas(const std::string& text);
// What the chat command answers.
engine::Json ParkChatState();
// The park's seasonal events: park-event, park-hit (app/commands/ParkEventCommands.cpp).
void AddParkEventCommands(engine::harness::CommandTable& t);
// What park-event answers, and one of its members by a dotted path ("boss.hp",
// "groups.0.name"); nullptr when there is none.
engine::Json ParkEventState();
const engine::Json* ParkEventMember(const engine::Json& state, const std::string& path);
// A player's tap on a park object (app/commands/ParkCommands.cpp): waits (30 s
// at most) until the tap can take effect (the avatar takes taps, no interface
// covers the object, nothing stands before it), taps it and checks that the
// avatar's tap rules took it; false with the reason otherwise.
bool ParkTapObject(engine::GameObject* target, std::string& error);
// Fishing and the fish pond: fishing, fish, pond (app/commands/FishCommands.cpp).
void AddFishCommands(engine::harness::CommandTable& t);
// Puts the first entry with that id on the tool, seed, item, then bag bar into
// the hand as a press on its slot does; false when no bar holds it.
bool SelectFromBars(const std::string& id);
// The first-game tutorial and its help pieces: tutorial (next, play, help), howto
// (app/commands/TutorialCommands.cpp).
void AddTutorialCommands(engine::harness::CommandTable& t);

// The cloud, the build check and the older leaderboard: cloud, version, leaderboard
// (app/commands/CloudCommands.cpp).
void AddCloudCommands(engine::harness::CommandTable& t);

// The mini-games and their server: signed-in, minigame-wait, mgapi, activemine, dig, stair
// (app/commands/MiniGameCommands.cpp).
void AddMiniGameCommands(engine::harness::CommandTable& t);

// The social network, its own screens, the social screen, the cheer popup and the analytics:
// social, social-net, social-screen, cheer, analytics (app/commands/SocialCommands.cpp).
void AddSocialCommands(engine::harness::CommandTable& t);

// Taps the centre of the button at the path as a finger would; a soft
// failure when it is covered or not interactable (app/commands/UiCommands.cpp).
engine::harness::Result PressAsFinger(const std::string& path);
// The villagers and the order boards: villager, schedule, talk, gift, panel, board, order, orders, dash
// (app/commands/VillageCommands.cpp).
void AddVillageCommands(engine::harness::CommandTable& t);
// The house's life: use, cooking, pot, unpot, cook, cookbook, fridge, cupboard, eat, gym
// (app/commands/HomeCommands.cpp).
void AddHomeCommands(engine::harness::CommandTable& t);

// The daily extras and letters: mailbox, letter, shop-cells (app/commands/BonusCommands.cpp).
void AddBonusCommands(engine::harness::CommandTable& t);
// The game-flow hooks, rewarded videos, remote configuration and gem shops: hook, hooks, ads, ad,
// remote, gemshop, purchase, receipt, restore, purchases (app/commands/EventCommands.cpp).
void AddEventCommands(engine::harness::CommandTable& t);

// What the harness does before a script's first command.
void BeforeFirstCommand(const std::string& firstCommand);

}  // namespace app
