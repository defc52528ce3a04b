#include "presentation/widget_face.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QThread>
#include <QTimer>

#include <sys/prctl.h>

#include "presentation/accessible_names.h"
#include "presentation/face_accessibility.h"
#include "presentation/face_controls.h"
#include "presentation/line_segment.h"
#include "presentation/main_window.h"
#include "presentation/meter_label.h"
#include "presentation/picture_button.h"
#include "presentation/picture_label.h"
#include "presentation/pictures.h"
#include "presentation/reel_box.h"
#include "presentation/twips.h"

namespace varlo {

namespace {
QString Text(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }
}  // namespace

WidgetFace::WidgetFace(MainWindow& window, SoundPlayer& sounds) : window_(window), sounds_(sounds) {
  BuildTimers();
  // The pauses are a spin's only clock. The kernel lets each sleep of this thread run
  // 50 microseconds long by default, which adds up over the hundreds of pauses of a spin.
  prctl(PR_SET_TIMERSLACK, 1UL);
}

WidgetFace::~WidgetFace() {
  for (QTimer* timer : timers_) timer->stop();
}

void WidgetFace::BuildTimers() {
  for (int i = 0; i < kTimerCount; ++i) {
    const auto timer = static_cast<Timer>(i);
    auto* clock = new QTimer(this);
    clock->setObjectName(Text(TimerName(timer)));
    clock->setInterval(TimerInterval(timer));
    connect(clock, &QTimer::timeout, this, [this, clock, timer] {
      emit Ticked(timer);
      // The next tick comes a whole interval after this one ended, however long
      // it took: the win line's tick pauses 150 ms and keeps a 200 ms rhythm.
      if (clock->isActive()) clock->start();
    });
    timers_[static_cast<size_t>(i)] = clock;
  }
}

void WidgetFace::SetCaption(Control control, std::string_view text) {
  const QString caption = Text(text);
  if (control.widget == Widget::varlo) return window_.setWindowTitle(caption);
  if (QAction* entry = window_.MenuEntry(control.widget)) return entry->setText(caption);
  QWidget* widget = window_.Find(control);
  if (!widget) return;
  if (!ShowCaption(widget, caption)) return;
  // Shown words that change are news; hidden ones wait until they show.
  if (control.widget == Widget::spinsleft || control.widget == Widget::recallnotice)
    return widget->isHidden() ? void() : SayCaption(widget);
  if (qobject_cast<MeterLabel*>(widget)) MeterMoved(widget);
}

bool WidgetFace::ShowCaption(QWidget* widget, const QString& caption) {
  auto* label = qobject_cast<QLabel*>(widget);
  if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
    const bool changed = button->text() != caption;
    button->setText(caption);
    return changed;
  }
  // The message panel shows its caption on the label it holds, and is named by it.
  if (!label && (label = widget->findChild<QLabel*>())) widget->setAccessibleName(caption);
  if (!label) return false;
  const bool changed = label->text() != caption;
  if (auto* meter = qobject_cast<MeterLabel*>(label))
    meter->SetWords(caption);
  else
    label->setText(caption);
  return changed;
}

void WidgetFace::SetVisible(Control control, bool visible) {
  if (control.widget == Widget::varlo) return window_.setVisible(visible);
  if (QAction* entry = window_.MenuEntry(control.widget)) return entry->setVisible(visible);
  QWidget* widget = window_.Find(control);
  if (!widget) return;
  const bool appears = visible && widget->isHidden();
  const bool goes = !visible && !widget->isHidden();
  widget->setVisible(visible);
  // The notice of a game shown again goes with the recall: a reader is told the machine is
  // back, and the recall's words are the voice's no longer.
  if (control.widget == Widget::recallnotice && goes) return Say(QString::fromLatin1(kRecallOver));
  if (!visible) return;
  switch (control.widget) {
    // The same refusal twice is two refusals.
    case Widget::SSPanel1: return Say(widget->accessibleName());
    case Widget::spinsleft:
    case Widget::recallnotice: return appears ? SayCaption(widget) : void();
    // The card is news only with the guess's outcome.
    case Widget::gamblewin:
    case Widget::gamblelose:
      if (const QWidget* card = window_.Find({Widget::piccardholder}))
        return Say(card->accessibleName() + QStringLiteral(". ") + widget->accessibleName());
      return;
    default: return;
  }
}

void WidgetFace::Say(const QString& words) {
  // While a past game is shown again the voice says the recall alone: what the recalled game
  // shows, and the cabinet painted back at its end, is no news of the player's own game.
  if (const QWidget* notice = window_.Find({Widget::recallnotice}); notice && !notice->isHidden()) return;
  Speak(words);
}

void WidgetFace::Speak(const QString& words) {
  if (!still_) varlo::Say(window_.controls().voice(), words);
}

void WidgetFace::SayCaption(QWidget* widget) {
  if (auto* meter = qobject_cast<MeterLabel*>(widget); meter && !meter->text().simplified().isEmpty()) {
    // The recall's notice is the one thing said under it.
    if (widget == window_.Find({Widget::recallnotice}))
      Speak(meter->Spoken());
    else
      Say(meter->Spoken());
  }
}

void WidgetFace::MeterMoved(QWidget* meter) {
  movedMeters_.insert(meter);
  if (meterNewsQueued_) return;
  meterNewsQueued_ = true;
  QTimer::singleShot(0, this, &WidgetFace::TellMeters);
}

void WidgetFace::TellMeters() {
  meterNewsQueued_ = false;
  // A win being counted up is news once, when the count is done.
  const QWidget* counting = TimerOf(Timer::Timerwincounter)->isActive() ? window_.Find({Widget::LABWIN}) : nullptr;
  for (auto meter = movedMeters_.begin(); meter != movedMeters_.end();) {
    if (*meter == counting) {
      ++meter;
      continue;
    }
    // A word between two equal wins makes the second one news too.
    QString& told = told_[*meter];
    if (const QString value = MeterValue(*meter); value != told) {
      told = value;
      if (!value.isEmpty()) MeterChanged(*meter);
    }
    meter = movedMeters_.erase(meter);
  }
}

bool WidgetFace::IsShown(Control control) const {
  if (control.widget == Widget::varlo) return window_.isVisible();
  if (QAction* entry = window_.MenuEntry(control.widget)) return entry->isVisible();
  const QWidget* widget = window_.Find(control);
  return widget && !widget->isHidden();
}

void WidgetFace::SetEnabled(Control control, bool enabled) {
  if (control.widget == Widget::varlo) return window_.setEnabled(enabled);
  if (QAction* entry = window_.MenuEntry(control.widget)) return entry->setEnabled(enabled);
  if (QWidget* widget = window_.Find(control)) widget->setEnabled(enabled);
}

void WidgetFace::SetPicture(Control control, Picture picture) {
  QWidget* widget = window_.Find(control);
  if (!widget) return;
  // Which picture of which list a control shows, kept where an inspector of the face can read it.
  widget->setProperty(MainWindow::kPictureProperty, QString::fromStdString(PictureName(picture)));
  if (const QString says = PictureSays(control, picture); !says.isEmpty()) widget->setAccessibleName(says);
  if (auto* button = qobject_cast<PictureButton*>(widget)) return button->SetPixmap(Shown(picture));
  if (auto* cover = qobject_cast<PictureLabel*>(widget)) return cover->ShowPicture(Shown(picture));
  if (auto* image = qobject_cast<QLabel*>(widget)) image->setPixmap(Shown(picture));
}

QPixmap WidgetFace::Shown(Picture picture) {
  // Each read of a picture looks up its file and the file's date, which is most of what a frame
  // of a Wild or Heart cell costs. The four lists hold 1.3 MB of pictures in all, each shared
  // with the controls that show it and with the pixmap cache.
  constexpr size_t kMostKept = 160;
  if (const qreal ratio = qGuiApp->devicePixelRatio(); ratio != picturesRatio_ || pictures_.size() >= kMostKept) {
    pictures_.clear();
    picturesRatio_ = ratio;
  }
  auto [kept, fresh] = pictures_.try_emplace({picture.list, picture.index});
  if (fresh) kept->second = LoadPicture(picture);
  return kept->second;
}

void WidgetFace::SetFocus(Control control) {
  if (control.widget == Widget::varlo) {
    window_.activateWindow();
    return window_.setFocus(Qt::OtherFocusReason);
  }
  if (QWidget* widget = window_.Find(control)) widget->setFocus(Qt::OtherFocusReason);
}

void WidgetFace::MoveStrip(int reel, int32_t top) {
  if (reel >= 1 && reel <= kReels) window_.controls().Reel(reel)->MoveStrip(top);
}

void WidgetFace::SetPlace(Control control, int32_t left, int32_t top) {
  if (QWidget* widget = window_.Find(control)) widget->move(Px(left), Px(top));
}

void WidgetFace::SetSegment(int segment, const Segment& geometry) {
  if (segment >= 1 && segment <= 6) window_.controls().Segment(segment)->Place(geometry);
}

void WidgetFace::SetTimer(Timer timer, bool enabled) {
  QTimer* clock = TimerOf(timer);
  // Enabling a running timer leaves its rhythm alone.
  if (!enabled || still_)
    clock->stop();
  else if (!clock->isActive())
    clock->start();
  if (timer == Timer::Timerwincounter && !enabled && !movedMeters_.empty() && !meterNewsQueued_) {
    meterNewsQueued_ = true;
    QTimer::singleShot(0, this, &WidgetFace::TellMeters);
  }
}

void WidgetFace::PlaySound(Sound sound, bool loop) {
  if (!still_) sounds_.PlaySound(sound, loop);
}

void WidgetFace::StopSound() { sounds_.Stop(); }

void WidgetFace::LetEventsThrough() {
  if (!still_) QCoreApplication::processEvents();
}

void WidgetFace::Sleep(int milliseconds) {
  if (milliseconds > 0 && !still_) QThread::msleep(static_cast<unsigned long>(milliseconds));
}

void WidgetFace::ShowMessage(std::string_view title, std::string_view text) {
  if (still_) return;
  // The machine's messages break their lines with a carriage return alone.
  QString body = Text(text);
  body.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
  // A message before the window is shown (the screen check) stands on its own.
  QMessageBox box(QMessageBox::Information, Text(title), body, QMessageBox::Ok, window_.isVisible() ? &window_ : nullptr);
  box.exec();
}

void WidgetFace::Still() {
  still_ = true;
  for (QTimer* timer : timers_) timer->stop();
}

}  // namespace varlo
