// A real, nearly full disk for the records: a 64 KiB tmpfs mounted over a
// test's own folder and taken away with it, filled to the block by a file of
// its own. Mounting needs the right to (root, here and in CI); where the system
// refuses, the test says why and skips.
#pragma once

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace varlo::testing {

class SmallDisk {
 public:
  static constexpr long kBlock = 4096;

  explicit SmallDisk(std::string folder) : folder_(std::move(folder)) {
    if (::mount("tmpfs", folder_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k,mode=0755") == 0) {
      mounted_ = true;
    } else {
      refusal_ = "a 64 KiB tmpfs could not be mounted on " + folder_ + " (" + std::strerror(errno) +
                 "); the full-disk cases need one: run the tests as root where mounting is allowed";
    }
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;
  ~SmallDisk() {
    if (filler_ >= 0) ::close(filler_);
    if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
  }

  bool mounted() const { return mounted_; }
  const std::string& refusal() const { return refusal_; }

  long FreeBlocks() const {
    struct statvfs disk {};
    return ::statvfs(folder_.c_str(), &disk) == 0 ? static_cast<long>(disk.f_bavail) : -1;
  }

  // Fills the disk with a file of its own until only `blocks` blocks are free.
  bool LeaveFree(long blocks) {
    if (filler_ < 0) filler_ = ::open((folder_ + "/filler").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (filler_ < 0) return false;
    const std::vector<char> block(kBlock, 'f');
    off_t size = ::lseek(filler_, 0, SEEK_END);
    while (::write(filler_, block.data(), block.size()) > 0) size = ::lseek(filler_, 0, SEEK_END);
    size -= size % kBlock;
    if (size < blocks * kBlock || ::ftruncate(filler_, size - blocks * kBlock) != 0) return false;
    return FreeBlocks() == blocks;
  }

  // Gives the disk back: all but the records is free again.
  bool Empty() { return filler_ >= 0 && ::ftruncate(filler_, 0) == 0; }

 private:
  std::string folder_;
  bool mounted_ = false;
  std::string refusal_;
  int filler_ = -1;
};

}  // namespace varlo::testing
