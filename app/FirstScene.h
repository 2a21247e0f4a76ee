#pragma once
// The boot scene's controller: installs the online agents, fills the text
// store, writes the preference defaults, restores a remembered sign-in and opens
// the title menu. Runs once per application start.
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/io/Reflect.h"

namespace Brindle {

// A splash picture of the boot screen, laid out for a screen 1024 pixels wide.
struct BootPicture {
    std::string sprite;
    float x = 0, y = 0, width = 0, height = 0;  // pixel rectangle relative to its anchor
    FIELDS(sprite, x, y, width, height)
};

class FirstScene : public engine::Behaviour {
public:
    std::vector<BootPicture> allGUIs;
    FIELDS(allGUIs)

    // The scene the boot opens.
    static constexpr const char* kMenuScene = "MenuScene";

    void Awake() override;
    void Start() override;

    // Starts the social sign-in in the background; its answer is not awaited.
    static void Login();
    static void LoadScene();

    // Scales the splash pictures to the screen width, keeping them centred.
    static void ScalePictures(std::vector<BootPicture>& pictures, float screenWidth);

private:
    engine::Routine Boot();
};

}  // namespace Brindle
