#pragma once
// The active mine ("ActiveMineScene"): floors of covered blocks dug open with
// pickaxes and bombs dragged onto them. An opened block is a hole, a piece of
// gold (one point of score) or the floor's one stair, which leads to the next
// floor, where gold is a little more likely. Credits are bought and gold sold
// in the active-mine shop; here they are only spent and gathered. Score,
// floor and credits are saved only when the player leaves by the exit button.
//
//   ActiveMineManager  the scene's score, floor, credits, labels and the tool being dragged
//   BlockItemManager   the board (columns of `blockHeight` blocks) and the floor's odds
//   BlockItem          one block: the drop target of a tool
//   BlockUIController  the scene's panel (Open / Close)
//   BgTile             the scrolling background
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Event.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ObjectRef.h"

namespace engine {
class Image;
class Text;
class Button;
class RawImage;
class RectTransform;
}  // namespace engine

namespace Brindle {

struct ActiveMineProfile;
class BlockItem;

// An exact decimal fraction (millionths), so that odds stepped 0.015 a floor
// for twenty floors land on 0.5 exactly.
struct Decimal {
    int64_t micros = 0;
    static Decimal Parse(const std::string& text);  // "0.75"; 0 when unreadable
    static Decimal FromMicros(int64_t m) { return Decimal{m}; }
    Decimal operator+(Decimal o) const { return {micros + o.micros}; }
    Decimal operator-(Decimal o) const { return {micros - o.micros}; }
    bool operator<=(Decimal o) const { return micros <= o.micros; }
    bool operator<(Decimal o) const { return micros < o.micros; }
    bool operator==(const Decimal& o) const = default;
    // The shortest decimal text ("0.75", "0.215", "0").
    std::string Text() const;
};

struct BlockProbability {
    Decimal blank = Decimal::Parse("0.75");
    Decimal gold = Decimal::Parse("0.20");
    Decimal stair = Decimal::Parse("0.05");
};

class ActiveMineManager : public engine::Behaviour {
public:
    static ActiveMineManager* Instance;
    // Raised on every new floor: the blocks and the board start over.
    static engine::Event<> OnReset;

    engine::ObjectRef scoreText, levelText, pickaxeCreditText, bombCreditText;
    std::vector<engine::SpritePtr> normalTiles;
    engine::SpritePtr holeTile;
    std::string exitScene = "ForestScene";  // where the exit button leads
    FIELDS(scoreText, levelText, pickaxeCreditText, bombCreditText, normalTiles, holeTile, exitScene)

    ActiveMineProfile* player = nullptr;
    int goldAmount = 0, level = 0, bombCredits = 0, pickaxeCredits = 0;
    std::string itemName;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void AddBombCredits(int delta);
    void AddPickaxeCredits(int delta);
    void GetGold();
    void LevelUp();
    void ClearItemName() { itemName.clear(); }
    // The exit button: saves the working copies, then loads the scene directly.
    void LoadScene(const std::string& sceneName);
    void SaveProfile();
    engine::SpritePtr GetNormalSprite() const;

    // The labels' texts as shown.
    static std::string ScoreLabel(int score) { return "Score  " + std::to_string(score); }
    static std::string FloorLabel(int floor) { return "Floor  " + std::to_string(floor); }

private:
    void setLabel(const engine::ObjectRef& ref, const std::string& text);
};

class BlockItemManager : public engine::Behaviour {
public:
    static BlockItemManager* Instance;

    int blockHeight = 5;
    struct Item {
        engine::SpritePtr blank, gold, stair;
        FIELDS(blank, gold, stair)
    } item;
    FIELDS(blockHeight, item)

    std::vector<std::vector<BlockItem*>> blocksList;
    bool hasStair = false;
    int openBlocksCounter = 0;
    BlockProbability probability;
    Decimal maxProbability = Decimal::Parse("0.5");
    Decimal probabilityIncrease = Decimal::Parse("0.015");

    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

    void RandomItem(BlockItem& block);
    void ResetStage();
    // A uniform value from 0 to 1 in millionths, as a decimal.
    static Decimal RandomDecimal();
    BlockItem* At(int x, int y) const;
    int Columns() const { return static_cast<int>(blocksList.size()); }

private:
    int resetListener_ = -1;
};

class BlockItem : public engine::Behaviour, public engine::IDropHandler {
public:
    // What the block shows once opened: "covered" until then.
    enum class Content { Covered, Hole, Gold, Stair };

    FIELDS()
    int x = 0, y = 0;
    bool isReveal = false;
    Content content = Content::Covered;
    engine::Image* imgTarget = nullptr;
    engine::Button* button = nullptr;
    engine::RectTransform* panel = nullptr;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    void OnDrop(engine::PointerEventData& e) override;
    // A tool dropped: `inside` is whether the pointer lies in the block.
    void DropTool(bool inside);
    void BombCard();
    void OpenCard();
    void ResetCard();
    void StairEnable();
    void StairClick();
    void Show(const engine::SpritePtr& picture, Content shown);

private:
    int resetListener_ = -1;
};

class BlockUIController : public engine::Behaviour {
public:
    static BlockUIController* instance;
    FIELDS()
    void Awake() override;
    void OnDestroy() override;
    static void Open();
    static void Close();
};

class BgTile : public engine::Behaviour {
public:
    engine::ObjectRef bg;  // the raw image ("": on this object)
    FIELDS(bg)
    float t = 0.0f;
    void LateUpdate() override;
};

}  // namespace Brindle
