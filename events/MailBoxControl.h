#pragma once
// One row of the mailbox list: the letter it stands for (copied from the
// record), its sender's picture, its title and the unread mark.
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/ui/ObjectRef.h"

namespace Brindle {

class MailBoxControl : public engine::Behaviour {
public:
    // The unread mark's anchored x: in the row, and out of sight.
    static constexpr float kNewTagX = 190.0f;
    static constexpr float kNewTagHiddenX = 2000.0f;

    engine::ObjectRef profileImg = "Picture";
    engine::ObjectRef labelTitle = "Title";
    engine::ObjectRef newTag = "New";
    FIELDS(profileImg, labelTitle, newTag)

    std::string id;
    std::string asRead = "false";
    std::string sender;

    void Awake() override;
    // The row's button: the mailbox opens this letter.
    void OpenMail();
    // Marks the row and its letter read; the mark goes.
    void ReadMail();
    // The mark in the row (unread) or out of sight (read).
    void PlaceNewTag();
    bool NewTagShown() const;
};

}  // namespace Brindle
