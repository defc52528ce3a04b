/*
 * Puts the face into and out of a recall: BeginRecall darkens every control the memory holds as
 * enabled, and Paint sends each remembered field straight to the face, then hides controls the
 * recall showed that the memory never held as shown.
 */
#include "core/face_memory.h"

namespace varlo {

void FaceMemory::BeginRecall() {
  // On a face that shows nothing, recalling_ stays false, so nothing is withheld.
  recalling_ = remembers_;
  for (const auto& [key, remembered] : controls_)
    if (remembered.enabled.value_or(false) && key.first != Widget::varlo) face_.SetEnabled({key.first, key.second}, false);
}

void FaceMemory::Paint() {
  // Cleared first so later calls are kept again; Paint itself writes to face_, not through the
  // memory.
  recalling_ = false;
  for (const auto& [key, remembered] : controls_) {
    const Control control{key.first, key.second};
    if (remembered.words) {
      const Words& words = *remembered.words;
      switch (words.kind) {
        case Words::Text: face_.SetCaption(control, words.text); break;
        case Words::Coins: face_.SetCoins(control, words.coins); break;
        case Words::Dollars: face_.SetDollars(control, words.coins); break;
      }
    }
    if (remembered.picture) face_.SetPicture(control, *remembered.picture);
    if (remembered.place) face_.SetPlace(control, remembered.place->first, remembered.place->second);
    if (remembered.visible) face_.SetVisible(control, *remembered.visible);
    if (remembered.enabled) face_.SetEnabled(control, *remembered.enabled);
  }
  for (const Key& key : shown_) {
    const auto found = controls_.find(key);
    // Keys with a remembered visibility were already set above; only the rest go back to hidden.
    if (found == controls_.end() || !found->second.visible) face_.SetVisible({key.first, key.second}, false);
  }
  shown_.clear();
  for (const auto& [reel, top] : strips_) face_.MoveStrip(reel, top);
  for (const auto& [segment, geometry] : segments_) face_.SetSegment(segment, geometry);
  if (focus_) face_.SetFocus(*focus_);
}

}  // namespace varlo
