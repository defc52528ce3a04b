// The double-up panel's controls, laid out hidden on the face; the gamble
// brings the panel up and drives them.
#include <QFrame>
#include <QLabel>

#include "presentation/face_controls.h"
#include "presentation/face_style.h"
#include "presentation/meter_label.h"
#include "presentation/picture_button.h"
#include "presentation/picture_label.h"
#include "presentation/pictures.h"
#include "presentation/twips.h"

namespace varlo {

namespace {

// One caption of the double-up panel. Its place is in twips from the panel's top-left, `colour` is
// 0xRRGGBB, and an empty `caption` starts the label with no words until the machine sets them.
struct CaptionPlace {
  Widget widget;
  int32_t left, top, width, height;
  const char* family;
  double points;
  QRgb colour;
  bool centred, hidden;
  const char* caption;
};

// Only lblsuit starts hidden; the other three show as soon as the panel itself is shown.
constexpr CaptionPlace kCaptions[] = {
    {Widget::risklab, 540, 120, 2895, 450, "Comic Sans MS", 18, 0x0000C0, true, false, ""},
    {Widget::lblblackred, 240, 720, 2800, 255, "Arial", 12, 0xFFFF00, false, false, ""},
    {Widget::lblsuit, 240, 500, 3255, 255, "Arial", 12, 0xFFFFFF, false, true, ""},
    {Widget::Lblpasthistory, 600, 4440, 2535, 300, "Comic Sans MS", 12, 0xFFFFFF, true, false, "Past History"},
};

// Keyed by the whole Control, widget and index, because the suit and history buttons share a
// widget and differ only by index 1 to 5. A null picture leaves the button blank.
struct ButtonPlace {
  Control control;
  int32_t left, top, width, height;
  const char* picture;
  bool hidden;
};

constexpr ButtonPlace kButtons[] = {
    // The suit buttons get their suits each time the gamble opens.
    {{Widget::suitbet, 1}, 240, 1080, 810, 810, nullptr, false},
    {{Widget::suitbet, 2}, 2680, 1080, 810, 810, nullptr, false},
    {{Widget::suitbet, 3}, 240, 2640, 810, 810, nullptr, false},
    {{Widget::suitbet, 4}, 2680, 2640, 810, 810, nullptr, false},
    {{Widget::betred}, 60, 3480, 1020, 450, "betred", false},
    {{Widget::cancelbet}, 1100, 3480, 1560, 450, "cancelbet", false},
    {{Widget::betblack}, 2680, 3480, 1020, 450, "betblack", false},
    {{Widget::historypic, 1}, 360, 3960, 495, 495, nullptr, true},
    {{Widget::historypic, 2}, 960, 3960, 495, 495, nullptr, true},
    {{Widget::historypic, 3}, 1560, 3960, 495, 495, nullptr, true},
    {{Widget::historypic, 4}, 2160, 3960, 495, 495, nullptr, true},
    {{Widget::historypic, 5}, 2760, 3960, 495, 495, nullptr, true},
};

// A picture on the panel; `framed` draws a one-pixel box round it, and a null picture would leave
// it empty.
struct ImagePlace {
  Widget widget;
  int32_t left, top, width, height;
  const char* picture;
  bool framed, hidden;
};

constexpr ImagePlace kImages[] = {
    {Widget::piccardholder, 1080, 1080, 1560, 2355, "imagelistcards05", true, false},
    {Widget::gamblewin, 700, 5000, 2250, 450, "win", false, true},
    {Widget::gamblelose, 720, 5040, 2250, 450, "lose", false, true},
};

}  // namespace

// The frame is added as pandouble and starts hidden, so every control below appears only when
// pandouble is made visible. The controls the tables mark hidden stay hidden even then, until they
// are shown one by one.
void FaceControls::BuildGamblePanel(QWidget* face) {
  // A one-pixel border round the ground picture; the controls are placed on
  // the ground, inside the border.
  auto* frame = new QFrame(face);
  frame->setFrameStyle(QFrame::Box | QFrame::Plain);
  frame->setLineWidth(1);
  frame->setGeometry(TwipsRect(1620, 0, 3840, 5655));
  frame->hide();
  Add({Widget::pandouble}, frame);
  auto* panel = new QLabel(frame);
  // Taken after the frame's line width is set, so the ground sits inside the one-pixel border: two
  // pixels narrower and two shorter than the frame.
  panel->setGeometry(frame->contentsRect());
  panel->setAutoFillBackground(true);
  SetColour(panel, QPalette::Window, kDarkBlue);
  // The picture is drawn unscaled from the top-left corner; any part of the ground it does not
  // cover shows the dark blue fill.
  panel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  panel->setPixmap(LoadPicture(QStringLiteral("gamble_panel")));

  for (const CaptionPlace& place : kCaptions) {
    // Parented to the ground, not the face, so these twips count from the panel's corner.
    auto* caption = new MeterLabel(panel, TwipsRect(place.left, place.top, place.width, place.height),
                                   MeterLabel::Fit::Fixed);
    caption->setAlignment((place.centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop);
    caption->setFont(FaceFont(place.family, place.points));
    // QColor from a QRgb is opaque, so 0xFFFF00 gives a solid yellow.
    SetColour(caption, QPalette::WindowText, QColor(place.colour));
    caption->SetWords(QString::fromLatin1(place.caption));
    // Hiding a child before its parent is shown marks it hidden on its own; showing pandouble
    // later does not show it.
    caption->setVisible(!place.hidden);
    Add({place.widget}, caption);
  }
  for (const ButtonPlace& place : kButtons) {
    auto* button = new PictureButton(panel);
    button->setGeometry(TwipsRect(place.left, place.top, place.width, place.height));
    if (place.picture) button->SetPixmap(LoadPicture(QString::fromLatin1(place.picture)));
    button->setVisible(!place.hidden);
    // The index is kept, so {suitbet, 3} and {historypic, 3} are each found again as their own
    // widget.
    Add(place.control, button);
  }
  for (const ImagePlace& place : kImages) {
    auto* image = new PictureLabel(panel);
    image->setGeometry(TwipsRect(place.left, place.top, place.width, place.height));
    if (place.framed) image->setFrameStyle(QFrame::Box | QFrame::Plain);
    if (place.picture) image->ShowPicture(LoadPicture(QString::fromLatin1(place.picture)));
    image->setVisible(!place.hidden);
    Add({place.widget}, image);
  }
}

}  // namespace varlo
