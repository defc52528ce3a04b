// Frames of the two cell animations: the Heart struck by an arrow and the glittering Wild.
#pragma once

#include <QImage>

namespace varlo::art {

inline constexpr int kHeartFrames = 14;
inline constexpr int kWildFrames = 6;

// Heart frame 1..14: the arrow flies in (1..3), strikes (4) and the heart beats (5..14).
QImage HeartFrame(int frame);
// Wild frame 1..6: the gem in a new colour each frame, sparkles moving.
QImage WildFrame(int frame);

}  // namespace varlo::art
