/*
 * Steps through the pages of a story and loads the next scene at the end. A tap removes the shown
 * line from its page; an emptied page goes to AddTweenColor, which advances the index and fades
 * the old picture, and RemoveTweenColor then opens the new page or leaves. `waiting` blocks taps
 * during a page change, while `clickable` goes off for good once the story is leaving. Skipping
 * takes its own route through the LoadScene routine.
 */
#include "shell/StoryDialog.h"

#include "data/SoundManager.h"
#include "data/TextManager.h"
#include "data/kit/Extensions.h"
#include "data/kit/Tweens.h"
#include "engine/base/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Widgets.h"

namespace Brindle {

StoryDialog* StoryDialog::instance = nullptr;

namespace {
constexpr float kShown = 0.0f;
constexpr float kParked = 10000.0f;
// Tint colours: both are white, so a fade between them changes only the picture's alpha.
const glm::vec4 kOpaque{1.0f, 1.0f, 1.0f, 1.0f};
const glm::vec4 kClear{1.0f, 1.0f, 1.0f, 0.0f};

void loadDirectly(const std::string& scene) {
    if (!engine::SceneManager::IsSceneInBuild(scene)) {
        engine::Log::Error("StoryDialog: the next scene '" + scene + "' is not in the build");
        return;
    }
    engine::SceneManager::LoadScene(scene);
}
}  // namespace

void StoryDialog::Awake() {
    instance = this;
    auto wire = [this](const engine::ObjectRef& ref, std::function<void()> f) {
        engine::GameObject* o = ref.Resolve(gameObject);
        if (auto* b = o ? o->GetComponent<engine::Button>() : nullptr) b->onClick.AddListener(std::move(f));
    };
    wire(dialogPanel, [this] { NextDialog(); });
    wire(skipPanel, [this] { LoadSceneButton(); });
    RegisterMethod("NextDialog", [this] { NextDialog(); });
    RegisterMethod("LoadSceneButton", [this] { LoadSceneButton(); });
}

void StoryDialog::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void StoryDialog::Start() {
    showLine();
    SoundControl::StartScene();
    SetBGM();
    // A first page without lines would leave nothing to tap through, so its page change starts at
    // once.
    if (!storyDialog.empty() && pageDone(0)) AddTweenColor();
}

engine::GameObject* StoryDialog::picture(int page) const {
    // Pictures and pages are separate lists, so a page may lie past the last picture; null then
    // means no fade.
    if (page < 0 || page >= static_cast<int>(storyImageList.size())) return nullptr;
    return storyImageList[page].Resolve(gameObject);
}

bool StoryDialog::pageDone(int page) const {
    // An index past the last page is not "done"; RemoveTweenColor tests for the end before asking
    // this.
    return page < static_cast<int>(storyDialog.size()) && storyDialog[page].dialog.empty();
}

std::string StoryDialog::CurrentKey() const {
    if (storyIndex >= static_cast<int>(storyDialog.size()) || storyDialog[storyIndex].dialog.empty()) return "";
    return storyDialog[storyIndex].dialog.front();
}

std::string StoryDialog::ShownText() const {
    engine::GameObject* o = dialogText.Resolve(gameObject);
    auto* t = o ? o->GetComponent<engine::Text>() : nullptr;
    return t ? t->text : "";
}

void StoryDialog::showLine() {
    const std::string key = CurrentKey();
    // Past the end, or on a page without lines, the old text stays in place.
    if (key.empty()) return;
    engine::GameObject* o = dialogText.Resolve(gameObject);
    if (auto* t = o ? o->GetComponent<engine::Text>() : nullptr) t->text = TextManager::GetText(key);
}

void StoryDialog::parkPanels(bool parked) {
    for (const engine::ObjectRef* ref : {&dialogPanel, &skipPanel})
        if (engine::GameObject* o = ref->Resolve(gameObject))
            if (auto* r = engine::RectTransform::Of(o)) UIExtensions::SetAnchoredPositionY(*r, parked ? kParked : kShown);
}

void StoryDialog::SetBGM() {
    if (storyIndex >= static_cast<int>(storyDialog.size())) return;
    const DialogList& page = storyDialog[storyIndex];
    // A page's clip wins over its mute flag; with neither, the previous page's music plays on.
    if (!page.bgm.name.empty()) SoundManager::SetSoundBGM(page.bgm);
    else if (page.isMute) SoundManager::StopBGM();
}

void StoryDialog::NextDialog() {
    if (!clickable || waiting) return;
    if (storyIndex >= static_cast<int>(storyDialog.size())) return;
    auto& lines = storyDialog[storyIndex].dialog;
    // The front line is the one on screen, so it goes first. With lines a and b, the first tap
    // drops a and shows b, the second drops b and changes the page.
    if (!lines.empty()) lines.erase(lines.begin());
    if (lines.empty()) {
        AddTweenColor();
        return;
    }
    showLine();
}

void StoryDialog::AddTweenColor() {
    // Set before anything else, so a tap during the fade cannot advance a second page.
    waiting = true;
    parkPanels(true);
    // Fetched before the index moves, because the fade belongs to the page being left.
    engine::GameObject* page = picture(storyIndex);
    ++storyIndex;
    if (storyIndex < static_cast<int>(storyDialog.size())) SetBGM();
    // The next page's first line is set while the panel is parked.
    showLine();
    if (page && page->GetComponent<engine::Image>())
        TweenImageColor::Begin(page, kPageFade, kOpaque, kClear, [this] { RemoveTweenColor(); });
    else
        RemoveTweenColor();
}

void StoryDialog::RemoveTweenColor() {
    if (storyIndex >= static_cast<int>(storyDialog.size())) {
        clickable = false;
        loadDirectly(nextScene);
        return;
    }
    // Runs of pages without lines pass through here again and again; the index grows each time, so
    // the chain ends at the last page.
    if (pageDone(storyIndex)) {
        AddTweenColor();
        return;
    }
    // Taps are accepted again only after the panels are back in place.
    parkPanels(false);
    waiting = false;
}

void StoryDialog::LoadSceneButton() {
    if (!clickable) return;
    StartCoroutine(LoadScene(), "LoadScene");
}

engine::Routine StoryDialog::LoadScene() {
    clickable = false;
    parkPanels(true);
    // The lower pictures are cleared at once; otherwise the current one would reveal the next page
    // as it fades.
    for (int page = storyIndex + 1; page < static_cast<int>(storyImageList.size()); ++page)
        if (engine::GameObject* o = picture(page))
            if (auto* img = o->GetComponent<engine::Image>()) img->color = kClear;
    if (engine::GameObject* o = picture(storyIndex); o && o->GetComponent<engine::Image>())
        TweenImageColor::Begin(o, kPageFade, kOpaque, kClear);
    // The wait of 1 second outlasts the 0.5 second fade, so the picture is gone before the scene
    // changes.
    co_await engine::WaitForSeconds(kSkipWait);
    loadDirectly(nextScene);
}

}  // namespace Brindle

REGISTER_COMPONENT_AS(Brindle::StoryDialog, "StoryDialog")
