/*
 * Sorts chat lines by kind, which decides how the panel shows them.
 */
#pragma once

namespace Brindle {

enum class ChatType { PUBLIC = 0, SCHOOL = 1, WHISPER = 2, SERVER = 3 };

}  // namespace Brindle
