// Tells a screen reader how each spin and each feature ended, through the face's voice.
#pragma once

#include "core/game_record.h"
#include "presentation/accessible_names.h"
#include "presentation/widget_face.h"

namespace varlo {

class SpokenGames final : public GameListener {
 public:
  explicit SpokenGames(WidgetFace& face) : face_(face) {}

  void GameRecorded(const GameRecord&) override {}
  void SpinStood(const SpinOutcome& spin) override { face_.Say(SpinSays(spin)); }
  void FeatureTaken(int32_t total) override { face_.Say(FeatureSays(total)); }

 private:
  WidgetFace& face_;
};

}  // namespace varlo
