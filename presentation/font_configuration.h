// The desktop's font configuration, read beside the application's start.
#pragma once

#include <thread>

namespace varlo {

// Reads the font configuration (fontconfig's files and caches) on a thread of its own from the
// moment it is made: reading it is a good share of the start, and Qt asks for it only when the
// window asks for its first font. Wait before that, so that it is read once, here.
class FontConfigurationReading {
 public:
  FontConfigurationReading();
  ~FontConfigurationReading() { Wait(); }
  FontConfigurationReading(const FontConfigurationReading&) = delete;
  FontConfigurationReading& operator=(const FontConfigurationReading&) = delete;

  void Wait() {
    if (thread_.joinable()) thread_.join();
  }

 private:
  std::thread thread_;
};

}  // namespace varlo
