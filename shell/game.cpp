#include "shell/game.h"

#include <QAbstractButton>

namespace varlo {

Game::Game(RandomSource& random, SoundPlayer& sounds, FaceMaker makeFace) : window_(std::make_unique<MainWindow>()) {
  face_ = makeFace ? makeFace(*window_, sounds) : std::make_unique<WidgetFace>(*window_, sounds);
  machine_ = std::make_unique<Machine>(*face_, random);
  ConnectButtons();
  connect(face_.get(), &WidgetFace::Ticked, this, [this](Timer timer) { machine_->Tick(timer); });
  connect(window_.get(), &MainWindow::MenuChosen, this, &Game::OnMenu);
  connect(window_.get(), &MainWindow::CloseRequested, this, [this] { End(Ending::CloseRequest); });
}

Game::~Game() = default;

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
}

void Game::StartUp() {
  window_->move(0, 0);
  window_->show();
  machine_->StartUp();
  window_->setCursor(Qt::ArrowCursor);
  window_->move(0, 0);
}

void Game::OnMenu(Widget entry) {
  switch (entry) {
    case Widget::mnuexit: return End(Ending::ExitChosen);
    case Widget::mnuzerocredit: return machine_->Collect();
    case Widget::mnuquickcredit: return machine_->QuickCredit();
    default: return;
  }
}

void Game::End(Ending how) {
  if (ended_) return;
  ended_ = true;
  if (how == Ending::ExitChosen)
    face_->PlaySound(Sound::sound106, false);
  else
    face_->StopSound();
  // Whatever runs below this call (a round, the feature's clock, a message)
  // unwinds at once and shows nothing more.
  face_->Still();
  window_->hide();
  emit Ended();
}

}  // namespace varlo
