// The pay schedule picture, whose figures come from the machine's own pay table,
// the about window's heart and the program's icon.
#pragma once

#include <QImage>
#include <vector>

#include "core/symbols.h"

namespace varlo::art {

// The line symbols as the schedule boxes them, best paying first; the last box
// holds the two lowest symbols, which pay alike.
std::vector<std::vector<Symbol>> PayBoxes();
QImage PaySchedule();
QImage AboutHeart();
QImage ProgramIcon(int size);

}  // namespace varlo::art
