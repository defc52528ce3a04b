/*
 * Builds the window that shows the session's games. For each of the last games, newest first, a
 * row view lays out its lines of words and its spin blocks once, then paints from that layout:
 * each reel's cells cut from strip pictures, held reels framed, and winning lines traced through
 * their cells. Below the rows, a chart plots credit and Total Won after each game, each on its own
 * scale, marking games with a feature or a gamble. OpenHistory disables the main window before
 * showing the window, and closing hands the main window back through GiveBack. A row's show-again
 * button emits RecallAsked and then closes the window, which deletes itself on close.
 */
#include "shell/history_window.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

#include "core/win_lines.h"
#include "presentation/face_accessibility.h"
#include "presentation/pictures.h"
#include "shell/menu_window.h"

namespace varlo {

namespace {

constexpr int kWindowWidth = 640;
constexpr int kWindowHeight = 560;
constexpr int kChartHeight = 150;
constexpr int kCell = 26;
// A spin's block is its reels' cells side by side with 18 pixels to spare before the next block.
constexpr int kBlockWidth = kReels * kCell + 18;
constexpr int kBlocksARow = 4;
constexpr int kLineHeight = 16;
// The game's first line stands beside its show-again button.
constexpr int kHeadHeight = 28;
constexpr int kCaptionHeight = 14;
constexpr int kMargin = 8;
// Gamble cards are drawn at 20 by 31 pixels, and each gamble step takes 118 pixels across for its
// card and words.
constexpr QSize kCardSize{20, 31};
constexpr int kCardStep = 118;

// Green also colours a right guess's words; the red feature colour also frames held reels and
// colours wrong guesses.
const QColor kCredit{0x1e, 0x90, 0x3c};
const QColor kTotal{0x1e, 0x50, 0xc8};
const QColor kFeatureMark{0xd0, 0x10, 0x30};
const QColor kGambleMark{0xe0, 0x90, 0x00};
constexpr qreal kMarkRadius = 4;
// A gamble's mark stands this far above its game's credit point.
constexpr qreal kGambleRise = 9;

// Reel r's strip; a stop s shows the strip's cells s, s+1 and s+2 (from 0) in the window.
const QPixmap& Strip(int reel) {
  // Holds one cached strip per reel, loaded on first use. A strip that fails to load stays null
  // and is tried again on the next call. The reel is counted from 1.
  static std::array<QPixmap, kReels> strips;
  QPixmap& strip = strips[static_cast<size_t>(reel - 1)];
  if (strip.isNull()) strip = LoadPicture(QStringLiteral("reel%1").arg(reel));
  return strip;
}

// Returns a null pixmap when the strip is missing. For example, stop 4 and row 2 cut cell 6, at y
// = 6 × side.
QPixmap CellPicture(int reel, int stop, int row) {
  const QPixmap& strip = Strip(reel);
  if (strip.isNull()) return {};
  // In the picture's own pixels, whatever the screen's scale: the strip is one cell wide.
  const int side = strip.width();
  // The strip's width is its cell side, so each cell is cut as a square.
  return strip.copy(0, (stop + row) * side, side, side);
}

QString GuessName(GambleGuess guess) {
  static const char* const kNames[] = {"Red", "Black", "Hearts", "Clubs", "Diamonds", "Spades"};
  // Indexes by the enum's value, so the names must stay in GambleGuess's order, from 0 to 5.
  return QString::fromLatin1(kNames[static_cast<int>(guess)]);
}

// Builds the string from data and size, so no terminator is needed.
QString SymbolWord(Symbol symbol) { return QString::fromLatin1(SymbolName(symbol).data(), SymbolName(symbol).size()); }

// Lines are counted from 1. The colour is taken from the first segment kLineSegments lists for
// that line.
QColor LineColour(int line) {
  const Rgb rgb = kLineSegments[static_cast<size_t>(line - 1)][0].colour;
  return {rgb.red, rgb.green, rgb.blue};
}

// The chart's marks, drawn the same way in the plot and in its legend.
void DrawFeatureMark(QPainter& painter, QPointF at) {
  painter.setPen(Qt::NoPen);
  painter.setBrush(kFeatureMark);
  painter.drawEllipse(at, kMarkRadius, kMarkRadius);
}

// A filled diamond whose points lie kMarkRadius from its centre.
void DrawGambleMark(QPainter& painter, QPointF at) {
  painter.setPen(Qt::NoPen);
  painter.setBrush(kGambleMark);
  const qreal r = kMarkRadius;
  painter.drawPolygon(QPolygonF({at + QPointF(0, -r), at + QPointF(r, 0), at + QPointF(0, r), at + QPointF(-r, 0)}));
}

// A 2-pixel stroke 12 pixels long, running kMarkRadius + 2 to each side, in the colour of the line
// it stands for.
void DrawLineMark(QPainter& painter, QPointF at, const QColor& colour) {
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(colour, 2));
  painter.drawLine(at - QPointF(kMarkRadius + 2, 0), at + QPointF(kMarkRadius + 2, 0));
}

// An 8.25-point window font. Bold is used for the game's heading line and the window's heading.
QFont RowFont(bool bold) {
  QFont font = WindowFont(8.25);
  font.setBold(bold);
  return font;
}

}  // namespace

// Lay runs first, because the accessible name, description and minimum height all come from the
// texts_, blocks_ and height_ it fills.
GameRowView::GameRowView(const GameRecord& game, QWidget* parent) : QWidget(parent), game_(game) {
  setObjectName(QStringLiteral("game%1").arg(game.number));
  Lay();
  setMinimumHeight(height_);
  // A screen reader reads the game as its words, the reels by their symbols.
  setAccessibleName(texts_.front());
  // The description starts with every line after the heading, then adds one sentence per spin
  // giving each reel's three symbols from top to bottom.
  QStringList said = texts_.mid(1);
  for (size_t i = 0; i < game.spins.size(); ++i) {
    QStringList reels;
    for (int reel = 1; reel <= kReels; ++reel) {
      QStringList cells;
      for (int row = 0; row < 3; ++row) {
        // The stops and held arrays are indexed by reel number from 1, and so are the reels here.
        const Symbol symbol = StopSymbol(reel, game.spins[i].stops[reel], static_cast<Row>(row));
        cells << SymbolWord(symbol);
      }
      reels << cells.join(QLatin1Char(' ')) + (game.spins[i].held[reel] == 1 ? QStringLiteral(" held") : QString());
    }
    said << blocks_[i].caption + QStringLiteral(" reels: ") + reels.join(QStringLiteral(", "));
  }
  setAccessibleDescription(said.join(QStringLiteral(". ")));
  // The button is a child placed by resizeEvent rather than by a layout, so it can sit on the
  // heading line.
  showAgain_ = new QPushButton(QStringLiteral("Show again on the machine"), this);
  showAgain_->setObjectName(QStringLiteral("showagain"));
  showAgain_->setFont(RowFont(false));
  showAgain_->setAccessibleName(QStringLiteral("Show game %1 again on the machine").arg(game.number));
  // The height is capped at kHeadHeight so the button fits beside the 28-pixel heading line.
  showAgain_->resize(showAgain_->sizeHint().width(), std::min(showAgain_->sizeHint().height(), kHeadHeight));
  // Emits the row's own copy of the record.
  connect(showAgain_, &QPushButton::clicked, this, [this] { emit ShowAgainAsked(game_); });
}

void GameRowView::resizeEvent(QResizeEvent*) {
  // Right-aligned kMargin from the edge and centred on the heading line: a 22-pixel button gets y
  // = 8 + (28 − 22) / 2 = 11.
  showAgain_->move(width() - showAgain_->width() - kMargin, kMargin + (kHeadHeight - showAgain_->height()) / 2);
}

// The preferred width is 600, the window's 640 less 40.
QSize GameRowView::sizeHint() const { return {kWindowWidth - 40, height_}; }

// y runs down the row as each part is placed. Entry i of placed_ boxes texts_[i], so the two grow
// together, and paintEvent treats entry 0 as the bold heading.
void GameRowView::Lay() {
  // Each line of words gets its place here, once; painting only draws them there.
  int y = kMargin;
  auto line = [&](const QString& text, QColor colour = Qt::black, int height = kLineHeight) {
    texts_ << text;
    // Each box runs kWindowWidth wide from the margin. Card 0 marks a line with no card picture.
    placed_.push_back({QRect(kMargin, y, kWindowWidth, height), colour, 0});
    y += height;
  };
  line(QStringLiteral("Game %1:  %2 lines x %3 = %4 bet,  won %5")
           .arg(game_.number)
           .arg(game_.lines)
           .arg(game_.betperline)
           .arg(game_.bet)
           .arg(game_.Paid()),
       Qt::black, kHeadHeight);
  // 14 + 3 × 26 + 6 = 98 pixels: the caption, three rows of cells and a gap.
  constexpr int kBlockHeight = kCaptionHeight + 3 * kCell + 6;
  for (size_t i = 0; i < game_.spins.size(); ++i) {
    const SpinOutcome& spin = game_.spins[i];
    const int at = static_cast<int>(i);
    // Four blocks go across each row. The sixth spin (index 5) lands in column 1 of row 1, one
    // block width right of the margin and 98 pixels down. A free spin is numbered by its index in
    // spins, so one that follows a single paid spin reads Free spin 1.
    blocks_.push_back({spin.free ? QStringLiteral("Free spin %1").arg(at) : QStringLiteral("Paid spin"), at,
                       QPoint(kMargin + (at % kBlocksARow) * kBlockWidth, y + (at / kBlocksARow) * kBlockHeight)});
  }
  // Rounds the number of block rows up: 5 spins give (5 + 3) / 4 = 2 rows, so y moves down 196.
  // With no spins, y does not move.
  y += (static_cast<int>(game_.spins.size()) + kBlocksARow - 1) / kBlocksARow * kBlockHeight;
  for (const Block& block : blocks_) {
    const SpinOutcome& spin = game_.spins[static_cast<size_t>(block.spin)];
    for (const LineWin& win : spin.lines) {
      QStringList cells;
      for (int reel = 0; reel < win.count; ++reel) cells << QString::number(win.cells[static_cast<size_t>(reel)]);
      // The two-argument arg fills %4 and %5 together, and the last arg then fills %6 with the
      // coins.
      line(QStringLiteral("%1: line %2, %3 x %4 (cells %5) pays %6")
               .arg(block.caption)
               .arg(win.line)
               .arg(win.count)
               .arg(SymbolWord(win.symbol), cells.join(QLatin1Char(' ')))
               .arg(win.coins));
    }
    if (spin.heartPay > 0)
      line(QStringLiteral("%1: %2 Hearts pay %3").arg(block.caption).arg(spin.hearts).arg(spin.heartPay));
    if (spin.freeSpinsAwarded > 0)
      line(QStringLiteral("%1: %2 free spins").arg(block.caption).arg(spin.freeSpinsAwarded));
  }
  if (game_.featureSpins > 0)
    line(QStringLiteral("Feature: %1 free spins, %2 taken").arg(game_.featureSpins).arg(game_.featureTotal));
  // The gamble's steps stand side by side on one row, 118 pixels apart. Words for a right guess
  // are green and words for a wrong guess are red.
  if (!game_.gamble.empty()) {
    line(QStringLiteral("Gamble on %1: %2")
             .arg(game_.gambleStake)
             .arg(game_.gambleEnd == GambleEnd::Lost
                      ? QStringLiteral("lost")
                      : QStringLiteral("%1 taken").arg(game_.GambleTaken())));
    // The cards in a row, each with its guess beside it.
    int x = kMargin;
    for (const GambleStep& step : game_.gamble) {
      // These words are pushed straight onto texts_, alongside their placed_ box, to keep the two
      // lists in step.
      texts_ << QStringLiteral("%1: %2").arg(GuessName(step.guess), step.right ? QStringLiteral("right") : QStringLiteral("wrong"));
      // A card of 0 would be painted as words only, because paintEvent treats 0 as no card.
      placed_.push_back({QRect(x, y, kCardStep, kCardSize.height()), step.right ? kCredit : kFeatureMark, step.card});
      x += kCardStep;
    }
    // The steps share one row, so y moves by a single card height plus 4, however many steps there
    // are.
    y += kCardSize.height() + 4;
  } else if (game_.gambleEnd == GambleEnd::Taken) {
    // A gamble taken before any guess gives back its stake, so %1 stands for both numbers.
    line(QStringLiteral("Gamble on %1: %1 taken").arg(game_.gambleStake));
  }
  line(QStringLiteral("Credit %1 to %2,  Total Won %3 to %4")
           .arg(game_.creditBefore)
           .arg(game_.creditAfter)
           .arg(game_.totalBefore)
           .arg(game_.totalAfter));
  // The minimum and preferred height include the bottom margin.
  height_ = y + kMargin;
}

void GameRowView::PaintSpin(QPainter& painter, const Block& block) const {
  const SpinOutcome& spin = game_.spins[static_cast<size_t>(block.spin)];
  painter.setFont(RowFont(false));
  painter.setPen(Qt::black);
  // The block's caption sits on a 14-pixel strip above its grid.
  painter.drawText(QRect(block.at, QSize(kBlockWidth, kCaptionHeight)), Qt::AlignLeft | Qt::AlignVCenter, block.caption);
  const QPoint grid = block.at + QPoint(0, kCaptionHeight);
  // Each cell's picture is scaled into a 26-pixel square, whatever the picture's own size.
  for (int reel = 1; reel <= kReels; ++reel)
    for (int row = 0; row < 3; ++row)
      painter.drawPixmap(QRect(grid + QPoint((reel - 1) * kCell, row * kCell), QSize(kCell, kCell)),
                         CellPicture(reel, spin.stops[reel], row));
  // Held reels stand in a red frame.
  painter.setBrush(Qt::NoBrush);
  for (int reel = 1; reel <= kReels; ++reel) {
    if (spin.held[reel] != 1) continue;
    painter.setPen(QPen(kFeatureMark, 2));
    // The frame is inset by 1 pixel so its 2-pixel pen stays inside the reel's column.
    painter.drawRect(QRect(grid + QPoint((reel - 1) * kCell, 0), QSize(kCell, 3 * kCell)).adjusted(1, 1, -1, -1));
  }
  // Each winning line through its paying cells, in its own colour.
  for (const LineWin& win : spin.lines) {
    QPainterPath path;
    for (int reel = 1; reel <= win.count; ++reel) {
      const int cell = win.cells[static_cast<size_t>(reel - 1)];
      const int row = static_cast<int>(CellRow(cell));
      // A cell's centre is at ((reel − 0.5) × 26, (row + 0.5) × 26) in the grid: reel 2, row 1
      // gives (39, 39).
      const QPointF centre = grid + QPointF((CellReel(cell) - 0.5) * kCell, (row + 0.5) * kCell);
      // The path starts at the first paying cell and runs through each of the following ones.
      if (reel == 1)
        path.moveTo(centre);
      else
        path.lineTo(centre);
      painter.setPen(QPen(LineColour(win.line), 2));
      // Rings each paying cell, 2 pixels inside its square.
      painter.drawEllipse(centre, kCell / 2.0 - 2, kCell / 2.0 - 2);
    }
    // The joining path is drawn after the rings, 3 pixels wide, so it lies over them.
    painter.setPen(QPen(LineColour(win.line), 3));
    painter.drawPath(path);
  }
}

void GameRowView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.fillRect(rect(), QColor(0xfb, 0xf7, 0xe8));
  painter.setPen(QColor(0xc8, 0xbe, 0x9c));
  painter.drawLine(0, height() - 1, width(), height() - 1);
  // Spin blocks are painted before the words.
  for (const Block& block : blocks_) PaintSpin(painter, block);
  for (size_t i = 0; i < placed_.size(); ++i) {
    const Placed& at = placed_[i];
    // Only the first placed entry, the heading, is bold.
    painter.setFont(RowFont(i == 0));
    painter.setPen(at.colour);
    QRect words = at.box;
    // A line with a card draws the card first and moves its words 24 pixels right of it.
    if (at.card != 0) {
      painter.drawPixmap(QRect(at.box.topLeft(), kCardSize), LoadPicture(Picture{PictureList::imagelistcards, at.card}));
      words.setLeft(words.left() + kCardSize.width() + 4);
    }
    painter.drawText(words, Qt::AlignLeft | Qt::AlignVCenter, texts_[static_cast<qsizetype>(i)]);
  }
}

// The description is set once, so it reflects the history as it stood when the window opened.
// Painting reads history_ afresh each time.
SessionChart::SessionChart(const GameHistory& history, QWidget* parent) : QWidget(parent), history_(history) {
  setObjectName(QStringLiteral("sessionchart"));
  setFixedHeight(kChartHeight);
  const auto& points = history.chart();
  setAccessibleName(QStringLiteral("Chart of the credit and Total Won after each game"));
  if (!points.empty())
    setAccessibleDescription(QStringLiteral("%1 games; credit now %2, Total Won now %3")
                                 .arg(points.size())
                                 .arg(points.back().credit)
                                 .arg(points.back().total));
}

// Leaves 48 pixels on the left for the credit scale, 56 on the right for Total Won's, 22 at the
// top for the legend and 12 at the bottom.
QRectF SessionChart::Plot() const { return QRectF(48, 22, width() - 104, height() - 34); }

QRectF SessionChart::Inner() const {
  // Room for a feature's mark at either end and below, and for a gamble's standing above the highest credit.
  constexpr qreal side = kMarkRadius + 2;
  // side is 6, so the top gives up 15 pixels, enough for a gamble mark standing 9 above a credit
  // at the very top.
  return Plot().adjusted(side, kGambleRise + side, -side, -side);
}

// Finds the lowest and highest values across the whole chart in 64 bits. An empty chart gives 0 to
// 1.
std::pair<int64_t, int64_t> SessionChart::Range(bool credit) const {
  const auto& points = history_.chart();
  if (points.empty()) return {0, 1};
  int64_t low = credit ? points.front().credit : points.front().total;
  int64_t high = low;
  for (const GameHistory::Point& p : points) {
    low = std::min<int64_t>(low, credit ? p.credit : p.total);
    high = std::max<int64_t>(high, credit ? p.credit : p.total);
  }
  // A flat line is drawn across the middle.
  if (high == low) return {low - 1, high + 1};
  return {low, high};
}

std::vector<QPointF> SessionChart::Place(bool credit) const {
  const auto& points = history_.chart();
  std::vector<QPointF> placed;
  if (points.empty()) return placed;
  // Each meter on its own scale: a credit of thousands would flatten a Total Won of tens.
  const auto [low, high] = Range(credit);
  const QRectF plot = Inner();
  // Games are spread evenly across the width. A single game gets a step of 0 and stands at the
  // left edge.
  const double step = points.size() > 1 ? plot.width() / static_cast<double>(points.size() - 1) : 0;
  for (size_t i = 0; i < points.size(); ++i) {
    const double value = credit ? points[i].credit : points[i].total;
    // The low value maps to the bottom and the high value to the top. With a range of 0 to 200 and
    // a height of 100, a value of 50 sits 25 above the bottom.
    const double y = plot.bottom() - (value - static_cast<double>(low)) / static_cast<double>(high - low) * plot.height();
    placed.emplace_back(plot.left() + step * static_cast<double>(i), y);
  }
  return placed;
}

void SessionChart::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.fillRect(rect(), Qt::white);
  const QRectF plot = Plot();
  painter.setPen(QColor(0xb0, 0xb0, 0xb0));
  painter.drawRect(plot);
  painter.setFont(RowFont(false));
  painter.setPen(Qt::black);
  painter.drawText(QPointF(8, 15), QStringLiteral("This session, game by game:"));
  const std::pair<QColor, QString> legend[] = {{kCredit, QStringLiteral("Credit")},
                                               {kTotal, QStringLiteral("Total Won")},
                                               {kFeatureMark, QStringLiteral("feature")},
                                               {kGambleMark, QStringLiteral("gamble")}};
  // Legend entries start at x = 200 and stand 95 apart, each mark followed by its word 10 to its
  // right.
  qreal x = 200;
  for (const auto& [colour, word] : legend) {
    const QPointF mark(x, 11);
    // The mark is chosen by the entry's colour, so the four legend colours must stay distinct.
    if (colour == kFeatureMark)
      DrawFeatureMark(painter, mark);
    else if (colour == kGambleMark)
      DrawGambleMark(painter, mark);
    else
      DrawLineMark(painter, mark, colour);
    painter.setPen(Qt::black);
    painter.drawText(QPointF(x + 10, 15), word);
    x += 95;
  }
  const auto& points = history_.chart();
  // With no games, neither scales nor lines are drawn.
  if (points.empty()) {
    painter.drawText(plot, Qt::AlignCenter, QStringLiteral("No games yet"));
    return;
  }
  // The credit's scale on the left, Total Won's on the right, each in its line's colour.
  for (const bool credit : {true, false}) {
    const auto [low, high] = Range(credit);
    const QRectF inner = Inner();
    // The high value stands level with the inner top and the low value level with the inner
    // bottom. The credit's labels are right-aligned in the left margin and Total Won's are
    // left-aligned in the right one.
    const QRectF top = credit ? QRectF(0, inner.top() - 6, plot.left() - 4, 12) : QRectF(plot.right() + 4, inner.top() - 6, 60, 12);
    const QRectF bottom = top.translated(0, inner.height());
    const Qt::Alignment side = credit ? Qt::AlignRight : Qt::AlignLeft;
    painter.setPen(credit ? kCredit : kTotal);
    painter.drawText(top, side, QString::number(high));
    painter.drawText(bottom, side, QString::number(low));
  }
  const std::vector<QPointF> credit = CreditPoints();
  const std::vector<QPointF> total = TotalPoints();
  painter.setBrush(Qt::NoBrush);
  // Total Won is drawn first, so the credit line lies over it where they cross.
  painter.setPen(QPen(kTotal, 2));
  painter.drawPolyline(total.data(), static_cast<int>(total.size()));
  painter.setPen(QPen(kCredit, 2));
  painter.drawPolyline(credit.data(), static_cast<int>(credit.size()));
  // Marks are drawn after both lines so they sit on top. Both kinds of mark follow the credit
  // line, and a gamble's mark stands kGambleRise above the credit point.
  for (size_t i = 0; i < points.size(); ++i) {
    if (points[i].feature) DrawFeatureMark(painter, credit[i]);
    if (points[i].gamble) DrawGambleMark(painter, credit[i] - QPointF(0, kGambleRise));
  }
}

// A top-level dialog with no parent, showing only a title, a system menu and a close button. main_
// is kept so closing can hand the main window back.
HistoryWindow::HistoryWindow(const GameHistory& history, QWidget* main)
    : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowCloseButtonHint),
      main_(main) {
  setObjectName(QStringLiteral("frmhistory"));
  // The window deletes itself on close, and Game waits for its destroyed signal before telling the
  // machine the window is shut.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QString::fromLatin1(kTitle));
  setFixedSize(kWindowWidth, kWindowHeight);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 6, 6, 6);
  auto* heading = new QLabel(QStringLiteral("The last ten games, newest first"), this);
  heading->setFont(RowFont(true));
  layout->addWidget(heading);
  auto* scroll = new QScrollArea(this);
  scroll->setObjectName(QStringLiteral("games"));
  scroll->setWidgetResizable(true);
  auto* list = new QWidget(scroll);
  auto* rows = new QVBoxLayout(list);
  rows->setContentsMargins(0, 0, 0, 0);
  rows->setSpacing(2);
  // One row per remembered game, in the order last() gives: newest first.
  for (const GameRecord& game : history.last()) {
    auto* row = new GameRowView(game, list);
    rows->addWidget(row);
    // The record is emitted before close, so Game already holds it when the window is destroyed
    // and can then queue the recall.
    connect(row, &GameRowView::ShowAgainAsked, this, [this](const GameRecord& shown) {
      emit RecallAsked(shown);
      close();
    });
  }
  if (history.last().empty()) rows->addWidget(new QLabel(QStringLiteral("No games yet this session."), list));
  rows->addStretch(1);
  scroll->setWidget(list);
  layout->addWidget(scroll, 1);
  chart_ = new SessionChart(history, this);
  layout->addWidget(chart_);
  // The button goes through QWidget::close, the same path as the title bar's close, so closeEvent
  // runs either way.
  auto* close = new QPushButton(QStringLiteral("close  history"), this);
  close->setObjectName(QStringLiteral("closehistory"));
  close->setFont(WindowFont(9.75));
  connect(close, &QPushButton::clicked, this, &QWidget::close);
  layout->addWidget(close, 0, Qt::AlignRight);
  StandBeside(this, main);
}

std::vector<GameRowView*> HistoryWindow::rows() const {
  std::vector<GameRowView*> found;
  for (GameRowView* row : findChildren<GameRowView*>()) found.push_back(row);
  // Children are found in the order they were made: newest first, as shown.
  return found;
}

void HistoryWindow::closeEvent(QCloseEvent* event) {
  // Closing is always accepted, and the main window disabled by OpenHistory is handed back each
  // time.
  event->accept();
  GiveBack(main_);
}

HistoryWindow* OpenHistory(const GameHistory& history, QWidget* main) {
  // The main window is disabled before the history window exists, so nothing on the cabinet takes
  // input while the window is open.
  if (main) main->setEnabled(false);
  auto* window = new HistoryWindow(history, main);
  SetHearing(window, Hearing::Dialog);
  window->show();
  // Moved to the corner only when in the normal state. The pointer returned is valid until the
  // window closes and deletes itself.
  if (!(window->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))) window->move(0, 0);
  return window;
}

}  // namespace varlo
