/*
 * Keeps the sprite names of the two action buttons in static strings, with one remembered name
 * behind each. Memory is one level deep: the two-name ChangeIconAction copies the shown pair
 * before replacing it, so calling it twice in a row leaves the first call's sprites as the
 * remembered ones.
 */
#include "player/ActionIcons.h"

#include "data/DataManager.h"
#include "player/ActionController.h"
#include "player/PlayerController.h"

namespace Brindle {

void ActionIcons::ChangeIconAction(const std::string& a, const std::string& b) {
    mButtonA = buttonA;
    mButtonB = buttonB;
    buttonA = a;
    buttonB = b;
}

void ActionIcons::ChangeIconActionDontRemember(const std::string& a, const std::string& b) {
    buttonA = a;
    buttonB = b;
}

void ActionIcons::ChangeIconAction(const std::string& a) {
    if (buttonA != a) buttonA = a;
}

void ActionIcons::ChangeIconActionDontRemember(const std::string& a) { buttonA = a; }

void ActionIcons::ChangeIconDetail(const std::string& b) {
    mButtonB = buttonB;
    buttonB = b;
}

void ActionIcons::RechangeIconAction() {
    if (PlayerController::inHand == "Fishing" && ActionController::action == "Normal") {
        ChangeIconAction("FishingCancel");
        return;
    }
    ActionController::action = "Normal";
    buttonA = mButtonA;
}

void ActionIcons::SetDefualtIconAction() {
    mButtonA = buttonA;
    mButtonB = buttonB;
}

// Goes through the two-name overload, so the sprites shown until now become the remembered pair.
void ActionIcons::CheckToShowBasket() {
    ChangeIconAction("Hand", PlayerController::BagHasRoom() ? "GetItem" : "FullBasket");
}

void ActionIcons::Reset() {
    buttonA = mButtonA = "Hand";
    buttonB = mButtonB = "Help";
}

}  // namespace Brindle
