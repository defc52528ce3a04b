// Fonts and colours the cabinet's controls share.
#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QWidget>

namespace varlo {

inline const QColor kLightYellow{0xFF, 0xFF, 0x80};
inline const QColor kDarkBlue{0x00, 0x00, 0xC0};

// The cabinet's lettering is bold throughout.
inline QFont FaceFont(const char* family, double points) {
  QFont font(QString::fromLatin1(family));
  font.setPointSizeF(points);
  font.setBold(true);
  return font;
}

inline void SetColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour) {
  QPalette colours = widget->palette();
  colours.setColor(role, colour);
  widget->setPalette(colours);
}

}  // namespace varlo
