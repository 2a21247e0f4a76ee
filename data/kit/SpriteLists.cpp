/*
 * Turns lists of sprites into name lookups. Both managers build their map on the first request for
 * a name and answer later requests from it, so the lists need to be filled before that first
 * lookup. The run-wide manager also keeps itself as a single surviving instance, and a separate
 * helper wraps a whole texture as a sprite.
 */
#include "data/kit/SpriteLists.h"

#include "engine/base/Log.h"
#include "engine/core/World.h"

namespace Brindle {

REGISTER_COMPONENT(SpriteListManager)
REGISTER_COMPONENT(BaseSpriteListManager)

SpriteListManager* SpriteListManager::instance = nullptr;

void SpriteListManager::Awake() {
    // A second manager, such as one from a reloaded scene, removes its own object and leaves the
    // registered one with its map.
    if (instance && instance != this && instance->alive()) {
        engine::World::Get().Destroy(gameObject);
        return;
    }
    instance = this;
    engine::World::Get().DontDestroyOnLoad(gameObject);
}

void SpriteListManager::OnDestroy() {
    // A rejected duplicate is destroyed too, so the pointer is cleared only by its owner.
    if (instance == this) instance = nullptr;
}

void SpriteListManager::AddDic() {
    for (auto* list : {&interfaceSprList, &npcSprList, &itemSprList})
        for (const auto& s : *list) {
            if (!s) continue;
            // emplace keeps the earlier entry, so on a shared name the interface list wins over
            // the villager list, and that over the item list. Running AddDic again on a filled map
            // reports the names already there.
            if (!dictNameToSpr.emplace(s->name, s).second) engine::Log::Error("Duplicate sprite name " + s->name);
        }
}

engine::SpritePtr SpriteListManager::GetSprite(const std::string& name) {
    // An empty map stands for not built yet; if the lists hold no sprites, the build is tried
    // again on the next call.
    if (dictNameToSpr.empty()) AddDic();
    auto it = dictNameToSpr.find(name);
    if (it == dictNameToSpr.end()) {
        engine::Log::Error("null sprite name:" + name);
        return nullptr;
    }
    return it->second;
}

void BaseSpriteListManager::SetupDict() {
    for (const auto& s : sprList) {
        if (!s) continue;
        if (!nameToSprDict.emplace(s->name, s).second) engine::Log::Error("Duplicate sprite:" + s->name);
    }
}

engine::SpritePtr BaseSpriteListManager::GetSpriteFromName(const std::string& name) {
    if (nameToSprDict.empty()) SetupDict();
    auto it = nameToSprDict.find(name);
    return it == nameToSprDict.end() ? nullptr : it->second;
}

engine::SpritePtr ImageExtensions::GetSpriteFromTexture(const std::shared_ptr<engine::Texture2D>& texture) {
    if (!texture) return nullptr;
    // The rectangle is in pixels: a 64 by 32 texture gives {0, 0, 64, 32}.
    return engine::Sprite::Create(texture,
                                  {0.0f, 0.0f, static_cast<float>(texture->width()), static_cast<float>(texture->height())},
                                  {0.0f, 0.0f});
}

}  // namespace Brindle
