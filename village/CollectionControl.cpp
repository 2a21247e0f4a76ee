/*
 * Draws one collection cell, asking CollectionManager whether its good is collected. The overload
 * with an id sets the cell up once; the one without arguments later uncovers it, relying on the id
 * stored by the first.
 */
#include "village/CollectionControl.h"

#include "data/ObjectLibrary.h"
#include "data/TextManager.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Graphic.h"
#include "village/CollectionManager.h"

namespace Brindle {

namespace {

// black() compares for exact equality, so the covered picture has to be given this same constant.
const glm::vec4 kBlack{0.0f, 0.0f, 0.0f, 1.0f};
const glm::vec4 kWhite{1.0f};

// Where each character (code point) of a UTF-8 text begins.
std::vector<size_t> characterStarts(const std::string& text) {
    // UTF-8 continuation bytes have the form 10xxxxxx; any other byte begins a character.
    std::vector<size_t> starts;
    for (size_t i = 0; i < text.size(); ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) starts.push_back(i);
    return starts;
}

}  // namespace

std::string CollectionControl::ShortName(const std::string& name) {
    const std::vector<size_t> starts = characterStarts(name);
    if (starts.size() <= 8) return name;
    // starts[6] is the byte where the seventh character begins, so the cut never splits a
    // character. Eight characters stay whole; nine become six and the dots.
    return name.substr(0, starts[6]) + "...";
}

bool CollectionControl::black() const {
    auto* img = iconSprite.Get<engine::Image>(gameObject);
    return img && img->color == kBlack;
}

void CollectionControl::SetIconAndName(const std::string& id) {
    collectionID = id;
    auto* name = nameLabel.Get<engine::Text>(gameObject);
    if (name) name->text = ShortName(TextManager::GetText(id + "Name"));
    if (auto* img = iconSprite.Get<engine::Image>(gameObject)) {
        img->sprite = engine::Sprites::Get(ObjectLibrary::ItemImage(id));
        img->SetNativeSize();
        // Multiplies the scale, so a second call on the same cell would halve the picture again.
        img->gameObject->transform.localScale *= glm::vec3(0.5f, 0.5f, 1.0f);
        img->color = kWhite;
        if (!CollectionManager::HaveCollected(id)) {
            img->color = kBlack;
            if (name) name->text = kUnknownName;
        }
    }
}

void CollectionControl::SetIconAndName() {
    if (collectionID.empty() || !CollectionManager::HaveCollected(collectionID)) return;
    if (auto* name = nameLabel.Get<engine::Text>(gameObject))
        name->text = ShortName(TextManager::GetText(collectionID + "Name"));
    if (auto* img = iconSprite.Get<engine::Image>(gameObject)) img->color = kWhite;
}

}  // namespace Brindle

REGISTER_COMPONENT_AS(Brindle::CollectionControl, "CollectionControl")
