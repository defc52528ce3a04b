// The face under a recall: the memory of it held still, the notice of which
// game is shown, and at the end the face painted back whole.
#include <string>

#include "core/show.h"

namespace varlo {

void Show::RecallBegins(int32_t game) {
  face_.BeginRecall();
  const std::string words = "RECALL OF GAME " + std::to_string(game) + "  -  NOT IN PLAY";
  face_.SetCaption({Widget::varlo}, "Recall of game " + std::to_string(game) + ": not in play");
  face_.SetCaption({Widget::recallnotice}, words);
  face_.SetVisible({Widget::recallnotice}, true);
}

void Show::RecallEnds() {
  face_.StopSound();
  face_.Paint();
}

}  // namespace varlo
