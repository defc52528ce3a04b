// A picture filling its box, as a QLabel with scaled contents shows it.
#pragma once

#include <QLabel>

namespace varlo {

// A picture drawn for the box (the box's own size at the screen's pixel ratio) is drawn as it is,
// with nothing kept beside it; any other is scaled smoothly to fill the box, as QLabel does. The
// cells' animations change the picture ten times a second, and QLabel would copy each one twice
// to scale it to the size it already has.
class PictureLabel final : public QLabel {
  Q_OBJECT

 public:
  explicit PictureLabel(QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace varlo
