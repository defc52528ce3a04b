// A reel window: a box that clips its strip picture, with a cover over each of
// its three cells for the win line and feature animations.
#pragma once

#include <QLabel>
#include <QWidget>
#include <array>
#include <cstdint>

namespace varlo {

class ReelBox final : public QWidget {
  Q_OBJECT

 public:
  // The box of reel `reel` (1..5) on `parent`, named back<reel>, its strip reel<reel>.
  ReelBox(QWidget* parent, int reel);

  // Sets the strip's Top in twips and paints the window before returning: a
  // spin handles no events, so nothing else would show the frame.
  void MoveStrip(int32_t top);

  QLabel* strip() const { return strip_; }
  // The cover over row 0 (top), 1 (middle) or 2 (bottom).
  QLabel* cover(int row) const { return covers_[static_cast<size_t>(row)]; }

 private:
  QLabel* strip_;
  std::array<QLabel*, 3> covers_{};
};

}  // namespace varlo
