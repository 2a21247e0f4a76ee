#pragma once
// The build-number check: asks the cloud which build is the newest and keeps
// the verdict. The park runs it before it opens and refuses an older build.
#include <functional>
#include <optional>
#include <string>

#include "data/kit/Singleton.h"
#include "engine/core/ComponentRegistry.h"

namespace Brindle {

class VersionManager : public Singleton<VersionManager> {
public:
    // Starts the check on this object; the callback (may be none) hears the
    // verdict. A reply that is not a whole number (a failed request too)
    // changes nothing and calls nothing back.
    engine::Coroutine CheckVersion(std::function<void(bool)> callback = nullptr);
    engine::Routine CheckVersionCoroutine(std::function<void(bool)> callback);
    // The last verdict: the running build is the newest (true until a check says otherwise).
    bool IsNewVersion() const { return isNewVersion; }
    // A text that is one whole decimal number (blanks around it allowed).
    static std::optional<long long> WholeNumber(const std::string& text);

    bool isNewVersion = true;
    FIELDS(isNewVersion)
};

}  // namespace Brindle
