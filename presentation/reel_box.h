// A reel window: a box that clips its strip picture, with a cover over each of
// its three cells for the win line and feature animations.
#pragma once

#include <QLabel>
#include <QWidget>
#include <array>
#include <cstdint>

namespace varlo {

// A strip picture moved inside its reel window. It paints only the part the
// window shows, opaquely, as it is painted again at every frame of a spin.
class ReelStrip final : public QWidget {
  Q_OBJECT

 public:
  // Reel `reel`'s strip, drawn cell by cell from the symbols' pictures.
  ReelStrip(QWidget* parent, int reel);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int reel_;
};

class ReelBox final : public QWidget {
  Q_OBJECT

 public:
  // The box of reel `reel` (1..5) on `parent`, named back<reel>, its strip reel<reel>.
  ReelBox(QWidget* parent, int reel);

  // Sets the strip's Top in twips and paints the window before returning: a
  // spin handles no events, so nothing else would show the frame.
  void MoveStrip(int32_t top);

  QWidget* strip() const { return strip_; }
  // What the window shows, top to bottom, as a screen reader reads it: "Reel 1: Eight, Heart, Jack".
  QString Shows() const;
  // The cover over row 0 (top), 1 (middle) or 2 (bottom).
  QLabel* cover(int row) const { return covers_[static_cast<size_t>(row)]; }

 private:
  int reel_;
  ReelStrip* strip_;
  std::array<QLabel*, 3> covers_{};
};

}  // namespace varlo
