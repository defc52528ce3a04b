// A push button whose whole face is a picture; the lettering is in the picture.
#pragma once

#include <QAbstractButton>
#include <QPixmap>

namespace varlo {

class PictureButton final : public QAbstractButton {
  Q_OBJECT

 public:
  explicit PictureButton(QWidget* parent);

  void SetPixmap(const QPixmap& picture);
  QSize sizeHint() const override { return size(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QPixmap picture_;
  QPixmap greyed_;
};

}  // namespace varlo
