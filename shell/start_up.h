// Brings the machine up in its window: caption, meters, lines and settings.
#pragma once

namespace varlo {

class MachineWindow;

// The player's settings are fixed until player records arrive: the counter rolls, the reels run fastest.
void StartUp(MachineWindow& window);

}  // namespace varlo
