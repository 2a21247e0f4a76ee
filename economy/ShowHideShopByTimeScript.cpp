/*
 * Decides once, in Start, whether its object stays active, asking ActionController about one shop
 * id.
 */
#include "economy/ShowHideShopByTimeScript.h"

#include "shell/ActionController.h"

namespace Brindle {

REGISTER_COMPONENT(ShowHideShopByTimeScript)

void ShowHideShopByTimeScript::Start() {
    if (!ActionController::IsShopOpen(shopId.empty() ? gameObject->name : shopId)) gameObject->SetActive(false);
}

}  // namespace Brindle
