#include "presentation/face_accessibility.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QAccessibleWidget>
#include <QWidget>
#include <mutex>

#include "presentation/meter_label.h"
#include "presentation/reel_box.h"

namespace varlo {

namespace {

constexpr char kHearingProperty[] = "varloHearing";
constexpr char kSaysProperty[] = "varloSays";

bool Heard(const QObject* object, Hearing* hearing) {
  const QVariant value = object ? object->property(kHearingProperty) : QVariant();
  if (!value.isValid()) return false;
  *hearing = static_cast<Hearing>(value.toInt());
  return true;
}

// A reel window is read by what it shows at the moment it is asked; no news is sent as the
// strip moves, or a spin would flood the bus with hundreds of frames.
class ReelAccessible final : public QAccessibleWidget {
 public:
  explicit ReelAccessible(ReelBox* box) : QAccessibleWidget(box, QAccessible::Graphic) {}
  QString text(QAccessible::Text t) const override {
    return t == QAccessible::Name ? static_cast<const ReelBox*>(widget())->Shows() : QAccessibleWidget::text(t);
  }
};

// A meter is read by its title and caption as they stand; a coin meter's coins are its value.
class MeterAccessible final : public QAccessibleWidget, public QAccessibleValueInterface {
 public:
  MeterAccessible(MeterLabel* meter, bool valued) : QAccessibleWidget(meter, QAccessible::StaticText), valued_(valued) {}
  QString text(QAccessible::Text t) const override {
    return t == QAccessible::Name ? static_cast<const MeterLabel*>(widget())->Spoken() : QAccessibleWidget::text(t);
  }
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::ValueInterface && valued_) return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }
  QVariant currentValue() const override {
    bool number = false;
    const qlonglong coins = MeterValue(widget()).toLongLong(&number);
    return number ? QVariant(coins) : QVariant(0);
  }
  void setCurrentValue(const QVariant&) override {}
  QVariant maximumValue() const override { return QVariant(qlonglong{INT32_MAX}); }
  QVariant minimumValue() const override { return QVariant(qlonglong{INT32_MIN}); }
  QVariant minimumStepSize() const override { return QVariant(1); }

 private:
  bool valued_;
};

// The face's voice: a notification whose words are the last thing said.
class VoiceAccessible final : public QAccessibleWidget {
 public:
  explicit VoiceAccessible(QWidget* voice) : QAccessibleWidget(voice, QAccessible::Notification) {}
  QString text(QAccessible::Text t) const override {
    return t == QAccessible::Name ? widget()->property(kSaysProperty).toString() : QAccessibleWidget::text(t);
  }
};

// A blinking control's state does not blink: a cover and a stroke are never in view, a
// marker is in view whenever the face is.
class BlinkingAccessible final : public QAccessibleWidget {
 public:
  BlinkingAccessible(QWidget* widget, bool stands) : QAccessibleWidget(widget), stands_(stands) {}
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    const QWidget* face = widget()->parentWidget();
    s.invisible = !stands_ || !face || !face->isVisible();
    return s;
  }

 private:
  bool stands_;
};

QAccessibleInterface* FaceWidget(const QString&, QObject* object) {
  if (auto* box = qobject_cast<ReelBox*>(object)) return new ReelAccessible(box);
  auto* widget = qobject_cast<QWidget*>(object);
  Hearing hearing;
  if (!Heard(widget, &hearing)) {
    if (auto* meter = qobject_cast<MeterLabel*>(object)) return new MeterAccessible(meter, false);
    return nullptr;
  }
  switch (hearing) {
    case Hearing::Voice: return new VoiceAccessible(widget);
    case Hearing::Unheard: return new BlinkingAccessible(widget, false);
    case Hearing::Standing: return new BlinkingAccessible(widget, true);
    case Hearing::Meter:
    case Hearing::Quiet:
      if (auto* meter = qobject_cast<MeterLabel*>(object)) return new MeterAccessible(meter, hearing == Hearing::Meter);
      return nullptr;
    case Hearing::Picture: return new QAccessibleWidget(widget, QAccessible::Graphic);
    case Hearing::Dialog: return new QAccessibleWidget(widget, QAccessible::Dialog);
  }
  return nullptr;
}

// True while the face itself sends a meter's news, which passes whatever its kind.
bool telling = false;

// Whether Qt's own news of a widget stays home: the blinking ones send none, a meter only
// the value changes the face sends when its coins have settled.
bool KeptQuiet(const QAccessibleEvent* event) {
  Hearing hearing;
  if (!Heard(event->object(), &hearing)) return false;
  switch (hearing) {
    case Hearing::Unheard:
    case Hearing::Standing:
    case Hearing::Quiet: return true;
    case Hearing::Meter: return event->type() != QAccessible::ValueChanged && !telling;
    // The voice is news only when it has words, and only by Say.
    case Hearing::Voice: return event->object()->property(kSaysProperty).toString().isEmpty();
    default: return false;
  }
}

QAccessible::UpdateHandler nextHandler = nullptr;

void PassOn(QAccessibleEvent* event) {
  if (KeptQuiet(event)) return;
  if (nextHandler) return nextHandler(event);
  // Qt's own way to the screen reader's bridge, for this one event.
  QAccessible::installUpdateHandler(nullptr);
  QAccessible::updateAccessibility(event);
  QAccessible::installUpdateHandler(&PassOn);
}

}  // namespace

void InstallFaceAccessibility() {
  static std::once_flag installed;
  std::call_once(installed, [] {
    QAccessible::installFactory(FaceWidget);
    nextHandler = QAccessible::installUpdateHandler(&PassOn);
  });
}

void SetHearing(QWidget* widget, Hearing hearing) { widget->setProperty(kHearingProperty, static_cast<int>(hearing)); }

void Say(QWidget* voice, const QString& words) {
  if (words.isEmpty()) return;
  voice->setProperty(kSaysProperty, words);
  // A reader keeps the name it last read of an object until the object sends its new one;
  // without it the voice would be heard saying its first words for ever.
  QAccessibleEvent named(voice, QAccessible::NameChanged);
  QAccessible::updateAccessibility(&named);
  // A screen reader reads a notification as it comes into view; each saying is a new one.
  QAccessibleEvent shown(voice, QAccessible::ObjectShow);
  QAccessible::updateAccessibility(&shown);
}

void MeterChanged(QWidget* meter) {
  // Its name too, once, as a reader keeps the name it last read: "Credit: 725" must not
  // stand for the first credit it was read with.
  telling = true;
  QAccessibleEvent named(meter, QAccessible::NameChanged);
  QAccessible::updateAccessibility(&named);
  telling = false;
  QAccessibleValueChangeEvent changed(meter, QVariant(MeterValue(meter).toLongLong()));
  QAccessible::updateAccessibility(&changed);
}

QString MeterValue(const QWidget* meter) {
  const auto* label = qobject_cast<const MeterLabel*>(meter);
  if (!label) return {};
  const QString caption = label->text().simplified();
  bool number = false;
  caption.toLongLong(&number);
  return number ? caption : QString();
}

}  // namespace varlo
