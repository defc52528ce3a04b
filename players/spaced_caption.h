// A label whose caption is two phrases held apart by a run of blanks, as a form laid out for a
// narrower blank spaced them. Where the fonts here would push the second phrase past the
// label's edge, it is drawn flush with that edge instead, whole; the caption stays as it is.
#pragma once

#include <QLabel>

namespace varlo {

class SpacedCaption final : public QLabel {
 public:
  SpacedCaption(const QString& caption, QWidget* parent);

  // Where the second phrase starts, in the label's own pixels.
  int SecondPhraseLeft() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString first_, second_;
};

}  // namespace varlo
