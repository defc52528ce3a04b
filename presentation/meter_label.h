// A transparent caption on the cabinet; a meter that grows with its text keeps
// its left edge where the cabinet's drawing puts it, its text to the left or centred.
#pragma once

#include <QLabel>

namespace varlo {

class MeterLabel final : public QLabel {
  Q_OBJECT

 public:
  enum class Fit { Fixed, GrowFromLeft, GrowFromLeftCentred };

  MeterLabel(QWidget* parent, const QRect& design, Fit fit);

  void SetCaption(const QString& text);

 private:
  void FitToText();

  Fit fit_;
  int anchorX_;
};

}  // namespace varlo
