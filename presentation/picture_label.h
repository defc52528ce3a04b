// Labels that show a picture as QLabel does, at less cost for pictures shown over and over.
#pragma once

#include <QLabel>
#include <QPixmap>
#include <QRegion>

class QPainter;

namespace varlo {

// Draws `picture`, placed at `placed` (its size at its own pixel ratio), on the parts of
// `repainted` it covers, part by part. Each part is drawn with a clip of its own rectangle: under
// the clip of a repaint of several parts the painter draws pixel row by pixel row and shares the
// rows of any part taller than about a hundred among the threads of its pool, which then costs
// more than the drawing. The pixels drawn are the same.
void DrawPictureParts(QPainter& painter, const QRegion& repainted, const QRect& placed, const QPixmap& picture);

// A picture drawn for the box (the box's own size at the screen's pixel ratio) is drawn as it is,
// with nothing kept beside it; any other is scaled smoothly to fill the box, as QLabel does. The
// cells' animations change the picture ten times a second, and QLabel would copy each one twice
// to scale it to the size it already has; drawn as it is, it is drawn part by part (DrawPictureParts).
//
// A label whose picture has no transparency covers its box whole, and says so: what lies under
// it (a reel's strip under a cell's cover) is not painted at each of its frames.
class PictureLabel final : public QLabel {
  Q_OBJECT

 public:
  explicit PictureLabel(QWidget* parent);

  // Shows `picture`; use it rather than setPixmap, which leaves the cover's opacity as it was.
  void ShowPicture(const QPixmap& picture);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // Whether what the label draws covers every pixel of it.
  bool CoversItsBox() const;
  // Marks the label opaque or not as CoversItsBox says; true when that changed.
  bool UpdateOpacity();
};

// A picture at its own size behind the controls laid on it (the cabinet), drawn as QLabel draws
// it. A repaint of a few controls (a win line's strokes and cells five times a second) draws
// only the parts of the picture under them, one by one (DrawPictureParts).
class BackdropLabel final : public QLabel {
  Q_OBJECT

 public:
  explicit BackdropLabel(QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace varlo
