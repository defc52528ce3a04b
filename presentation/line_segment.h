// One straight stroke of a win line, six pixels wide, placed in window twips.
#pragma once

#include <QColor>
#include <QPoint>
#include <QWidget>

#include "core/cabinet.h"

namespace varlo {

class LineSegment final : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kWidth = 6;

  explicit LineSegment(QWidget* parent);

  void Place(const Segment& segment);
  QColor colour() const { return colour_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QPoint from_;
  QPoint to_;
  QColor colour_ = Qt::black;
};

}  // namespace varlo
