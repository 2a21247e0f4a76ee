// Pictures by name: the picture table, the sprites it gives, and how the
// painter draws them.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "data/TextManager.h"
#include "engine/base/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/io/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/Pictures.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlPainter.h"
#include "farm/FarmManager.h"
#include "tests/farm/FarmFixture.h"
#include "tests/support/ComponentScan.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// ---------------- every sprite the game names ----------------

// Names the code builds from the rows of a design table: the table, the dotted
// path to the ids (arrays are walked through), and the names made of each id.
struct TableRule {
    const char* table;
    const char* path;
    std::vector<std::string> forms;  // "{}" stands for the id
};
const TableRule kTableRules[] = {
    {"ItemsConfig", "item.id", {"Item_{}_128"}},             // the item catalogue's icons
    {"PlantConfig", "plants.level.plant", {"{}"}},           // each crop stage
    {"NpcConfig", "npcs.id", {"{}", "NPC_{}", "Profile_{}"}},  // in the scene, in dialogs, on letters
    {"ParkNPCConfig", "npc.id", {"{}"}},
    {"ShopTimeConfig", "shops.id", {"{}", "Shop_{}"}},      // the shop front and its greeter
    {"AnimalConfig", "animals.id", {"{}"}},
    {"ToolsProfile", "tools.id", {"{}", "{}Active"}},       // button A shows the tool in hand
    {"ItemsProfile", "items.id", {"{}", "{}Active"}},       // or the entry of the item list
    {"ToolShopConfig", "tools.id", {"{}", "{}Active"}},
    {"FeatureConfig", "features.id", {"{}Map"}},            // the map unlock screen
    {"Features2Config", "features.id", {"{}Map"}},
    {"DailyMailConfig", "mails.image", {"Profile_{}"}},     // the sender on a letter
    {"EventMailConfig", "mails.image", {"Profile_{}"}},
    {"MailProfile", "mails.sender", {"Profile_{}"}},
    {"SkillConfig", "skills.id", {"{}"}},                   // a skill's icon on its row and its help
};
// Keys whose values in any design table are sprite names.
const char* const kPictureKeys[] = {"image", "PictureID"};
// Names the code asks for by itself; each action-button face has its pressed twin.
const char* const kButtonFaces[] = {"Hand", "Help", "GetItem", "FullBasket", "FishingCancel", "Fishing", "Seed",
                                    "Eat", "Sleep", "Enter", "Talk", "Letter", "RefuseWater", "SendGift", "BTExercise",
                                    "BTCancelExercise", "TrashFood", "Food", "Water", "FullWater",
                                    "TutorialHelp"};
const char* const kCodeNames[] = {
    "face0", "face25", "face50", "face100",                                 // stamina faces
    "SeasonSummerUI", "SeasonRainyUI", "SeasonWinterUI",                    // season badges
    "Blank", "ToolsButtonBG_SELECT",                                        // hotbar slots
    "FarmerSpeedShoes",                                                     // the body with the speed shoes
    "heart0", "heart1", "heart2", "heart3", "heart4",                       // friendship
    "Starcopper", "Starsilver", "StarGloden",                               // quest tiers
    "UnlockFarmTile", "UnlockCow", "UnlockChicken",                         // map unlock screen
    "Yes", "No", "CheckBox", "CheckBoxActive", "loudSupeker", "NoloudSupeker", "English", "Thai",
    "warehouseTab1", "warehouseTab2", "Card00", "Card01", "gem", "money1", "money2",
    "Tile_Untilled"};                                                       // a plot not yet tilled

void walkPath(const Json& j, const std::vector<std::string>& keys, size_t at, const std::function<void(const std::string&)>& f) {
    if (j.is_array()) {
        for (const auto& e : j) walkPath(e, keys, at, f);
        return;
    }
    if (at == keys.size()) {
        if (j.is_string()) f(j.get<std::string>());
        return;
    }
    if (j.is_object())
        if (auto it = j.find(keys[at]); it != j.end()) walkPath(*it, keys, at + 1, f);
}

void walkKeys(const Json& j, const std::function<void(const std::string& key, const Json&)>& f) {
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            f(it.key(), it.value());
            walkKeys(it.value(), f);
        }
    } else if (j.is_array()) {
        for (const auto& e : j) walkKeys(e, f);
    }
}

Json readJson(const fs::path& file) {
    std::ifstream in(file);
    return Json::parse(in, nullptr, false);
}

// Reads every component of an entry (and its children) as the scene loader
// would, so that each sprite field asks for its sprite by name.
void readEntry(const Json& entry) { testing_support::ReadComponents(entry, [](const auto&, auto&) {}); }

// Every sprite name the packaged resources use, with the first place naming it.
std::map<std::string, std::string> namedSprites(const fs::path& root) {
    std::map<std::string, std::string> names;
    auto add = [&](const std::string& name, const std::string& where) {
        if (!name.empty()) names.emplace(name, where);
    };
    // Scenes, layouts and object templates: what their components ask for.
    for (const char* folder : {"Scenes", "Template", "Object"}) {
        for (const auto& e : fs::recursive_directory_iterator(root / folder)) {
            if (e.path().extension() != ".json") continue;
            Sprites::Clear();
            Json doc = readJson(e.path());
            if (doc.is_object() && doc.contains("objects")) {
                for (const auto& o : doc["objects"]) readEntry(o);
            } else {
                readEntry(doc);
            }
            std::string where = fs::relative(e.path(), root).string();
            for (const auto& n : Sprites::Named()) add(n, where);
            // A picture named by a plain text field ("sprite": "Boot/Logo").
            walkKeys(doc, [&](const std::string& key, const Json& v) {
                if (key == "sprite" && v.is_string()) add(v.get<std::string>(), where);
            });
        }
    }
    // Design tables: picture fields anywhere, and the names the code makes from ids.
    for (const auto& e : fs::directory_iterator(root / "Pantrel")) {
        if (e.path().extension() != ".json") continue;
        Json doc = readJson(e.path());
        std::string table = e.path().stem().string();
        walkKeys(doc, [&](const std::string& key, const Json& v) {
            for (const char* k : kPictureKeys)
                if (key == k && v.is_string()) add(v.get<std::string>(), table + "." + key);
        });
        for (const auto& rule : kTableRules) {
            if (table != rule.table) continue;
            std::vector<std::string> keys;
            std::stringstream path(rule.path);
            for (std::string k; std::getline(path, k, '.');) keys.push_back(k);
            walkPath(doc, keys, 0, [&](const std::string& id) {
                for (std::string form : rule.forms) {
                    form.replace(form.find("{}"), 2, id);
                    add(form, table + "." + rule.path);
                }
            });
        }
    }
    for (const char* face : kButtonFaces) {
        add(face, "action button");
        add(std::string(face) + "Active", "action button");
    }
    for (const char* n : kCodeNames) add(n, "code");
    return names;
}

class PictureTableTest : public testing_support::GameResourcesTest {};

TEST_F(PictureTableTest, EverySpriteThePackagedResourcesNameHasAPicture) {
    auto names = namedSprites(FARM_GAME_RESOURCES);
    ASSERT_GT(names.size(), 300u);
    Sprites::Clear();
    std::string missing;
    for (const auto& [name, where] : names)
        if (std::string(Sprites::Get(name)->kind()) == "placeholder") missing += "\n  " + name + "  (" + where + ")";
    EXPECT_TRUE(missing.empty()) << "sprites without a picture file or a picture table entry:" << missing;
    // Crop stages, item icons and the farmer come from the table.
    for (const char* n : {"Corn1", "Corn3", "Item_CornSeed_128", "Farmer", "face0", "HandActive"})
        EXPECT_STREQ(Sprites::Get(n)->kind(), "glyph") << n;
}

TEST_F(PictureTableTest, TheTableReadsCleanlyAndEveryGlyphAndLabelExists) {
    EXPECT_EQ(Pictures::Problems(), std::vector<std::string>{});
    ASSERT_FALSE(Fonts::EmojiFile().empty()) << "install fonts-noto-color-emoji (scripts/bootstrap.sh)";
    Brindle::TextManager::Init();
    std::string bad;
    for (const auto& name : Pictures::EntryNames()) {
        PicturePtr p = Pictures::Find(name);
        for (const auto& g : p->glyphs)
            if (!Fonts::EmojiHas(g)) bad += "\n  " + name + ": the emoji font has no '" + g + "'";
        if (!p->label.empty() && !Brindle::TextManager::HasKey(p->label))
            bad += "\n  " + name + ": no text for the label key '" + p->label + "'";
    }
    EXPECT_TRUE(bad.empty()) << bad;
}

// Villagers and the farmer are each a different person.
TEST_F(PictureTableTest, EachPersonLooksDifferent) {
    std::map<std::string, std::string> seen;
    for (const char* who : {"Farmer", "Tida", "Wizard", "Santa", "Boon", "Mali", "Chai", "Nok", "Pete", "Ann", "ParkGuide",
                            "ParkTailor", "ParkWalker"}) {
        PicturePtr p = Pictures::Find(who);
        ASSERT_TRUE(p) << who;
        auto [it, fresh] = seen.emplace(p->glyphText(), who);
        EXPECT_TRUE(fresh) << who << " looks like " << it->second;
    }
}

// Names that stand for one thing wherever it shows (a place and its gate, a
// button and the icon of what it opens, variants of one good), so they may
// share a picture. Any other two buttons or world things that share one are a
// fault: the player could not tell them apart.
const char* const kOneThing[] = {
    "ArrowDown BTArrowDown", "ArrowUp BTArrowUp", "BTNext BTPageRight StoryNext", "BTHidePlayerDetail BTPageLeft",
    "BTOK BTYes Yes", "BTNo No", "BTMineHelp BTSkillDetail Help", "Letter MailMark",
    "125x 15x 25x 2x 3x BTCollect BTDiamond DailyRewardDay Diamond Icon_Diamond MoleBadge",
    "BTCoin Booster_coin CartCoins Icon_Coin MineGold", "BTSell money1",
    "BTSkillPoint CureFX Icon_Exp LevelUpSparkles ManureFX ParkFadeup SellSparkle Sparkle",  // a sparkle
    "BTClose Button_Close ParkChatClose", "AchievementTrophy BTAchievement", "Badge_Factory ShopFactory",
    "ParkEmoteHi ParkPoseHi", "ParkEmoteDance ParkPoseDance", "ParkEmoteNo ParkPoseNo", "ParkEmoteRevel ParkPoseRevel",
    "ParkAvatarButton Top_M01", "GuideBubble ParkChatButton Talk", "Door Enter", "Home_Bed Sleep", "BTBag Basket",
    "Booster_growth MushroomGrowing",
    "Box GymCovered warehouseTab1", "Badge_Cooperative ShopCooperative", "BTVideo VideoIcon",
    "BTPlayerDetail Farmer", "CookingPot Pot", "CookingTabSeasoning SeasoningCupboard", "Carrot CookingTabMaterial",
    "Icon_Fame LevelUpStar", "OpenSign Sign", "IconLoading MiniGameLoading", "Dog Pet_Dog", "Foots_M01 UpgradedShoes",
    "Bench ParkEmoteSit ParkPoseSit RestArea", "Bottom_F01 Bottom_M01 Bottom_M03", "Bottom_F02 Bottom_M02",
    "MineBlock1 MineBlock2 MineBlock3 OreRock Stone", "Firewood Log", "Chicken Hen", "Cow Heifer Gate_AnimalScene",
    "Calf ShopAnimal", "Seed SownSeed", "MushroomBin TrashBin TrashFood", "SendGift ShopGifts", "AnimalScene CowStable",
    "BTExercise Barbell r_gym01", "Grain GrainPlant Gate_FarmScene", "Gate_MiniGameMushroom MiniGameMushroom Mushroom",
    "Gate_ForestScene2 Tree", "ForestScene2 Gate_ForestScene TreePine", "Gate_VillageScene VillageScene2",
    "Gate_VillageScene2 Market"};

TEST_F(PictureTableTest, NoTwoButtonsOrWorldThingsOfDifferentMeaningShareAPicture) {
    std::map<std::string, int> thing;
    for (int i = 0; i < static_cast<int>(std::size(kOneThing)); ++i) {
        std::stringstream names(kOneThing[i]);
        for (std::string n; names >> n;) thing[n] = i;
    }
    auto shown = [](const std::string& where) {  // a scene, a layout, a template or a button
        for (const char* place : {"Scenes/", "Template/", "Object/", "action button", "ToolsProfile"})
            if (where.rfind(place, 0) == 0) return true;
        return false;
    };
    // The entries each look comes from (a pressed twin or an item's icon is its entry's look).
    std::map<std::string, std::set<std::string>> byLook;
    for (const auto& [name, where] : namedSprites(FARM_GAME_RESOURCES)) {
        if (!shown(where) || name.rfind("Story_", 0) == 0) continue;  // the picture books' scenes
        PicturePtr p = Pictures::Find(name);
        if (!p || p->glyphs.empty()) continue;
        // A crop's stages are one growing thing; the stages' own test tells them apart.
        if (p->kind == "crop" && name != p->entry) continue;
        byLook[p->glyphText()].insert(p->entry);
    }
    ASSERT_GT(byLook.size(), 200u);
    std::string shared;
    for (const auto& [look, entries] : byLook) {
        std::set<int> things;
        int alone = 0;  // an entry in no group is a thing of its own
        for (const auto& e : entries) things.insert(thing.count(e) ? thing[e] : --alone);
        if (things.size() > 1) {
            shared += "\n  " + look + ":";
            for (const auto& e : entries) shared += " " + e;
        }
    }
    EXPECT_TRUE(shared.empty()) << "different things that look the same:" << shared;
}

TEST_F(PictureTableTest, EveryToolHasItsOwnPictureAndEverySeedShowsItsCrop) {
    std::map<std::string, std::string> toolOf;  // main glyph -> tool
    for (const char* tool : {"Hand", "Hoe", "Watering", "Shovel", "Sickle", "Hammer", "Axe", "PickAxe", "Fishing"}) {
        PicturePtr p = Pictures::Find(tool);
        ASSERT_TRUE(p && !p->glyphs.empty()) << tool;
        auto [it, fresh] = toolOf.emplace(p->glyphs[0], tool);
        EXPECT_TRUE(fresh) << tool << " shows the picture of " << it->second;
    }
    for (const char* crop : {"Corn", "Tomato", "Cabbage", "Bean", "Strawberry"}) {
        PicturePtr plant = Pictures::Find(crop);
        for (const std::string& seed : {std::string(crop) + "Seed", "Item_" + std::string(crop) + "Seed_128"}) {
            PicturePtr p = Pictures::Find(seed);
            ASSERT_TRUE(p && !p->glyphs.empty()) << seed;
            EXPECT_EQ(p->glyphs[0], plant->glyphs[0]) << seed << " shows its crop";
            EXPECT_EQ(p->shape, "packet") << seed << " is a seed packet, not the crop itself";
        }
    }
}

// ---------------- the table's rules, on a small table ----------------

class PictureRulesTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        root = dataDir / "res";
        fs::create_directories(root / "Sprites");
        Application::resourcesPath = root.string();
        Sprites::Clear();
    }
    void table(const std::string& text) {
        std::ofstream(root / "Sprites" / "Pictures.json") << text;
        Sprites::Clear();
    }
    fs::path root;
};

TEST_F(PictureRulesTest, EntriesThenPatternsInOrder) {
    table(R"({"pictures": {
        "Corn": {"glyphs": "🌽", "color": "#f3dc7a", "kind": "crop"},
        "Hand": {"glyphs": "✋", "shape": "round", "color": "#80a0ff80", "label": "HandLabel"},
        "heart": {"glyphs": "❤️"}},
      "patterns": [
        {"match": "Item_*_128", "as": "*", "shape": "round", "size": 128},
        {"match": "*Active", "as": "*", "pressed": true},
        {"match": "*2", "as": "*", "of": "crop", "glyphs": "🌿{glyph}"},
        {"match": "*Seed", "as": "*", "of": "crop", "glyphs": "🫘{glyph}"},
        {"match": "Stable*", "as": "Corn", "glyphs": "🏠"}]})");
    PicturePtr hand = Pictures::Find("Hand");
    ASSERT_TRUE(hand);
    EXPECT_EQ(hand->glyphText(), "✋");
    EXPECT_EQ(hand->shape, "round");
    EXPECT_NEAR(hand->color.b, 1.0f, 1e-6);
    EXPECT_NEAR(hand->color.a, 128 / 255.0f, 1e-6);
    EXPECT_EQ(hand->label, "HandLabel");
    // A pattern takes the look it points to and replaces what it names.
    PicturePtr icon = Pictures::Find("Item_Corn_128");
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->glyphText(), "🌽");
    EXPECT_EQ(icon->shape, "round");
    EXPECT_EQ(icon->entry, "Corn");
    EXPECT_EQ(icon->size, 128);
    EXPECT_EQ(hand->size, 64);
    EXPECT_TRUE(Pictures::Find("HandActive")->pressed);
    EXPECT_EQ(Pictures::Find("Corn2")->glyphs, (std::vector<std::string>{"🌿", "🌽"}));
    // Patterns chain: an item icon of a seed bag of a crop.
    EXPECT_EQ(Pictures::Find("Item_CornSeed_128")->glyphText(), "🫘🌽");
    EXPECT_EQ(Pictures::Find("Stable3")->glyphText(), "🏠");
    // "of" asks for a kind: a heart is no crop, and a name with nothing behind it fits no pattern.
    EXPECT_EQ(Pictures::Find("heart2"), nullptr);
    EXPECT_EQ(Pictures::Find("Item__128"), nullptr);
    EXPECT_EQ(Pictures::Find("Nothing"), nullptr);
    EXPECT_EQ(Pictures::Problems(), std::vector<std::string>{});
}

TEST_F(PictureRulesTest, FilesWinAndUnknownNamesArePlaceholdersLoggedOnce) {
    table(R"({"pictures": {"Corn": {"glyphs": "🌽"}, "Tile": {"glyphs": "🟫"}}})");
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_EQ(IMG_SavePNG(s, (root / "Sprites" / "Tile.png").string().c_str()), 0);
    SDL_FreeSurface(s);
    Sprites::Clear();
    EXPECT_STREQ(Sprites::Get("Tile")->kind(), "file");
    EXPECT_STREQ(Sprites::Get("Corn")->kind(), "glyph");
    EXPECT_EQ(Sprites::Get("Corn")->width(), 64.0f);
    LogCapture log;
    EXPECT_STREQ(Sprites::Get("Mystery")->kind(), "placeholder");
    Sprites::Get("Mystery");
    int lines = 0;
    for (const auto& l : log.lines) lines += l.find("'Mystery'") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

TEST_F(PictureRulesTest, ProblemsAreReportedAndTheRestStillLoads) {
    LogCapture log;
    table(R"({"pictures": {
        "Three": {"glyphs": "🌽🍅🥕"},
        "Odd": {"glyphs": "🌽", "shape": "star", "color": "red", "size": 0, "sizes": 3},
        "Empty": {},
        "Fine": {"glyphs": "🍅"}},
      "patterns": [{"match": "**", "as": "*"}, {"as": "*"}]})");
    auto problems = Pictures::Problems();
    auto has = [&](const std::string& needle) {
        for (const auto& p : problems)
            if (p.find(needle) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(has("pictures.Three.glyphs: at most two glyphs"));
    EXPECT_TRUE(has("pictures.Odd.shape: unknown shape 'star'"));
    EXPECT_TRUE(has("pictures.Odd.color"));
    EXPECT_TRUE(has("pictures.Odd.size: expected a whole number"));
    EXPECT_TRUE(has("pictures.Odd.sizes: unknown field"));
    EXPECT_TRUE(has("pictures.Empty: draws nothing"));
    EXPECT_TRUE(has("patterns[0].match"));
    EXPECT_TRUE(has("patterns[1]"));
    EXPECT_EQ(Pictures::Find("Three")->glyphs.size(), 2u);
    EXPECT_EQ(Pictures::Find("Fine")->glyphText(), "🍅");
    EXPECT_TRUE(log.contains("picture table"));
}

TEST(PictureGlyphs, SplitKeepsEachEmojiWhole) {
    struct Case {
        std::string text;
        std::vector<std::string> glyphs;
    } cases[] = {
        {"🌽", {"🌽"}},
        {"🌿🌽", {"🌿", "🌽"}},
        {"🧑‍🌾🐄", {"🧑‍🌾", "🐄"}},      // joined with a zero-width joiner
        {"❄️☀️", {"❄️", "☀️"}},          // variation selectors
        {"👩🏽‍🍳", {"👩🏽‍🍳"}},            // a skin tone and a joiner
        {"🇹🇭🇬🇧", {"🇹🇭", "🇬🇧"}},        // flags are pairs
        {"1️⃣", {"1️⃣"}},                // a keycap
        {"", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(Pictures::SplitGlyphs(c.text), c.glyphs) << c.text;
}

// ---------------- drawing ----------------

struct Canvas {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 256, 256, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ~Canvas() {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    glm::ivec4 at(int x, int yUp) const {
        const Uint8* p = static_cast<const Uint8*>(surface->pixels) + (surface->h - 1 - yUp) * surface->pitch + x * 4;
        return {p[0], p[1], p[2], p[3]};
    }
    // The colours inside a square (x, y from the bottom left), quantised to 32 steps.
    std::set<int> colours(int x0, int y0, int size) const {
        std::set<int> c;
        for (int x = x0; x < x0 + size; ++x)
            for (int y = y0; y < y0 + size; ++y) {
                glm::ivec4 p = at(x, y);
                c.insert((p.r / 8) * 1024 + (p.g / 8) * 32 + p.b / 8);
            }
        return c;
    }
};

void quad(Painter& p, const Sprite* s, float x, float y, float size, glm::vec4 color = glm::vec4(1.0f),
          glm::vec4 uv = {0, 0, 1, 1}) {
    glm::vec2 c[4] = {{x, y}, {x, y + size}, {x + size, y + size}, {x + size, y}};
    p.DrawQuad(c, s, uv, color);
}

class PicturePainterTest : public testing_support::GameResourcesTest {};

TEST_F(PicturePainterTest, AColourGlyphIsDrawnHeadless) {
    Canvas canvas;
    {
        SdlPainter painter(canvas.renderer);
        painter.Clear({1, 1, 1, 1});
        quad(painter, Sprites::Get("Corn").get(), 0, 0, 128);
        // A tint colours the shape behind an icon, never the glyph on it.
        quad(painter, Sprites::Get("Item_Tomato_128").get(), 128, 128, 128, {0.2f, 0.2f, 1.0f, 1.0f});
        SDL_RenderPresent(canvas.renderer);
    }
    auto corn = canvas.colours(0, 0, 128);
    EXPECT_GT(corn.size(), 20u) << "the corn is blank or flat";
    int yellow = 0;
    for (int x = 16; x < 112; ++x)
        for (int y = 16; y < 112; ++y) {
            glm::ivec4 p = canvas.at(x, y);
            yellow += p.r > 180 && p.g > 140 && p.b < 110;
        }
    EXPECT_GT(yellow, 400) << "the corn has no yellow";
    // The tomato stays red on a bluish tile.
    EXPECT_GT(canvas.at(128 + 6, 128 + 64).b, canvas.at(128 + 6, 128 + 64).r);
    int red = 0;
    for (int x = 160; x < 224; ++x)
        for (int y = 160; y < 224; ++y) {
            glm::ivec4 p = canvas.at(x, y);
            red += p.r > 170 && p.g < 90 && p.b < 90;
        }
    EXPECT_GT(red, 300) << "the tint coloured the glyph";
}

TEST_F(PicturePainterTest, ABlackTintDrawsTheGlyphsAsASilhouette) {
    Canvas canvas;
    {
        SdlPainter painter(canvas.renderer);
        painter.Clear({1, 1, 1, 1});
        quad(painter, Sprites::Get("Item_Tomato_128").get(), 0, 0, 128, {0.0f, 0.0f, 0.0f, 1.0f});
        SDL_RenderPresent(canvas.renderer);
    }
    int black = 0, white = 0, coloured = 0;
    for (int x = 0; x < 128; ++x)
        for (int y = 0; y < 128; ++y) {
            glm::ivec4 p = canvas.at(x, y);
            black += p.r + p.g + p.b < 30;
            white += p.r > 240 && p.g > 240 && p.b > 240;
            coloured += std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b}) > 40;
        }
    EXPECT_GT(black, 2000) << "no silhouette";
    EXPECT_GT(white, 2000) << "the tile behind the glyph was drawn";
    EXPECT_EQ(coloured, 0) << "the glyph kept its colours";
}

TEST_F(PicturePainterTest, PressedAndMirroredLooksDiffer) {
    Canvas canvas;
    {
        SdlPainter painter(canvas.renderer);
        painter.Clear({1, 1, 1, 1});
        quad(painter, Sprites::Get("Hand").get(), 0, 0, 128);
        quad(painter, Sprites::Get("HandActive").get(), 128, 0, 128);
        quad(painter, Sprites::Get("Farmer").get(), 0, 128, 128);
        quad(painter, Sprites::Get("Farmer").get(), 128, 128, 128, glm::vec4(1.0f), {1, 0, 0, 1});
        SDL_RenderPresent(canvas.renderer);
    }
    // The pressed twin is darker at the same place of its tile.
    glm::ivec4 up = canvas.at(10, 64), down = canvas.at(128 + 10, 64);
    EXPECT_LT(down.r + down.g + down.b, up.r + up.g + up.b);
    // The mirror is the picture's columns in reverse.
    int same = 0, total = 0;
    for (int x = 0; x < 128; x += 4)
        for (int y = 128; y < 256; y += 4) {
            glm::ivec4 a = canvas.at(x, y), b = canvas.at(255 - x, y);
            same += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) < 60;
            ++total;
        }
    EXPECT_GT(same, total * 8 / 10);
}

TEST_F(PictureRulesTest, AGlyphTheFontLacksStillDrawsATile) {
    table(R"({"pictures": {"Mystic": {"glyphs": "Q", "color": "#3060c0"}}})");
    Canvas canvas;
    {
        SdlPainter painter(canvas.renderer);
        painter.Clear({1, 1, 1, 1});
        quad(painter, Sprites::Get("Mystic").get(), 0, 0, 128);
        SDL_RenderPresent(canvas.renderer);
    }
    EXPECT_STREQ(Sprites::Get("Mystic")->kind(), "glyph");
    glm::ivec4 middle = canvas.at(20, 64);
    EXPECT_GT(middle.b, middle.r + 60) << "no tile in the entry's colour";
    EXPECT_GT(canvas.colours(32, 32, 64).size(), 3u) << "no initials on the tile";
}

// A picture seen in perspective from near the ground (a path from the park's
// camera) reaches far past the screen: what is on the screen is drawn whole.
TEST_F(PictureRulesTest, APictureReachingPastTheScreenIsDrawnWhereItIsOnIt) {
    table(R"({"pictures": {"Path": {"shape": "square", "color": "#3060c0"}}})");
    Canvas canvas;
    {
        SdlPainter painter(canvas.renderer);
        painter.Clear({1, 1, 1, 1});
        glm::vec2 c[4] = {{-300, -1400}, {100, 700}, {156, 700}, {556, -1400}};
        painter.DrawQuad(c, Sprites::Get("Path").get(), {0, 0, 1, 1}, glm::vec4(1.0f));
        SDL_RenderPresent(canvas.renderer);
    }
    // The quad covers the middle column from the bottom to the top, and not the corners.
    int covered = 0, total = 0;
    for (int y = 0; y < 256; y += 8) {
        glm::ivec4 p = canvas.at(128, y);
        covered += p.b > p.r + 60;
        ++total;
    }
    EXPECT_EQ(covered, total);
    EXPECT_GT(canvas.at(2, 253).r, 240) << "the top corner stays clear";
    EXPECT_GT(canvas.at(253, 253).r, 240);
}

// A painter that remembers what it was asked to draw.
class RecordingPainter : public Painter {
public:
    struct Quad {
        glm::vec2 c[4];
        const Sprite* sprite;
        glm::vec4 uv;
    };
    std::vector<Quad> quads;
    int width() const override { return 1280; }
    int height() const override { return 720; }
    void Clear(const glm::vec4&) override {}
    void DrawQuad(const glm::vec2 c[4], const Sprite* s, const glm::vec4& uv, const glm::vec4&) override {
        quads.push_back({{c[0], c[1], c[2], c[3]}, s, uv});
    }
    void DrawTriangles(const std::vector<Vertex>&, const Sprite*) override {}
    void DrawText(const std::string&, const glm::vec4&, int, const glm::vec4&, TextAnchor, bool) override {}
    void PushClip(const glm::vec4&) override {}
    void PopClip() override {}
};

TEST_F(PicturePainterTest, ABillboardStandsUprightOnItsPositionAndMirrorsToFaceRight) {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform.localPosition = {0, 16, -6};
    cam->transform.setLocalEulerAngles({70, 0, 0});
    cam->AddComponent<Camera>()->fieldOfView = 50;
    GameObject* who = GameObject::Create("Walker");
    who->transform.localPosition = {2, 0, 1};
    auto* r = who->AddComponent<SpriteRenderer>();
    r->sprite = Sprites::Get("Farmer");
    r->size = {1, 2};
    r->billboard = true;
    r->mirrorFacing = true;
    frames(1);
    RecordingPainter p;
    for (float yaw : {-90.0f, 90.0f}) {
        who->transform.setLocalEulerAngles({0, yaw, 0});
        p.quads.clear();
        r->Draw(p, *Camera::main());
        ASSERT_EQ(p.quads.size(), 1u);
        const auto& q = p.quads[0];
        // Upright on screen: left and right edges vertical, top and bottom level.
        EXPECT_NEAR(q.c[0].x, q.c[1].x, 0.01f);
        EXPECT_NEAR(q.c[1].y, q.c[2].y, 0.01f);
        EXPECT_GT(q.c[1].y - q.c[0].y, (q.c[2].x - q.c[1].x) * 1.5f);
        // The bottom edge's middle is the object's position.
        glm::vec3 foot = Camera::main()->WorldToScreenPoint({2, 0, 1});
        EXPECT_NEAR((q.c[0].x + q.c[3].x) * 0.5f, foot.x, 0.5f);
        EXPECT_NEAR(q.c[0].y, foot.y, 0.5f);
        // Drawn facing left; facing right (yaw 90) mirrors it.
        EXPECT_EQ(q.uv.x > q.uv.z, yaw > 0) << yaw;
    }
}

// The farm with three stages of one crop: three different pictures.
class FarmPicturesTest : public farm_testing::FieldTest {};

TEST_F(FarmPicturesTest, ThreeCropStagesShowThreeDifferentPictures) {
    for (int i : {0, 1, 2}) {
        tile(i).status = "Dug";
        tile(i).type = "Plant";
        tile(i).obj = "Corn";
        tile(i).objectName = "Corn" + std::to_string(i + 1);
    }
    ASSERT_TRUE(SceneManager::LoadSceneNow("FarmScene"));
    seconds(0.6f);  // past the cover that fades the scene in
    fs::path file = dataDir / "stages.png";
    ASSERT_TRUE(Frame::Shot(file.string()));
    SDL_Surface* raw = IMG_Load(file.string().c_str());
    ASSERT_NE(raw, nullptr);
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    // Each plot's cell on screen, from the ground to a plot's width above it,
    // as the mean colours of a 4 x 4 grid (a pixel of shift between plots
    // changes little).
    std::vector<std::vector<glm::vec3>> cells;
    for (int i : {0, 1, 2}) {
        glm::vec3 plot = Brindle::FarmManager::TileObject(i)->transform.position();
        glm::vec3 left = Camera::main()->WorldToScreenPoint(plot + glm::vec3(-0.55f, 0, 0));
        glm::vec3 right = Camera::main()->WorldToScreenPoint(plot + glm::vec3(0.55f, 0, 0));
        int x0 = static_cast<int>(left.x), size = static_cast<int>(right.x) - x0, y0 = static_cast<int>(left.y);
        ASSERT_GT(size, 16);
        std::vector<glm::vec3> grid(16, glm::vec3(0.0f));
        for (int x = 0; x < size; ++x)
            for (int y = 0; y < size; ++y) {
                const Uint8* p = static_cast<const Uint8*>(s->pixels) + (s->h - 1 - (y0 + y)) * s->pitch + (x0 + x) * 4;
                grid[(y * 4 / size) * 4 + x * 4 / size] += glm::vec3(p[0], p[1], p[2]) / (size * size / 16.0f);
            }
        cells.push_back(grid);
    }
    SDL_FreeSurface(s);
    auto difference = [](const std::vector<glm::vec3>& a, const std::vector<glm::vec3>& b) {
        float d = 0;
        for (size_t i = 0; i < a.size(); ++i) d += glm::length(a[i] - b[i]);
        return d / a.size();  // the mean colour distance of a block, 0 to 441
    };
    EXPECT_GT(difference(cells[0], cells[1]), 12.0f);
    EXPECT_GT(difference(cells[1], cells[2]), 12.0f);
    EXPECT_GT(difference(cells[0], cells[2]), 12.0f);
}

}  // namespace
