// A later start of the game on the same records, as far as the single-game claim goes:
//   single_game_child <records file> [patience in ms]
// claims the records with the start note "child-start" and prints "played" when this start
// would play, "ended" when it would end for the running game's sake.
#include <QCoreApplication>
#include <chrono>
#include <cstdio>

#include "shell/single_game.h"

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  if (argc < 2) return 2;
  varlo::SingleGame single(QString::fromLocal8Bit(argv[1]));
  const bool played = argc > 2 ? single.Claim("child-start", std::chrono::milliseconds(std::atol(argv[2])))
                               : single.Claim("child-start");
  std::printf("%s\n", played ? "played" : "ended");
  return 0;
}
