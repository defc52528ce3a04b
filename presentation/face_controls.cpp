/*
 * Builds the machine's face as child widgets of one parent and records each in widgets_, keyed by
 * control kind and index, so Find can look any of them up later. Every widget goes through Add,
 * which sets how a screen reader hears it, its object name and any fixed accessible name before
 * the widget is first shown. The constructor installs the accessibility hooks first, builds the
 * strokes, meters, markers, reels, buttons and panels, and sets the tab order last, once every
 * button it chains is in the map. Siblings made later are drawn over those made earlier, so the
 * order of the Build calls is also their stacking order.
 */
#include "presentation/face_controls.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>
#include <vector>

#include "presentation/accessible_names.h"
#include "presentation/face_accessibility.h"
#include "presentation/face_style.h"
#include "presentation/line_segment.h"
#include "presentation/meter_label.h"
#include "presentation/picture_button.h"
#include "presentation/picture_label.h"
#include "presentation/pictures.h"
#include "presentation/reel_box.h"
#include "presentation/twips.h"

namespace varlo {

namespace {

// One meter's place and look: its rectangle in the units TwipsRect takes, its font size in points,
// its colour, its starting caption and how it fits its text.
struct MeterPlace {
  Widget widget;
  int32_t left, top, width, height;
  double points;
  bool highlight;  // system highlight text, else light yellow
  const char* caption;
  MeterLabel::Fit fit;
};

// The coin meters start with a single blank caption and the dollar meters and free spins meter
// with none.
constexpr MeterPlace kMeters[] = {
    {Widget::PANELBANK, 800, 195, 120, 405, 14.25, false, " ", MeterLabel::Fit::GrowFromLeft},
    {Widget::Lblcredit, 2040, 0, 1095, 255, 9, true, "", MeterLabel::Fit::Fixed},
    {Widget::LABWIN, 3500, 200, 120, 330, 14.25, false, " ", MeterLabel::Fit::GrowFromLeftCentred},
    {Widget::Lblwin, 4080, 0, 855, 255, 9, true, "", MeterLabel::Fit::Fixed},
    {Widget::LABLAST, 5200, 200, 1080, 330, 14.25, false, " ", MeterLabel::Fit::Fixed},
    {Widget::lbllastbet, 6720, 0, 735, 255, 8.25, true, "", MeterLabel::Fit::Fixed},
    {Widget::spinsleft, 600, 5760, 5505, 600, 21.75, false, "", MeterLabel::Fit::Fixed},
};

// Where the six strokes of a win line lie before the first line is drawn.
constexpr Segment kDesignSegments[6] = {
    {720, 6360, 1080, 6480, {}},  {1080, 6480, 1440, 6480, {}}, {1560, 6480, 1800, 6480, {}},
    {2760, 6360, 3000, 6360, {}}, {3240, 6360, 3600, 6360, {}}, {4680, 6360, 5040, 6360, {}},
};

// Top of each line's marker, indexed by line less one; the left and right markers of a line share
// it.
constexpr int32_t kMarkerTops[kLines] = {2800, 1750, 3850, 700, 4900, 1225, 4375, 3325, 2275};
constexpr int32_t kMarkerSize = 525;
constexpr int32_t kRightMarkerLeft = 9100;

// Left edge of each of the five columns; a column's payline and play buttons line up under one
// value.
constexpr int32_t kButtonLefts[5] = {670, 1860, 3060, 4250, 5430};
constexpr int32_t kButtonWidth = 1155;
constexpr int32_t kButtonHeight = 525;

// The object name each widget gets comes from ControlName, so it can be found by name as well as
// through Find.
QString Name(Control control) { return QString::fromStdString(ControlName(control)); }

// How a screen reader hears a control beside its name; false for Qt's own way.
bool HearingOf(Widget widget, Hearing* hearing) {
  // When this returns false, hearing is left untouched and no property is set, so the widget keeps
  // Qt's default reading, or, for a MeterLabel, a meter reading with no value.
  switch (widget) {
    case Widget::flasher:
    case Widget::Lineflash: *hearing = Hearing::Unheard; return true;
    case Widget::l: *hearing = Hearing::Standing; return true;
    case Widget::PANELBANK:
    case Widget::LABWIN:
    case Widget::LABLAST: *hearing = Hearing::Meter; return true;
    // The dollars follow the coins; the free spins left are said by the face's voice.
    case Widget::Lblcredit:
    case Widget::Lblwin:
    case Widget::lbllastbet:
    case Widget::spinsleft:
    case Widget::recallnotice: *hearing = Hearing::Quiet; return true;
    case Widget::historypic: *hearing = Hearing::Picture; return true;
    default: return false;
  }
}

}  // namespace

FaceControls::FaceControls(QWidget* face) {
  // Must come before the first widget exists, since the accessibility factory is asked about a
  // widget only once.
  InstallFaceAccessibility();
  BuildSegments(face);
  BuildMeters(face);
  BuildMarkers(face);
  for (int reel = 1; reel <= kReels; ++reel) {
    // Each reel registers three ways: its box as back, its moving strip as reel, and each row's
    // cover under a cell number taken from kCellNumber.
    auto* box = new ReelBox(face, reel);
    reels_[static_cast<size_t>(reel - 1)] = box;
    Add({Widget::back, static_cast<int16_t>(reel)}, box);
    Add({Widget::reel, static_cast<int16_t>(reel)}, box->strip());
    for (int row = 0; row < kRows; ++row) Add(Flasher(kCellNumber[reel - 1][row]), box->cover(row));
  }
  BuildButtons(face);
  BuildMessagePanel(face);
  BuildGamblePanel(face);
  BuildRecallNotice(face);
  // A 1 by 1 widget in the corner that ignores the mouse: it never catches a click, and exists
  // only so Say has a notification to speak through.
  voice_ = new QWidget(face);
  voice_->setObjectName(QStringLiteral("voice"));
  voice_->setGeometry(0, 0, 1, 1);
  voice_->setAttribute(Qt::WA_TransparentForMouseEvents);
  SetHearing(voice_, Hearing::Voice);
  // Last, because it looks up every button chained in the tab order.
  SetReadingOrder();
}

// Gives nullptr for a control that was never added.
QWidget* FaceControls::Find(Control control) const {
  const auto found = widgets_.find({control.widget, control.index});
  return found == widgets_.end() ? nullptr : found->second;
}

void FaceControls::Add(Control control, QWidget* widget) {
  // Before anything names it: a screen reader's view of a widget is made once, at the first news of it.
  if (Hearing hearing; HearingOf(control.widget, &hearing)) SetHearing(widget, hearing);
  // A control added twice replaces its earlier widget in widgets_, since the map entry is simply
  // overwritten.
  widget->setObjectName(Name(control));
  // Only controls with a fixed phrase get a name here; the others keep whatever they show or are
  // given later.
  if (const QString name = AccessibleName(control); !name.isEmpty()) widget->setAccessibleName(name);
  widgets_[{control.widget, control.index}] = widget;
}

void FaceControls::BuildSegments(QWidget* face) {
  for (int i = 1; i <= 6; ++i) {
    auto* segment = new LineSegment(face);
    // Each stroke starts at its design place and stays hidden until a win line is drawn.
    segment->Place(kDesignSegments[i - 1]);
    segment->hide();
    segments_[static_cast<size_t>(i - 1)] = segment;
    Add(Lineflash(i), segment);
  }
}

void FaceControls::BuildMeters(QWidget* face) {
  // Read once from the application palette as the face is built; meters marked highlight take this
  // colour, the rest light yellow.
  const QColor highlightText = QApplication::palette().color(QPalette::HighlightedText);
  for (const MeterPlace& place : kMeters) {
    auto* meter = new MeterLabel(face, TwipsRect(place.left, place.top, place.width, place.height), place.fit);
    Add({place.widget}, meter);
    meter->setFont(FaceFont("Comic Sans MS", place.points));
    SetColour(meter, QPalette::WindowText, place.highlight ? highlightText : kLightYellow);
    meter->SetWords(QString::fromLatin1(place.caption));
    // The title a reader says before the value, such as "Credit" for PANELBANK; empty for the
    // meters MeterTitle does not list.
    meter->SetTitle(MeterTitle(place.widget));
  }
}

void FaceControls::BuildMarkers(QWidget* face) {
  for (int line = 1; line <= kLines; ++line) {
    for (const auto& [index, left] : {std::pair{line, 0}, std::pair{line + kLines, kRightMarkerLeft}}) {
      auto* marker = new PictureLabel(face);
      marker->setGeometry(TwipsRect(left, kMarkerTops[line - 1], kMarkerSize, kMarkerSize));
      const Picture lit{PictureList::imglinmarks, static_cast<int16_t>(line)};
      marker->ShowPicture(LoadPicture(lit));
      marker->setAccessibleName(PictureSays(Marker(index), lit));
      marker->setAttribute(Qt::WA_TransparentForMouseEvents);
      Add(Marker(index), marker);
    }
  }
}

void FaceControls::BuildButtons(QWidget* face) {
  // Makes one picture button, registers it and returns it so a caller can adjust it further, as
  // take win is hidden.
  auto button = [&](Control control, const QRect& place, const QString& picture) {
    auto* b = new PictureButton(face);
    b->setGeometry(place);
    b->SetPixmap(LoadPicture(picture));
    Add(control, b);
    return b;
  };
  for (int k = 1; k <= 5; ++k) {
    const int32_t left = kButtonLefts[k - 1];
    // Picture names follow the column: payline 3 shows "payline3", play 3 "play3"; paylines sit in
    // the upper row at 5450, plays in the lower at 5970.
    button(Payline(k), TwipsRect(left, 5450, kButtonWidth, kButtonHeight), QStringLiteral("payline%1").arg(k));
    button(Play(k), TwipsRect(left, 5970, kButtonWidth, kButtonHeight), QStringLiteral("play%1").arg(k));
  }
  button({Widget::COINSIN}, TwipsRect(6620, 5450, 1200, 1035), QStringLiteral("coinsin"));
  button({Widget::doublebutton}, TwipsRect(7850, 5450, 1200, 1050), QStringLiteral("doublebutton"));
  button({Widget::takewin}, TwipsRect(6120, 5760, 2205, 525), QStringLiteral("takewin"))->hide();
}

void FaceControls::SetReadingOrder() {
  // Tab walks the buttons as a player reads them, row by row: the lines, the
  // bets, COINS, DOUBLE UP; take win stands in their place at the feature's end.
  // The gamble's buttons follow, suits above the colours, and are walked alone
  // while the gamble holds the others disabled. The history slots only show cards.
  std::vector<Control> order;
  for (int k = 1; k <= 5; ++k) order.push_back(Payline(k));
  for (int k = 1; k <= 5; ++k) order.push_back(Play(k));
  for (Widget widget : {Widget::COINSIN, Widget::doublebutton, Widget::takewin}) order.push_back({widget});
  for (int16_t k = 1; k <= 4; ++k) order.push_back({Widget::suitbet, k});
  for (Widget widget : {Widget::betred, Widget::cancelbet, Widget::betblack}) order.push_back({widget});
  // Chaining each neighbouring pair builds one tab chain in the vector's order.
  for (size_t i = 1; i < order.size(); ++i) QWidget::setTabOrder(Find(order[i - 1]), Find(order[i]));
  // The five history slots never take focus, so Tab skips them.
  for (int16_t k = 1; k <= 5; ++k) Find({Widget::historypic, k})->setFocusPolicy(Qt::NoFocus);
}

void FaceControls::BuildRecallNotice(QWidget* face) {
  // Above everything, the gamble panel too, across the top of the reel windows: the symbols
  // of the game shown again stay in sight beneath the band's dark glass.
  auto* notice = new MeterLabel(face, TwipsRect(800, 600, 8090, 660), MeterLabel::Fit::Fixed);
  // Registered as recallnotice, which Add makes Quiet: a reader reads it where it stands but hears
  // no news of its changes.
  Add({Widget::recallnotice}, notice);
  notice->setAlignment(Qt::AlignCenter);
  notice->setFont(FaceFont("Comic Sans MS", 15.75));
  notice->setStyleSheet(QStringLiteral("background-color: rgba(0, 0, 0, 200); color: #ffe000;"
                                       " border: 3px solid #ff2020; border-radius: 6px;"));
  // Stays hidden until a recall shows it; its text and visibility are set elsewhere.
  notice->hide();
}

void FaceControls::BuildMessagePanel(QWidget* face) {
  auto* panel = new QFrame(face);
  panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  panel->setLineWidth(2);
  panel->setAutoFillBackground(true);
  panel->setGeometry(TwipsRect(2280, 2880, 4935, 600));
  // The panel's one fixed message, centred in a raised frame with 2-pixel margins.
  auto* caption = new QLabel(QStringLiteral("Not Enough Credit For This Bet !"), panel);
  caption->setAlignment(Qt::AlignCenter);
  QFont font(QStringLiteral("MS Sans Serif"));
  font.setPointSizeF(8.25);
  caption->setFont(font);
  SetColour(caption, QPalette::WindowText, Qt::black);
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->addWidget(caption);
  // Hidden until a bet is refused.
  panel->hide();
  Add({Widget::SSPanel1}, panel);
  // AccessibleName gives nothing for SSPanel1, so the panel is named here by its caption's text.
  panel->setAccessibleName(caption->text());
}

}  // namespace varlo
