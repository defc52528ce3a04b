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

  void SetWords(const QString& text);
  // The words a screen reader reads the value with: "Credit" reads "Credit: 725". Without a
  // title the caption is read as it stands.
  void SetTitle(const QString& title) { title_ = title; }
  // What a screen reader reads: the title and the caption without the blanks that pad it.
  QString Spoken() const;

 private:
  void FitToText();

  QString title_;
  Fit fit_;
  int anchorX_;
};

}  // namespace varlo
