// The controls on the cabinet's face, each built at the place, size, font and
// starting state the cabinet's drawings give it, and found again by its name.
#pragma once

#include <QWidget>
#include <array>
#include <map>

#include "core/cabinet.h"
#include "core/reels.h"

namespace varlo {

class ReelBox;
class LineSegment;

class FaceControls {
 public:
  // Builds every control on `face`, bottom layer first: win-line strokes, then
  // captions and markers, then reel windows, buttons and panels above them.
  explicit FaceControls(QWidget* face);

  // Null for a control the face does not have.
  QWidget* Find(Control control) const;
  ReelBox* Reel(int reel) const { return reels_[static_cast<size_t>(reel - 1)]; }
  LineSegment* Segment(int segment) const { return segments_[static_cast<size_t>(segment - 1)]; }
  // The face's one voice for a screen reader (see face_accessibility.h).
  QWidget* voice() const { return voice_; }

 private:
  void Add(Control control, QWidget* widget);
  void BuildSegments(QWidget* face);
  void BuildMeters(QWidget* face);
  void BuildMarkers(QWidget* face);
  void BuildButtons(QWidget* face);
  void BuildMessagePanel(QWidget* face);
  void BuildGamblePanel(QWidget* face);
  void BuildRecallNotice(QWidget* face);
  void SetReadingOrder();

  std::map<std::pair<Widget, int16_t>, QWidget*> widgets_;
  std::array<ReelBox*, kReels> reels_{};
  std::array<LineSegment*, 6> segments_{};
  QWidget* voice_ = nullptr;
};

}  // namespace varlo
