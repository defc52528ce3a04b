// A face that shows nothing: the same rules run with no window, no sound and
// no pauses. The odds program and the benchmarks play through it.
#pragma once

#include "core/quiet_cabinet.h"

namespace varlo {

class NullCabinet final : public QuietCabinet {
 public:
  bool ShowsAnything() const override { return false; }
  bool HearsAnything() const override { return false; }
};

}  // namespace varlo
