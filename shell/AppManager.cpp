/*
 * Hashes the older save as it stands on disk, building its path anew on each call.
 */
#include "shell/AppManager.h"

#include <filesystem>

#include "engine/base/Application.h"
#include "engine/io/Md5.h"

namespace Brindle {

std::optional<std::string> AppManager::GetProfileHash() {
    const auto path = std::filesystem::path(engine::Application::persistentDataPath) / "Data" / profileToCheck;
    return engine::Md5::HexOfFile(path.string());
}

}  // namespace Brindle
