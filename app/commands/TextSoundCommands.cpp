// Harness commands over the text language and the scene's sound.
#include "app/Commands.h"
#include "data/TextManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"

namespace app {

using engine::Json;
using engine::harness::Context;
using engine::harness::Result;

// Registers two read-only commands on the harness table. Each handler refuses extra words with its
// usage line, then reads the language or the audio sources at the moment of the call, so nothing
// is cached between calls.
void AddTextSoundCommands(engine::harness::CommandTable& t) {
    t.Add("lang", "lang: the current text language (\"EN\" or \"TH\")", [](Context& c) {
        if (!c.words.empty()) return Result::Fail("usage: lang");
        return Result::Value(Json(Brindle::TextManager::currentLang));
    });
    t.Add("sound", "sound: every audio source of the scene with its object, clip, loop and whether it plays",
          [](Context& c) {
              if (!c.words.empty()) return Result::Fail("usage: sound");
              // Starting from an explicit array makes a scene without audio sources answer []
              // instead of null, so a caller can loop over the answer either way.
              Json list = Json::array();
              for (auto* s : engine::FindObjectsOfType<engine::AudioSource>(true))
                  list.push_back(Json{{"object", s->objectPath()},
                                      {"clip", s->clip.name},
                                      {"loop", s->loop},
                                      {"playing", s->isPlaying()}});
              return Result::Value(list);
          });
}

}  // namespace app
