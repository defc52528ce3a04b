#include "shell/game.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <cstdio>
#include <utility>
#include <vector>

#include "display/screen_dpi.h"
#include "players/options_window.h"
#include "shell/about_window.h"
#include "shell/history_window.h"
#include "shell/menu_window.h"
#include "shell/paytable_window.h"
#include "shell/screen_fit.h"
#include "display/window_activation.h"

namespace varlo {

const char* const Game::kLargeFontsText =
    "You are still using Large Fonts!!,This Game Will Not Run Correctly.\r"
    "There is no facility in this software to change them.\r"
    "To Change Manually :-\r"
    "Right Click On DeskTop\r"
    "Select Properties\r"
    "Select Settings\r"
    "Click Advanced Button\r"
    "Select SMALL Fonts (or 96 DPI)\r"
    "A Re-Boot Is Then Required\r"
    "\r"
    "To Change Back After Do The Reverse :-\r";

Game::Game(GameServices services)
    : services_(std::move(services)),
      window_(std::make_unique<MainWindow>()),
      optionsHost_(window_.get(), services_.display) {
  face_ = services_.makeFace ? services_.makeFace(*window_, services_.sounds)
                             : std::make_unique<WidgetFace>(*window_, services_.sounds);
  machine_ = std::make_unique<Machine>(*face_, services_.random);
  spoken_ = std::make_unique<SpokenGames>(*face_);
  listeners_ = std::make_unique<GameListeners>(std::vector<GameListener*>{&history_, spoken_.get()});
  machine_->Listen(listeners_.get());
  machine_->KeepWith(this);
  ConnectButtons();
  connect(face_.get(), &WidgetFace::Ticked, this, [this](Timer timer) { machine_->Tick(timer); });
  connect(window_.get(), &MainWindow::MenuChosen, this, &Game::OnMenu);
  connect(window_.get(), &MainWindow::CloseRequested, this, [this] { End(Ending::CloseRequest); });
  window_->onKey = [this](QKeyEvent* event) { return OnKey(event); };
  window_->onPress = [this](QMouseEvent* event) { return OnPress(event); };
}

Game::~Game() {
  window_->onKey = nullptr;
  window_->onPress = nullptr;
  // A window still open goes with the main window, after the machine it would tell.
  disconnect(menuClosed_);
}

void Game::ConnectButtons() {
  auto onClick = [this](Control control, auto command) {
    connect(static_cast<QAbstractButton*>(window_->Find(control)), &QAbstractButton::clicked, this, command);
  };
  for (int k = 1; k <= 5; ++k) {
    onClick(Payline(k), [this, k] { machine_->PressPayline(k); });
    onClick(Play(k), [this, k] { machine_->PressPlay(k); });
  }
  onClick({Widget::COINSIN}, [this] { machine_->CoinIn(); });
  onClick({Widget::takewin}, [this] { machine_->TakeWin(); });
  onClick({Widget::doublebutton}, [this] { machine_->EnterGamble(); });
  onClick({Widget::betred}, [this] { machine_->Guess(GambleGuess::Red); });
  onClick({Widget::betblack}, [this] { machine_->Guess(GambleGuess::Black); });
  for (int k = 1; k <= 4; ++k)
    onClick({Widget::suitbet, static_cast<int16_t>(k)}, [this, k] { machine_->Guess(SuitGuess(k)); });
  onClick({Widget::cancelbet}, [this] { machine_->TakeGamble(); });
}

bool Game::SwitchesScreenToItsSize() {
  int32_t screendpi = 0;
  const QScreen* screen = QGuiApplication::primaryScreen();
  return IsScreenFontSmall(screendpi) && screen != nullptr && qFuzzyCompare(screen->devicePixelRatio(), 1.0);
}

bool Game::StartUp() {
  int32_t screendpi = 0;
  IsScreenFontSmall(screendpi);
  if (screendpi != 96) {
    machine_->Tell(kLargeFontsTitle, kLargeFontsText);
    return false;
  }
  SwitchScreenFor(services_.display, *window_, kScreenWidth, kScreenHeight);
  MoveToCorner(window_.get());
  window_->show();
  currentslot_.Select(1);
  MachineState first = machine_->state();
  LoadPlayerRecord(services_.store, 1, LoadMode::StartUp, first);
  machine_->TakePlayer(first);
  machine_->StartUp();
  window_->setCursor(Qt::ArrowCursor);
  MoveToCorner(window_.get());
  return true;
}

void Game::OnMenu(Widget entry) {
  switch (entry) {
    case Widget::mnuexit: return End(Ending::ExitChosen);
    case Widget::mnuzerocredit: return machine_->Collect();
    case Widget::mnuquickcredit: return machine_->QuickCredit();
    case Widget::mnuplayer: return OpenMenuWindow(MenuWindow::Options);
    case Widget::mnuptble: return OpenMenuWindow(MenuWindow::Paytable);
    case Widget::mnuvarloabout: return OpenMenuWindow(MenuWindow::About);
    case Widget::mnuhistory: return OpenMenuWindow(MenuWindow::History);
    default: return;
  }
}

void Game::OpenMenuWindow(MenuWindow which) {
  if (!machine_->OpenMenuWindow(which)) return;
  QWidget* opened = nullptr;
  switch (which) {
    case MenuWindow::Options:
      opened = OptionsWindow::Open(*machine_, services_.store, currentslot_, optionsHost_);
      break;
    case MenuWindow::Paytable: opened = OpenPaytable(window_.get()); break;
    case MenuWindow::About: opened = OpenAbout(window_.get()); break;
    case MenuWindow::History: {
      focusBeforeHistory_ = window_->focusWidget();
      HistoryWindow* history = OpenHistory(history_, window_.get());
      connect(history, &HistoryWindow::RecallAsked, this, [this](const GameRecord& game) { recallAsked_ = game; });
      opened = history;
      break;
    }
  }
  // Each window deletes itself as it closes, whichever way; the machine waits until then.
  menuClosed_ = connect(opened, &QObject::destroyed, this, [this] {
    machine_->CloseMenuWindow();
    // A game asked to be shown again waits until the machine is idle, outside the window's last events.
    if (std::optional<GameRecord> game = std::exchange(recallAsked_, std::nullopt))
      QMetaObject::invokeMethod(this, [this, game = std::move(*game)] { Recall(game); }, Qt::QueuedConnection);
  });
}

void Game::Recall(const GameRecord& game) {
  if (ending_ || machine_->phase() != Phase::Idle) return;
  std::vector<QAction*> held;
  for (Widget entry : {Widget::mnuvarloabout, Widget::mnuzerocredit, Widget::mnuptble, Widget::mnuplayer,
                       Widget::mnuquickcredit, Widget::mnuhistory})
    if (QAction* action = window_->MenuEntry(entry); action && action->isEnabled()) {
      action->setEnabled(false);
      held.push_back(action);
    }
  recallEndingKey_ = 0;
  recallEndingPress_.invalidate();
  machine_->Recall(game);
  if (ending_) return;
  for (QAction* action : held) action->setEnabled(window_->isEnabled());
  // The buttons went dark under the recall and let the focus go; it goes back where the player left it.
  if (focusBeforeHistory_ && focusBeforeHistory_->isEnabled() && focusBeforeHistory_->isVisible())
    focusBeforeHistory_->setFocus(Qt::OtherFocusReason);
}

bool Game::EndsRecall(QKeyEvent* event) {
  // The repeats of the key that ended a recall, coming after it, are that key still.
  if (event->isAutoRepeat() && event->key() == recallEndingKey_) return true;
  recallEndingKey_ = 0;
  if (machine_->phase() != Phase::Recall) return false;
  // A modifier alone is how a screen reader's user hushes it or asks it something: no key of the machine's.
  switch (event->key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock: return true;
    default: break;
  }
  recallEndingKey_ = event->key();
  machine_->EndRecall();
  return true;
}

bool Game::OnPress(QMouseEvent* event) {
  if (ending_) return false;
  // The second click of a double click whose first ended a recall is the same gesture.
  if (event->type() == QEvent::MouseButtonDblClick && recallEndingPress_.isValid() &&
      recallEndingPress_.elapsed() <= QApplication::doubleClickInterval())
    return true;
  if (machine_->phase() != Phase::Recall) return false;
  recallEndingPress_.start();
  machine_->EndRecall();
  return true;
}

bool Game::OnKey(QKeyEvent* event) {
  // The cabinet's controls never act on keys of their own: a space on a focused
  // button would press it, and one key press must start at most one spin.
  // Every key that makes a character is seen, Enter, Escape and Backspace too;
  // the machine decides whether the keys play it now, and a key it takes that
  // is not the space bar reaches the focused control as a space.
  if (givingSpace_) return false;
  if (ending_) return true;
  // The menu bar taken by the keyboard (Alt, or F10) walks and chooses its entries by the
  // toolkit's keys: the arrows, Return, Escape. The machine's keys wait until it lets go.
  if (window_->focusWidget() == window_->menuBar()) return false;
  // A game shown again ends at any key, which does nothing else.
  if (EndsRecall(event)) return true;
  // Tab and Shift+Tab move the focus, whatever the machine is doing; they are no keys of its own.
  const bool focusKey = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
  if (focusKey && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) return false;
  const QString text = event->text();
  if (text.isEmpty()) return true;
  // The gamble's guesses and the feature's TAKE WIN take no keys of the machine's, yet a player
  // at the keyboard must be able to guess and to leave: Return or Enter, pressed afresh, presses the
  // focused button there. The space bar stays off, so that a player repeating bets with it never
  // guesses by habit, and a key held down from DOUBLE UP never makes a guess.
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  const Phase phase = machine_->phase();
  const bool gamble = phase == Phase::Gambling || phase == Phase::Guessing;
  if (enter && !event->isAutoRepeat() && (gamble || phase == Phase::FeatureWon)) {
    GiveFocusedControlASpace();
    return true;
  }
  const QPointer<QWidget> focused = window_->focusWidget();
  if (machine_->PressKey(text == QStringLiteral(" "))) GiveFocusedControlASpace();
  // A spin greys the buttons and the focus falls off them; once the round is
  // done it goes back to the button the player was on, unless the game put it elsewhere.
  if (focused && !window_->focusWidget() && focused->isEnabled() && focused->isVisible())
    focused->setFocus(Qt::OtherFocusReason);
  return true;
}

void Game::GiveFocusedControlASpace() {
  // The key came to this window, so its focus is the player's focus.
  const QPointer<QWidget> focused = window_->focusWidget();
  if (!focused) return;
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
  givingSpace_ = true;
  QApplication::sendEvent(focused, &press);
  givingSpace_ = false;
  // A button pressed by the space runs its command as it is let go: a spin runs inside this call.
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
  if (focused) QApplication::sendEvent(focused, &release);
}

bool Game::ShowAgain(const QByteArray& startupId) {
  if (ending_) return false;
  // The main window at the bottom: an options, paytable or about window open over it keeps
  // the main window disabled, and a message waits for its OK; those stay on top of it.
  QList<QWidget*> windows;
  if (window_->isVisible()) windows.append(window_.get());
  QWidget* const modal = QApplication::activeModalWidget();
  for (QWidget* shown : QApplication::topLevelWidgets()) {
    const Qt::WindowType type = shown->windowType();
    if (shown == window_.get() || shown == modal || !shown->isVisible() || (type != Qt::Window && type != Qt::Dialog))
      continue;
    windows.append(shown);
  }
  if (modal != nullptr && modal->isVisible()) windows.append(modal);
  if (windows.isEmpty()) return false;
  ActivateWindows(windows, startupId);
  return true;
}

void Game::EndAsked() { End(Ending::Outside); }

void Game::EndNow() {
  End(Ending::Outside);
  Finish();
}

void Game::Rested(const MachineState& kept) { SavePlayerRecordSoon(services_.store, currentslot_, kept); }

void Game::End(Ending how) {
  if (ending_) return;
  ending_ = true;
  endedBy_ = how;
  machine_->EndRecall();
  machine_->Leaving(how == Ending::ExitChosen);
  // Whatever runs below this call (a round, the feature's clock, a message)
  // unwinds at once and shows nothing more; the record is written once it has.
  face_->Still();
  window_->hide();
  QMetaObject::invokeMethod(this, &Game::Finish, Qt::QueuedConnection);
}

void Game::Finish() {
  if (finished_) return;
  finished_ = true;
  // A stake still at risk goes home with the player, as if the win were taken.
  machine_->TakeGamble();
  const MachineState leaving = machine_->Leaving();
  // The last save can be tried again while the player is there to ask; an
  // ending from outside (a signal, the session going) can only say it.
  while (!(saved_ = SavePlayerRecord(services_.store, currentslot_, leaving))) {
    const SaveFailure failure = services_.store.LastFailure();
    if (endedBy_ == Ending::Outside) {
      std::fprintf(stderr, "varlo: %s\n", NotSavedText(failure).c_str());
      break;
    }
    if (!AskToSaveAgain(failure)) break;
  }
  services_.display.RestoreDisplayMode();
  emit Ended();
}

std::string Game::NotSavedText(const SaveFailure& failure) {
  return "The player's record could not be saved in " + failure.file + ": " + failure.reason +
         ". What was played since it was last saved will be lost.";
}

bool Game::AskToSaveAgain(const SaveFailure& failure) {
  QMessageBox box(QMessageBox::Warning, QString::fromLatin1(kNotSavedTitle),
                  QString::fromStdString(NotSavedText(failure)));
  QPushButton* again = box.addButton(QString::fromLatin1(kTryAgain), QMessageBox::AcceptRole);
  QPushButton* end = box.addButton(QString::fromLatin1(kEndWithoutSaving), QMessageBox::DestructiveRole);
  box.setDefaultButton(again);
  box.setEscapeButton(end);
  box.exec();
  return box.clickedButton() == again;
}

}  // namespace varlo
