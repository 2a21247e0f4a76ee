/*
 * Handles one mailbox row: a press goes to MailBoxManager, which opens the letter and calls
 * ReadMail back to mark both the row and the stored letter.
 */
#include "events/MailBoxControl.h"

#include "events/MailBoxManager.h"
#include "engine/ui/RectTransform.h"

namespace Brindle {

REGISTER_COMPONENT(MailBoxControl)

void MailBoxControl::Awake() {
    RegisterMethod("OpenMail", [this] { OpenMail(); });
}

void MailBoxControl::OpenMail() {
    if (MailBoxManager* box = MailBoxManager::Instance()) box->OpenMail(gameObject);
}

void MailBoxControl::ReadMail() {
    if (asRead == "true") return;
    asRead = "true";
    MailBoxManager::SetMailAsRead(id);
    if (engine::GameObject* tag = newTag.Resolve(gameObject)) tag->SetActive(false);
}

void MailBoxControl::PlaceNewTag() {
    // A value other than exactly "false" counts as read.
    if (engine::GameObject* tag = newTag.Resolve(gameObject))
        if (auto* r = engine::RectTransform::Of(tag)) r->anchoredPosition.x = asRead == "false" ? kNewTagX : kNewTagHiddenX;
}

bool MailBoxControl::NewTagShown() const {
    engine::GameObject* tag = newTag.Resolve(gameObject);
    auto* r = tag ? engine::RectTransform::Of(tag) : nullptr;
    // ReadMail switches the mark off and PlaceNewTag moves it, so both are tested. The exact
    // comparison holds because PlaceNewTag stores this same constant.
    return r && tag->activeSelf() && r->anchoredPosition.x == kNewTagX;
}

}  // namespace Brindle
