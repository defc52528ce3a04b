// The face under a recall: the memory of it held still, the notice of which
// game is shown, and at the end the face painted back whole.
#include <string>

#include "core/show.h"

namespace varlo {

void Show::RecallBegins(int32_t game) {
  face_.BeginRecall();
  const std::string number = std::to_string(game);
  face_.SetCaption({Widget::varlo},
                   std::string(words_.recallCaption) + number + std::string(words_.recallCaptionEnd));
  face_.SetCaption({Widget::recallnotice},
                   std::string(words_.recallNotice) + number + std::string(words_.recallNoticeEnd));
  face_.SetVisible({Widget::recallnotice}, true);
}

void Show::RecallEnds() {
  face_.StopSound();
  face_.Paint();
}

}  // namespace varlo
