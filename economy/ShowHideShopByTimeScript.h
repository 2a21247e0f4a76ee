#pragma once
// On a shop's open sign in the village: once, when the scene starts, the sign
// switches itself off while the shop is closed (the shop's front stays, so a
// closed shop still answers with its hours).
#include <string>

#include "engine/core/ComponentRegistry.h"

namespace Brindle {

class ShowHideShopByTimeScript : public engine::Behaviour {
public:
    std::string shopId;  // the shop's id; "" : the object's own name
    FIELDS(shopId)
    void Start() override;
};

}  // namespace Brindle
