/*
 * Makes and checks the player's folders with stat, lstat and mkdir.
 */
#include "players/private_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace varlo {

namespace {

bool IsFolder(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

bool MakePrivateFolder(const std::string& path) {
  if (path.empty()) return false;
  // Each pass makes one more leading part, so "/a/b" gives "/a" and then "/a/b"; searching from
  // index 1 skips a leading slash, and npos takes the whole path last.
  for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    const std::string part = path.substr(0, slash);
    // EEXIST passes, since the folder may appear between the check and mkdir.
    if (!IsFolder(part) && ::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) break;
  }
  return IsFolder(path);
}

bool IsPrivateFolder(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid() &&
         (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

}  // namespace varlo
