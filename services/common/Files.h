#pragma once
// The stand-ins' data files: read whole, and written so that a change is on
// the disk before anyone is told it is stored.
#include <string>

namespace standin {

// The file's bytes; false when it cannot be read.
bool ReadFile(const std::string& file, std::string& out);

// Written beside, synced, renamed over and the folder synced: a crash leaves
// the old text or the new one, never half of it. False when the new text did
// not reach the disk (the old file then stands).
bool WriteDurably(const std::string& file, const std::string& text);

// Syncs the folder a file is in, so that a rename into it is on the disk.
void SyncFolderOf(const std::string& file);

}  // namespace standin
