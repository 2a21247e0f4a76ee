/*
 * Runs a dig on a board of covered blocks, where each block's content is drawn only when it is
 * opened. A dropped tool costs a credit from ActiveMineManager, then the block asks
 * BlockItemManager for its content, which may add gold or show the stair button. Clicking the
 * stair raises the floor and invokes OnReset, on which the blocks cover themselves and the board
 * resets its counters and shifts its odds. The parts find each other through static instance
 * pointers, which may be null. The manager works on copies of the profile's numbers and writes
 * them back in SaveProfile.
 */
#include "farm/ActiveMine.h"

#include <algorithm>
#include <cmath>

#include "data/DataManager.h"
#include "data/kit/DragDrop.h"
#include "data/records/FarmWorldProfiles.h"
#include "engine/core/World.h"
#include "engine/core/ClassState.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"

namespace Brindle {

REGISTER_COMPONENT(ActiveMineManager)
REGISTER_COMPONENT(BlockItemManager)
REGISTER_COMPONENT(BlockItem)
REGISTER_COMPONENT(BlockUIController)
REGISTER_COMPONENT(BgTile)

ActiveMineManager* ActiveMineManager::Instance = nullptr;
engine::Event<> ActiveMineManager::OnReset;
BlockItemManager* BlockItemManager::Instance = nullptr;
BlockUIController* BlockUIController::instance = nullptr;

namespace {
const engine::ClassState resetReset("ActiveMineManager", [] { ActiveMineManager::OnReset.RemoveAllListeners(); });
constexpr int64_t kOne = 1000000;
}  // namespace

// ---------------- decimals ----------------

Decimal Decimal::Parse(const std::string& text) {
    // Reads digits into whole and up to six decimals into frac, each place worth a tenth of the
    // one before: 0.215 gives 200000 + 10000 + 5000 = 215000 micros. Later decimals are dropped,
    // and reading stops at the first character that does not fit, so 12x is 12.
    int64_t whole = 0, frac = 0, scale = kOne;
    size_t i = 0;
    bool negative = !text.empty() && text[0] == '-';
    if (negative) ++i;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
        whole = whole * 10 + (text[i] - '0');
    if (i < text.size() && text[i] == '.')
        for (++i; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
            if (scale > 1) {
                scale /= 10;
                frac += (text[i] - '0') * scale;
            }
    const int64_t m = whole * kOne + frac;
    return Decimal{negative ? -m : m};
}

std::string Decimal::Text() const {
    const int64_t a = micros < 0 ? -micros : micros;
    std::string out = (micros < 0 ? "-" : "") + std::to_string(a / kOne);
    int64_t frac = a % kOne;
    if (frac == 0) return out;
    std::string digits = std::to_string(frac);
    // Leading zeros lost by to_string are put back before the trailing ones go: 15000 micros
    // become 015000 and then 0.015.
    digits.insert(0, 6 - digits.size(), '0');
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    return out + "." + digits;
}

// ---------------- the manager ----------------

void ActiveMineManager::Awake() {
    RegisterMethod("ClearItemName", [this] { ClearItemName(); });
    // The tool icons name the tool as their drag begins.
    RegisterMethod("DragPickaxe", [this] { itemName = "Pickaxe"; });
    RegisterMethod("DragBomb", [this] { itemName = "Bomb"; });
    RegisterMethod("Exit", [this] { LoadScene(exitScene); });
}

void ActiveMineManager::Start() {
    player = DataManager::activeMineProfile;
    if (player && player->profile.empty()) player->profile.emplace_back();
    if (const ActiveMineProfileSlot* s = player ? player->Slot() : nullptr) {
        goldAmount = s->GoldAmount;
        level = s->ActiveMineLevel;
        pickaxeCredits = s->PickaxeCredits;
        bombCredits = s->BombCredits;
    }
    itemName.clear();
    // Set only once the numbers are loaded; until then a dropped tool finds no manager and costs
    // nothing.
    Instance = this;
    // The pickaxe and bomb icons of the scene may be dragged.
    for (DragDropItem* icon : engine::FindObjectsOfType<DragDropItem>()) icon->SetEnabled();
    setLabel(scoreText, ScoreLabel(goldAmount));
    setLabel(levelText, FloorLabel(level));
    setLabel(pickaxeCreditText, std::to_string(pickaxeCredits));
    setLabel(bombCreditText, std::to_string(bombCredits));
}

void ActiveMineManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void ActiveMineManager::setLabel(const engine::ObjectRef& ref, const std::string& text) {
    if (engine::GameObject* o = ref.Resolve(gameObject))
        if (auto* t = o->GetComponent<engine::Text>()) t->text = text;
}

void ActiveMineManager::AddBombCredits(int delta) {
    bombCredits += delta;
    setLabel(bombCreditText, std::to_string(bombCredits));
}

void ActiveMineManager::AddPickaxeCredits(int delta) {
    pickaxeCredits += delta;
    setLabel(pickaxeCreditText, std::to_string(pickaxeCredits));
}

void ActiveMineManager::GetGold() {
    ++goldAmount;
    setLabel(scoreText, ScoreLabel(goldAmount));
}

void ActiveMineManager::LevelUp() {
    ++level;
    setLabel(levelText, FloorLabel(level));
    // The listeners are the board and the enabled blocks; the block whose stair was clicked is
    // among them and hides its own button.
    OnReset.Invoke(nullptr);
}

void ActiveMineManager::SaveProfile() {
    if (!player) player = DataManager::activeMineProfile;
    if (!player) return;
    if (player->profile.empty()) player->profile.emplace_back();
    ActiveMineProfileSlot& s = player->profile[0];
    s.GoldAmount = goldAmount;
    s.ActiveMineLevel = level;
    s.PickaxeCredits = pickaxeCredits;
    s.BombCredits = bombCredits;
    DataManager::SaveProfile();
}

void ActiveMineManager::LoadScene(const std::string& sceneName) {
    SaveProfile();
    engine::SceneManager::LoadScene(sceneName);
}

engine::SpritePtr ActiveMineManager::GetNormalSprite() const {
    if (normalTiles.empty()) return nullptr;
    return normalTiles[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(normalTiles.size())))];
}

// ---------------- the board ----------------

void BlockItemManager::Awake() { Instance = this; }

void BlockItemManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void BlockItemManager::Start() {
    openBlocksCounter = 0;
    blocksList.clear();
    const int height = std::max(1, blockHeight);
    int index = 0;
    for (BlockItem* b : gameObject->GetComponentsInChildren<BlockItem>()) {
        // Blocks fill column by column in the order the children are found: at height 5, index 6
        // lands in column 1, row 1. The height is at least 1, so the division holds.
        const int column = index / height;
        if (static_cast<int>(blocksList.size()) <= column) blocksList.emplace_back();
        b->x = column;
        b->y = index % height;
        blocksList[static_cast<size_t>(column)].push_back(b);
        ++index;
    }
    probability = BlockProbability();
    if (resetListener_ < 0) resetListener_ = ActiveMineManager::OnReset.AddListener([this] { ResetStage(); });
}

void BlockItemManager::OnDisable() {
    if (resetListener_ >= 0) ActiveMineManager::OnReset.RemoveListener(resetListener_);
    resetListener_ = -1;
}

BlockItem* BlockItemManager::At(int x, int y) const {
    if (x < 0 || x >= Columns()) return nullptr;
    const auto& column = blocksList[static_cast<size_t>(x)];
    if (y < 0 || y >= static_cast<int>(column.size())) return nullptr;
    return column[static_cast<size_t>(y)];
}

// The upper bound of Range is exclusive, so the added 1 lets the draw reach a full 1.0.
Decimal BlockItemManager::RandomDecimal() { return Decimal::FromMicros(engine::Random::Range(0, static_cast<int>(kOne) + 1)); }

void BlockItemManager::RandomItem(BlockItem& block) {
    Decimal r = RandomDecimal();
    // The product counts the blocks only when every column is full, which the forced stair below
    // relies on. With 4 columns of 5, the block opened after 19 others gets the stair if none has
    // come.
    const int blocks = std::max(1, blockHeight) * Columns();
    // The floor's last covered block is the stair when none has come yet.
    if (blocks - openBlocksCounter == 1 && !hasStair) r = Decimal{0};
    // Further stairs are ruled out by drawing again until the value lies above the stair's share.
    // This can end only while that share is below 1.
    if (hasStair)
        while (r <= probability.stair) r = RandomDecimal();
    ActiveMineManager* mine = ActiveMineManager::Instance;
    // The shares are stacked from 0 upwards: with 0.05, 0.20 and 0.75, a draw of 0.05 is a stair,
    // 0.25 gold and 0.26 a hole. They must add up to 1, or a high draw would match no branch and
    // leave the block's picture unchanged.
    if (r <= probability.stair) {
        block.Show(item.stair, BlockItem::Content::Stair);
        block.StairEnable();
        hasStair = true;
    } else if (r <= probability.stair + probability.gold) {
        block.Show(item.gold, BlockItem::Content::Gold);
        if (mine) mine->GetGold();
    } else if (r <= probability.stair + probability.gold + probability.blank) {
        block.Show(mine && mine->holeTile ? mine->holeTile : item.blank, BlockItem::Content::Hole);
    }
    ++openBlocksCounter;
}

void BlockItemManager::ResetStage() {
    hasStair = false;
    openBlocksCounter = 0;
    if (probability.gold < maxProbability) {
        // What gold gains the hole loses, which keeps the sum of the odds at 1: the first step
        // turns 0.20 and 0.75 into 0.215 and 0.735.
        probability.gold = probability.gold + probabilityIncrease;
        probability.blank = probability.blank - probabilityIncrease;
    }
}

// ---------------- a block ----------------

void BlockItem::Awake() {
    imgTarget = gameObject->GetComponent<engine::Image>();
    panel = engine::RectTransform::Of(gameObject);
    // The stair button is the first one on a child; inactive children are searched too, and a
    // button on the block itself is passed over.
    for (auto* b : gameObject->GetComponentsInChildren<engine::Button>(true))
        if (b->gameObject != gameObject) {
            button = b;
            break;
        }
    if (button) button->onClick.AddListener([this] { StairClick(); });
}

void BlockItem::Start() {
    if (button) button->gameObject->SetActive(false);
    isReveal = false;
    content = Content::Covered;
}

void BlockItem::OnEnable() {
    if (resetListener_ < 0) resetListener_ = ActiveMineManager::OnReset.AddListener([this] { ResetCard(); });
}

void BlockItem::OnDisable() {
    if (resetListener_ >= 0) ActiveMineManager::OnReset.RemoveListener(resetListener_);
    resetListener_ = -1;
}

void BlockItem::OnDrop(engine::PointerEventData& e) {
    DropTool(engine::RectTransformUtility::RectangleContainsScreenPoint(panel, e.position));
}

void BlockItem::DropTool(bool inside) {
    ActiveMineManager* mine = ActiveMineManager::Instance;
    if (!inside || isReveal || !mine) return;
    if (mine->itemName == "Bomb" && mine->bombCredits > 0) {
        mine->AddBombCredits(-1);
        // The four neighbours open before the block itself, all for the one credit. The order
        // decides which block gets a forced stair: the one opened last.
        BombCard();
        OpenCard();
    } else if (mine->itemName == "Pickaxe" && mine->pickaxeCredits > 0) {
        mine->AddPickaxeCredits(-1);
        OpenCard();
    }
}

void BlockItem::BombCard() {
    BlockItemManager* board = BlockItemManager::Instance;
    if (!board) return;
    // Side neighbours only, no diagonals; At answers null past the board's edge, so a corner block
    // opens two.
    for (auto [dx, dy] : {std::pair{0, -1}, {-1, 0}, {1, 0}, {0, 1}})
        if (BlockItem* n = board->At(x + dx, y + dy)) n->OpenCard();
}

void BlockItem::OpenCard() {
    // Bombs reach blocks that are already open; drawing for them again would count them twice and
    // could replace a stair.
    if (isReveal) return;
    isReveal = true;
    if (BlockItemManager::Instance) BlockItemManager::Instance->RandomItem(*this);
    if (imgTarget) imgTarget->raycastTarget = false;
}

void BlockItem::Show(const engine::SpritePtr& picture, Content shown) {
    content = shown;
    if (imgTarget) imgTarget->sprite = picture;
}

void BlockItem::ResetCard() {
    isReveal = false;
    content = Content::Covered;
    if (imgTarget) {
        if (ActiveMineManager::Instance) imgTarget->sprite = ActiveMineManager::Instance->GetNormalSprite();
        imgTarget->raycastTarget = true;
    }
    if (button) button->gameObject->SetActive(false);
}

void BlockItem::StairEnable() {
    if (button) button->gameObject->SetActive(true);
}

void BlockItem::StairClick() {
    if (ActiveMineManager::Instance) ActiveMineManager::Instance->LevelUp();
}

// ---------------- the panel and the background ----------------

void BlockUIController::Awake() {
    instance = this;
    RegisterMethod("Open", [] { Open(); });
    RegisterMethod("Close", [] { Close(); });
}

void BlockUIController::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void BlockUIController::Open() {
    if (instance) engine::RectTransform::Of(instance->gameObject)->anchoredPosition = {0.0f, 0.0f};
}

void BlockUIController::Close() {
    // Parked far above and not deactivated, so the panel keeps its active state and Open needs
    // just to move it back.
    if (instance) engine::RectTransform::Of(instance->gameObject)->anchoredPosition = {0.0f, 10000.0f};
}

void BgTile::LateUpdate() {
    engine::GameObject* o = bg.path.empty() ? gameObject : bg.Resolve(gameObject);
    auto* raw = o ? o->GetComponent<engine::RawImage>() : nullptr;
    if (!raw) return;
    const float now = static_cast<float>(engine::Time::realtimeSinceStartup);
    float offset = (now - t) / 1.5f;
    // One texture length passes every 1.5 seconds, and after 15 seconds the count restarts. Ten is
    // a whole number of lengths, so a repeating texture shows hardly a jump, and the offset stays
    // small.
    if (offset >= 10.0f) {
        t = now;
        offset = 0.0f;
    }
    raw->uvRect.x = offset;
    raw->uvRect.y = offset;
}

}  // namespace Brindle
