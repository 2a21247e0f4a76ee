#pragma once
// The story scenes are picture books: a stack of full-screen pictures, one per
// page (page 0 on top), and a text panel that shows the page's lines one tap
// at a time. When a page's last line is tapped its picture fades out and the
// next page opens with its first line; after the last page, or when the
// player skips, the scene named in `nextScene` is loaded directly.
//
// A page without lines counts as read at once; a page without a picture
// changes without a fade.
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/ObjectRef.h"

namespace Brindle {

// One page: its lines (text keys, consumed as they are shown) and its music.
struct DialogList {
    std::vector<std::string> dialog;
    engine::AudioClip bgm;  // may be empty
    bool isMute = false;    // stop the music when the page has no clip
    FIELDS(dialog, bgm, isMute)

    DialogList() = default;
    DialogList(std::vector<std::string> lines, engine::AudioClip music, bool mute)
        : dialog(std::move(lines)), bgm(std::move(music)), isMute(mute) {}
};

class StoryDialog : public engine::Behaviour {
public:
    static constexpr float kPageFade = 0.5f;
    static constexpr float kSkipWait = 1.0f;

    // ---- set in the scene ----
    engine::ObjectRef dialogPanel;  // the text panel (its Button is the tap target)
    engine::ObjectRef skipPanel;    // the skip button; may be absent
    engine::ObjectRef dialogText;   // Text
    std::string nextScene;
    std::vector<engine::ObjectRef> storyImageList;  // one picture per page
    std::vector<DialogList> storyDialog;            // the pages
    FIELDS(dialogPanel, skipPanel, dialogText, nextScene, storyImageList, storyDialog)

    int storyIndex = 0;      // the current page
    bool waiting = false;    // a page change is fading
    bool clickable = true;   // taps are accepted

    static StoryDialog* instance;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // The text panel's tap.
    void NextDialog();
    // The skip button.
    void LoadSceneButton();
    // The current page's music.
    void SetBGM();
    // The page change and its end.
    void AddTweenColor();
    void RemoveTweenColor();

    // ---- what is on screen (the harness reads it) ----
    // The key of the line on screen; "" when none.
    std::string CurrentKey() const;
    std::string ShownText() const;
    bool CanTap() const { return clickable && !waiting; }

private:
    engine::Routine LoadScene();
    void showLine();
    void parkPanels(bool parked);
    engine::GameObject* picture(int page) const;
    bool pageDone(int page) const;
};

}  // namespace Brindle
