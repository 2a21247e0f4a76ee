#pragma once
// Keeps a scene's fixed label in the current language: the label shows the
// text of its key every frame, so a language switch shows at once.
#include <string>

#include "engine/core/Object.h"
#include "engine/io/Reflect.h"

namespace engine {
class Text;
}

namespace Brindle {

class AutoLocalization : public engine::Behaviour {
public:
    std::string descriptionName;  // the text key, set in the scene
    engine::Text* text = nullptr;  // the label on this object, found when the scene starts
    FIELDS(descriptionName)

    void Start() override;
    void Update() override;

private:
    // The text last looked up, and what it was looked up for.
    std::string shownKey_, shownLang_, shown_;
    size_t shownTableSize_ = 0;
};

}  // namespace Brindle
