// The history window: the last ten games of the session for the player at the
// machine, newest first, each with its reels as they stopped, its winning
// lines, its feature and its gamble, and under them a chart of the session's
// credit and Total Won after each game.
#pragma once

#include <QPointer>
#include <QPushButton>
#include <QWidget>
#include <vector>

#include "core/game_record.h"
#include "shell/game_history.h"

namespace varlo {

// One game drawn as the player saw it.
class GameRowView final : public QWidget {
  Q_OBJECT

 public:
  GameRowView(const GameRecord& game, QWidget* parent);

  const GameRecord& game() const { return game_; }
  // The row's words, top to bottom, as they are drawn.
  const QStringList& texts() const { return texts_; }
  // The button that shows the game again on the machine.
  QPushButton* showAgain() const { return showAgain_; }
  QSize sizeHint() const override;

 signals:
  void ShowAgainAsked(const varlo::GameRecord& game);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  struct Block {
    QString caption;
    int spin;  // index into game_.spins
    QPoint at;
  };
  void Lay();
  void PaintSpin(class QPainter& painter, const Block& block) const;

  GameRecord game_;
  // Where each of texts_ is drawn, its colour, and the card drawn before it (0 for none).
  struct Placed {
    QRect box;
    QColor colour;
    int16_t card;
  };

  QStringList texts_;
  std::vector<Placed> placed_;
  std::vector<Block> blocks_;
  int height_ = 0;
  QPushButton* showAgain_ = nullptr;
};

// Credit and Total Won after each game of the session, the feature's and the
// gamble's games marked.
class SessionChart final : public QWidget {
  Q_OBJECT

 public:
  SessionChart(const GameHistory& history, QWidget* parent);

  // Where each game's credit and Total Won are drawn, in the chart's pixels.
  std::vector<QPointF> CreditPoints() const { return Place(true); }
  std::vector<QPointF> TotalPoints() const { return Place(false); }
  // The plot's frame: every line and mark is drawn inside it.
  QRectF Plot() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  // Where the scales' ends stand: inside the frame by a mark's room.
  QRectF Inner() const;
  // The meter's lowest and highest value over the session, the ends of its scale.
  std::pair<int64_t, int64_t> Range(bool credit) const;
  std::vector<QPointF> Place(bool credit) const;

  const GameHistory& history_;
};

class HistoryWindow final : public QWidget {
  Q_OBJECT

 public:
  static constexpr char kTitle[] = "History";

  HistoryWindow(const GameHistory& history, QWidget* main);

  std::vector<GameRowView*> rows() const;
  SessionChart* chart() const { return chart_; }

 signals:
  // A game's row asked to show it again on the machine; the window closes after saying so.
  void RecallAsked(const varlo::GameRecord& game);

 protected:
  void closeEvent(class QCloseEvent* event) override;

 private:
  QPointer<QWidget> main_;
  SessionChart* chart_ = nullptr;
};

// The history command's work once the machine has let it open: disables the
// main window and shows the window at the top-left corner. It deletes itself.
HistoryWindow* OpenHistory(const GameHistory& history, QWidget* main);

}  // namespace varlo
