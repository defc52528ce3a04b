// Folders of the player's alone: the records' folder the game makes, and the folders it
// trusts with what only the player may create there.
#pragma once

#include <string>

namespace varlo {

// Makes the folder and any missing above it, each readable by the player alone (0700, less
// the umask); a folder already there keeps its mode. True when the path is a folder at the end.
bool MakePrivateFolder(const std::string& path);

// True when the path is a folder, not a link, owned by the player running the game, and no
// one else may create, rename or remove anything in it (neither group nor others may write).
bool IsPrivateFolder(const std::string& path);

}  // namespace varlo
