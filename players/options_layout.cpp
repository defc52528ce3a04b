// The options window's controls, where its drawings put them, in twips inside
// their frames.
#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <vector>

#include "core/twips.h"
#include "players/options_window.h"
#include "players/spaced_caption.h"

namespace varlo {

namespace {

const QColor kRed{0xFF, 0x00, 0x00};
const QColor kBlue{0x00, 0x00, 0xFF};
const QColor kDarkBlue{0x00, 0x00, 0xC0};
const QColor kBrownOrange{0xC0, 0x40, 0x00};

constexpr int32_t kRowTops[kSlots] = {1200, 1560, 1920, 2280, 2640, 3000};
constexpr int32_t kSpeedLefts[5] = {120, 720, 1320, 1920, 2520};

// An option button taken by a click anywhere on it, not only on its mark and
// caption: the slot buttons' names are short and the speed buttons have none.
class OptionButton final : public QRadioButton {
 public:
  using QRadioButton::QRadioButton;

 protected:
  bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

QRect TwipsRect(int32_t left, int32_t top, int32_t width, int32_t height) {
  return {Px(left), Px(top), Px(width), Px(height)};
}

template <typename W>
W* Place(W* widget, const char* name, int32_t left, int32_t top, int32_t width, int32_t height) {
  widget->setObjectName(QString::fromLatin1(name));
  widget->setGeometry(TwipsRect(left, top, width, height));
  return widget;
}

QString Indexed(const char* name, int index) { return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index); }

QFont Comic(double points, bool bold = false) {
  QFont font(QStringLiteral("Comic Sans MS"));
  font.setPointSizeF(points);
  font.setBold(bold);
  return font;
}

void Colour(QWidget* widget, QPalette::ColorRole role, const QColor& colour) {
  QPalette colours = widget->palette();
  colours.setColor(role, colour);
  widget->setPalette(colours);
}

QLabel* BorderedLabel(QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  return label;
}

// A frame with its title in blue; the title's font is the frame's own, not its controls'.
QGroupBox* Frame(QWidget* parent, const char* name, const char* title, QRect place) {
  auto* frame = new QGroupBox(QString::fromLatin1(title), parent);
  frame->setObjectName(QString::fromLatin1(name));
  frame->setGeometry(place);
  frame->setStyleSheet(QStringLiteral("QGroupBox#%1 { color: #0000FF; font: bold 9.75pt \"Comic Sans MS\"; }")
                           .arg(QLatin1String(name)));
  return frame;
}

// Each set of options in a group of its own: options that only share a parent
// are one set to the toolkit with every option below that parent, so the frames'
// options would lose their place in the Tab walk once a slot had the focus.
// Tab enters the set at the chosen option, as the chosen one is what the set
// says; the toolkit alone would enter at whichever option last had the focus.
void EnterAtTheChosen(QButtonGroup* group) {
  QObject::connect(group, &QButtonGroup::buttonToggled, group, [group](QAbstractButton*, bool) {
    const QAbstractButton* chosen = group->checkedButton();
    for (QAbstractButton* option : group->buttons())
      option->setFocusPolicy(!chosen || option == chosen ? Qt::StrongFocus : Qt::ClickFocus);
  });
}

void OwnGroup(QObject* owner, const std::vector<QRadioButton*>& options) {
  auto* group = new QButtonGroup(owner);
  for (QRadioButton* option : options) group->addButton(option);
  EnterAtTheChosen(group);
}

void WalkInOrder(const std::vector<QWidget*>& order) {
  for (size_t i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

}  // namespace

void OptionsWindow::BuildControls() {
  auto* framemain = Place(new QGroupBox(this), "Framemain", 0, 120, 9255, 4335);
  const QString blanks(40, QLatin1Char(' '));
  Place(new SpacedCaption(QStringLiteral("Input Player Name") + blanks + QStringLiteral("Then Enter"), framemain),
        "lblplayername", 240, 360, 3975, 255);
  player1_ = Place(new QLineEdit(framemain), "player1", 1750, 240, 1455, 375);
  // Its caption is spaced out round the box rather than beside it, so it names the box itself.
  player1_->setAccessibleName(QStringLiteral("Player name, then Enter"));
  lblcurrentplayer_ = Place(BorderedLabel(framemain), "lblcurrentplayer", 100, 720, 3375, 300);
  Colour(lblcurrentplayer_, QPalette::WindowText, kRed);

  static constexpr const char* kStatisticNames[kStatistics] = {"lblgames",   "lblwager",    "lbltotalwon",
                                                               "lblwinlose", "lblreturned", "lblinvested"};
  for (int row = 0; row < kSlots; ++row) {
    auto* slot = Place(new OptionButton(framemain), "", 100, kRowTops[row], 1500, 300);
    slot->setObjectName(Indexed("machine", row + 1));
    machine_slots_[static_cast<size_t>(row)] = slot;
    QLabel* label = Place(BorderedLabel(framemain), kStatisticNames[row], 2000, kRowTops[row], row == 0 ? 2505 : 2500, 300);
    label->setAutoFillBackground(true);
    Colour(label, QPalette::Window, Qt::white);
    Colour(label, QPalette::WindowText, kDarkBlue);
    label->setFont(Comic(8.25));
    statistics_[static_cast<size_t>(row)] = label;
  }
  btndeletedetails_ = Place(new QPushButton(framemain), "Btndeletedetails", 120, 3600, 4335, 375);
  btnokplayer_ =
      Place(new QPushButton(QStringLiteral("O.K. Close and save changes"), framemain), "btnokplayer", 5400, 3720, 2895, 375);
  BuildFrames(framemain);
  OwnGroup(this, {machine_slots_.begin(), machine_slots_.end()});
  OwnGroup(this, {wincounter_.begin(), wincounter_.end()});
  OwnGroup(this, {ssoption1_, ssoption2_});
  EnterAtTheChosen(speeds_);
  // Tab walks the window as it reads: the name, the slots and the delete button down the left,
  // then the frames, and the closing button last. It enters each set of options at the chosen one.
  std::vector<QWidget*> order{player1_};
  order.insert(order.end(), machine_slots_.begin(), machine_slots_.end());
  order.push_back(btndeletedetails_);
  order.insert(order.end(), wincounter_.begin(), wincounter_.end());
  order.insert(order.end(), {ssoption1_, ssoption2_});
  order.insert(order.end(), setspeed_.begin(), setspeed_.end());
  order.push_back(btnokplayer_);
  WalkInOrder(order);
}

void OptionsWindow::BuildFrames(QWidget* framemain) {
  QGroupBox* counter = Frame(framemain, "Framecounter", "Win Counter", TwipsRect(4680, 240, 2055, 1695));
  wincounter_[0] = Place(new OptionButton(counter), "wincounter(1)", 120, 480, 1500, 300);
  wincounter_[1] = Place(new OptionButton(counter), "wincounter(2)", 120, 1080, 1500, 300);

  QGroupBox* screen = Frame(framemain, "Frame1", "Screen Size", TwipsRect(6840, 240, 2175, 1695));
  ssoption1_ = Place(new OptionButton(QStringLiteral("800 X 600 Small"), screen), "SSOption1", 120, 260, 1650, 300);
  ssoption2_ = Place(new OptionButton(QStringLiteral("640 X 480  Large"), screen), "SSOption2", 120, 480, 1650, 300);
  auto* note = Place(new QLabel(QStringLiteral("Note:- Some machines  may not support this function."), screen),
                     "Label5", 120, 720, 1920, 780);
  note->setWordWrap(true);
  note->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  note->setFont(Comic(9));
  Colour(note, QPalette::WindowText, kBrownOrange);

  QGroupBox* speed = Frame(framemain, "Framespeed", "Reel Speed", TwipsRect(4680, 1920, 4335, 1575));
  speeds_ = new QButtonGroup(this);
  for (int option = 0; option < 5; ++option) {
    auto* button = Place(new OptionButton(speed), "", kSpeedLefts[option], 360, 375, 300);
    button->setObjectName(Indexed("setspeed", option));
    // The buttons have no caption; the window's own "Current Speed =" counts them from 1.
    button->setAccessibleName(QStringLiteral("Speed %1%2").arg(option + 1).arg(option == 0   ? QStringLiteral(", fastest")
                                                                               : option == 4 ? QStringLiteral(", slowest")
                                                                                             : QString()));
    speeds_->addButton(button, option);
    setspeed_[static_cast<size_t>(option)] = button;
  }
  const QString blanks(30, QLatin1Char(' '));
  auto* fastslow =
      Place(new SpacedCaption(QStringLiteral("<<<Faster") + blanks + QStringLiteral("Slower>>>"), speed), "fastslow", 120, 720, 2895, 255);
  fastslow->setFont(Comic(8.25));
  speedlab_ = Place(new QLabel(speed), "speedlab", 120, 960, 2535, 375);
  speedlab_->setFont(Comic(8.25));
  Colour(speedlab_, QPalette::WindowText, kBlue);
}

}  // namespace varlo
