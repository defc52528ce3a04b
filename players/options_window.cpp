/*
 * Builds the options window over the machine, fills its controls from the machine's state, and
 * turns each control's change into a call on the machine, the record store or the host. The state
 * is read through s_, a reference to the machine's own state, so whatever a machine call changes
 * is what the next Show step displays. Open runs the steps in order: grey the main window,
 * construct (controls, plain-text labels, option fonts, connections), Load, then place. Most
 * handlers end by redrawing captions and saving. Closing saves once more and hands the main window
 * back through the host.
 */
#include "players/options_window.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QAccessibleWidget>
#include <QRadioButton>
#include <QTextBoundaryFinder>
#include <mutex>

#include "core/twips.h"
#include "players/fitted_text.h"

namespace varlo {

namespace {

// The window's fixed inner size in twips, turned into pixels by Px as every placement is.
constexpr int32_t kClientWidth = 8880, kClientHeight = 4530;
// The option's number is appended after the blanks: option 2 reads "Current Speed =   3".
constexpr char kSpeedCaption[] = "Current Speed =   ";

// A caption on a button shows "&" as itself, not as a shortcut mark.
QString ButtonText(QString text) { return text.replace(QLatin1Char('&'), QStringLiteral("&&")); }

// Record text is taken as UTF-8.
QString Text(const std::string& text) { return QString::fromStdString(text); }

// Checks a button in code; its handler runs as for a click, when it was not checked before.
void Select(QRadioButton* button) { button->setChecked(true); }

// A screen reader meets the window as what it is: a dialog over the machine, which waits for it.
QAccessibleInterface* AsDialog(const QString&, QObject* object) {
  // Any other object gets a null interface, so Qt handles it with its usual interfaces.
  auto* window = qobject_cast<OptionsWindow*>(object);
  return window ? new QAccessibleWidget(window, QAccessible::Dialog) : nullptr;
}

}  // namespace

OptionsWindow::OptionsWindow(Machine& machine, PlayerStore& store, CurrentSlot& currentslot, OptionsHost& host)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowCloseButtonHint),
      machine_(machine),
      s_(machine.state()),
      store_(store),
      currentslot_(currentslot),
      host_(host) {
  // The factory is installed once per process, however many times the window is opened.
  static std::once_flag dialog;
  std::call_once(dialog, [] { QAccessible::installFactory(AsDialog); });
  setObjectName(QStringLiteral("frmvarlooptions"));
  setWindowTitle(QString::fromLatin1(kCaption));
  setAttribute(Qt::WA_DeleteOnClose);
  setFixedSize(Px(kClientWidth), Px(kClientHeight));
  // The window's own lettering: small and narrow, as its controls were measured for.
  QFont lettering(QStringLiteral("Arial"));
  lettering.setPointSizeF(8.25);
  setFont(lettering);
  BuildControls();
  // Plain text, so a player's name that looks like markup shows as typed rather than being guessed
  // as rich text.
  for (QLabel* label : findChildren<QLabel*>()) label->setTextFormat(Qt::PlainText);
  // A frame's title font, set by its style, would otherwise reach the options inside it.
  for (QRadioButton* option : findChildren<QRadioButton*>()) option->setFont(lettering);
  // Connections are made before Load, so the Select calls in Load run the same handlers a click
  // would.
  Connect();
  host_.StandBeside(this);
}

OptionsWindow* OptionsWindow::Open(Machine& machine, PlayerStore& store, CurrentSlot& currentslot,
                                   OptionsHost& host) {
  // The main window is greyed before this window exists, so it cannot be used while the window is
  // being built.
  machine.GreyCabinet();
  auto* window = new OptionsWindow(machine, store, currentslot, host);
  window->Load();
  window->move(0, 0);
  return window;
}

// Each boundary after the start closes one cluster: "Ann" gives boundaries 1, 2 and 3, so the
// count is 3. When no boundary is left, toNextBoundary returns -1, which ends the loop; an empty
// name counts 0.
int OptionsWindow::NameLength(const QString& name) {
  QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, name);
  int count = 0;
  while (graphemes.toNextBoundary() > 0) ++count;
  return count;
}

// Slots and win counters are numbered from 1 and speeds from 0, as their handlers expect. Each
// handler acts only on on == true, because checking one option in a group also toggles the option
// that turns off.
void OptionsWindow::Connect() {
  for (int slot = 1; slot <= kSlots; ++slot)
    connect(machine_slots_[static_cast<size_t>(slot - 1)], &QRadioButton::toggled, this,
            [this, slot](bool on) { if (on) SelectSlot(slot); });
  for (int option = 1; option <= 2; ++option)
    connect(wincounter_[static_cast<size_t>(option - 1)], &QRadioButton::toggled, this,
            [this, option](bool on) { if (on) ChooseWinCounter(option); });
  for (int option = 0; option < 5; ++option)
    connect(setspeed_[static_cast<size_t>(option)], &QRadioButton::toggled, this,
            [this, option](bool on) { if (on) ChooseSpeed(option); });
  connect(ssoption1_, &QRadioButton::toggled, this, [this](bool on) { if (on) ChooseScreenSize(800, 600); });
  connect(ssoption2_, &QRadioButton::toggled, this, [this](bool on) { if (on) ChooseScreenSize(640, 480); });
  connect(player1_, &QLineEdit::textEdited, this, &OptionsWindow::ShowDeleteCaption);
  connect(player1_, &QLineEdit::returnPressed, this, &OptionsWindow::EnterName);
  connect(btndeletedetails_, &QPushButton::clicked, this, &OptionsWindow::DeleteDetails);
  connect(btnokplayer_, &QPushButton::clicked, this, &OptionsWindow::Ok);
}

void OptionsWindow::Load() {
  show();
  // The current state is written to the current slot's record before any slot name is read back
  // from the store.
  Save();
  ShowDeleteCaption();
  for (int slot = 1; slot <= kSlots; ++slot) {
    const QString name = Text(ReadSlotName(store_, slot)).toUpper();
    ShowSlotName(slot, name.isEmpty() ? QStringLiteral("Vacant") : ButtonText(name));
  }
  // The slot buttons start unchecked, so this fires SelectSlot for the slot in use, with
  // samePlayer true.
  Select(machine_slots_[static_cast<size_t>(currentslot_.number() - 1)]);
  ShowWinCounter();
  ShowReelSpeed();
  ShowCurrentPlayer("Current Player    ");
  ShowStatistics(TitleSet::Opening);
}

void OptionsWindow::ShowSlotName(int slot, const QString& caption) {
  QRadioButton* button = machine_slots_[static_cast<size_t>(slot - 1)];
  SetFittedText(button, caption);
  // Six buttons may all read "Vacant"; the ear needs to know which slot each one is.
  const QString name = QString(caption).replace(QStringLiteral("&&"), QStringLiteral("&")).simplified();
  button->setAccessibleName(QStringLiteral("Player %1: %2").arg(slot).arg(name).trimmed());
}

void OptionsWindow::SelectSlot(int slot) {
  // The window's load selects the slot in use again: the same player, whose games stay in the history.
  const bool samePlayer = slot == currentslot_.number();
  currentslot_.Select(slot);
  // The record is loaded into a copy, because s_ is read-only here; the machine takes the copy in.
  MachineState chosen = s_;
  LoadPlayerRecord(store_, slot, LoadMode::SlotSelection, chosen);
  machine_.TakePlayer(chosen, samePlayer);
  player1_->setFocus(Qt::OtherFocusReason);
  QCoreApplication::processEvents();
  ShowCurrentPlayer("Current Player   ");
  machine_.ShowCredit();
  ShowMainCaption();
  ShowSlotName(slot, Upper().isEmpty() ? QStringLiteral("Vacant") : ButtonText(Upper()));
  ShowDeleteCaption();
  ShowCurrentPlayer(s_.games == 0 ? "Current Player    " : "Current Player   ");
  // With games at 0 only titles are shown, so this is always true; a statistic without a caption
  // sends the speed back to 1.
  if (!ShowStatistics(TitleSet::SlotSelection)) machine_.SetReelSpeed(1);
  ShowWinCounter();
  ShowReelSpeed();
}

void OptionsWindow::EnterName() {
  const QString name = player1_->text();
  if (name.isEmpty()) return RefuseName("Nothing Entered");
  // The count is in grapheme clusters, so a thirteen-letter name is refused and a twelve-letter
  // name with accents is not.
  if (NameLength(name) > kLongestName) return RefuseName("Name Too Long");
  machine_.RenamePlayer(name.toStdString());
  player1_->clear();
  ShowCurrentPlayer("Current Player  ");
  machine_.ShowCredit();
  ShowMainCaption();
  ShowSlotName(currentslot_.number(), ButtonText(Upper()));
  // The save comes after the rename, so the slot's record carries the new name.
  Save();
  ShowDeleteCaption();
}

void OptionsWindow::RefuseName(const char* message) {
  QMessageBox box(QMessageBox::Information, QString::fromLatin1(kMessageTitle), QString::fromLatin1(message),
                  QMessageBox::Ok, this);
  // This blocks until OK is pressed; the box is then emptied for another try.
  box.exec();
  player1_->clear();
  ShowCurrentPlayer("Current Player  ");
}

void OptionsWindow::DeleteDetails() {
  machine_.ClearPlayerMeters();
  // The meters are cleared before the save, so the stored record loses them too. Each label then
  // shows its caption, or its bare title when there is none.
  Save();
  ShowCurrentPlayer("Current Player   ");
  const PlayerStatistics statistics(s_);
  for (int row = 0; row < kStatistics; ++row) {
    const auto statistic = static_cast<Statistic>(row);
    SetFittedText(statistics_[static_cast<size_t>(row)],
        Text(statistics.Caption(statistic).value_or(PlayerStatistics::Title(statistic))));
  }
  machine_.BlankCreditMeters();
}

void OptionsWindow::ChooseSpeed(int option) {
  // The option indexes kReelSpeeds: option 3 sets speed 8 and the label reads 4.
  machine_.SetReelSpeed(kReelSpeeds[static_cast<size_t>(option)]);
  speedlab_->setText(QString::fromLatin1(kSpeedCaption) + QString::number(option + 1));
}

void OptionsWindow::ChooseWinCounter(int option) {
  // Option 1 turns the counter on. The caption of the option not chosen is blanked, so only the
  // chosen one reads.
  machine_.SetWinCounter(option == 1);
  wincounter_[0]->setText(option == 1 ? QStringLiteral("Wincounter ON") : QString());
  wincounter_[1]->setText(option == 2 ? QStringLiteral("Wincounter OFF") : QString());
}

void OptionsWindow::ChooseScreenSize(int width, int height) { host_.ChooseScreenSize(width, height); }

// The closing steps save, empty the name box, give the main window back and
// mend a speed of 0: all the button's own steps would do before them, so the
// record is written once.
void OptionsWindow::Ok() { close(); }

void OptionsWindow::closeEvent(QCloseEvent* event) {
  // A speed of 0 is mended before the save, so a record written on closing never holds speed 0.
  if (s_.reelspeed == 0) machine_.SetReelSpeed(1);
  Save();
  player1_->clear();
  RestoreMainWindow();
  host_.GiveBack();
  // Accepting lets the close go ahead, and WA_DeleteOnClose then destroys the window.
  event->accept();
}

void OptionsWindow::ShowWinCounter() {
  // Only 1 counts as on; any other value shows OFF.
  if (s_.winroll == 1) {
    wincounter_[0]->setText(QStringLiteral("Wincounter ON "));
    Select(wincounter_[0]);
  } else {
    wincounter_[1]->setText(QStringLiteral("Wincounter OFF"));
    Select(wincounter_[1]);
  }
}

void OptionsWindow::ShowReelSpeed() {
  for (int option = 0; option < 5; ++option)
    if (kReelSpeeds[static_cast<size_t>(option)] == s_.reelspeed) return Select(setspeed_[static_cast<size_t>(option)]);
  // A speed the options do not offer: none of them may look chosen.
  speeds_->setExclusive(false);
  for (QRadioButton* button : setspeed_) button->setChecked(false);
  speeds_->setExclusive(true);
  speedlab_->clear();
}

bool OptionsWindow::ShowStatistics(TitleSet titles) {
  bool all = true;
  const PlayerStatistics statistics(s_);
  for (int row = 0; row < kStatistics; ++row) {
    const auto statistic = static_cast<Statistic>(row);
    QLabel* label = statistics_[static_cast<size_t>(row)];
    // A player with no games shows titles only, chosen by the title set.
    if (s_.games == 0) SetFittedText(label, Text(PlayerStatistics::TitleOnly(statistic, titles)));
    else if (const auto caption = statistics.Caption(statistic)) SetFittedText(label, Text(*caption));
    else all = false;  // the label keeps what it showed
  }
  return all;
}

void OptionsWindow::ShowCurrentPlayer(const char* prefix) {
  SetFittedText(lblcurrentplayer_, QString::fromLatin1(prefix) + Upper());
}

void OptionsWindow::ShowDeleteCaption() {
  // Ampersands in the name are doubled so the button shows them rather than taking them as a
  // shortcut mark.
  btndeletedetails_->setText(ButtonText(QStringLiteral("Delete Currentplayer  (") + Text(s_.currentplayer) +
                                        QStringLiteral(") Details")));
}

void OptionsWindow::ShowMainCaption() {
  machine_.ShowPlayerCaption(Upper().toStdString());
}

void OptionsWindow::RestoreMainWindow() {
  machine_.RestoreCabinet();
}

// Writes the whole of s_ into the record of the slot in use.
void OptionsWindow::Save() { SavePlayerRecord(store_, currentslot_, s_); }

QString OptionsWindow::Upper() const { return Text(s_.currentplayer).toUpper(); }

}  // namespace varlo
