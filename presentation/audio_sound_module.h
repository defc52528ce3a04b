// What the sound module offers to the program that loads it.
#pragma once

#include "presentation/sound_player.h"

// The name the module's entry point is looked up by.
inline constexpr char kMakeSoundPlayer[] = "varlo_make_sound_player";

// Makes a sound player that plays the sounds compiled into the loading program, its thread
// started at once; the program owns it. Needs a QCoreApplication.
extern "C" varlo::SoundPlayer* varlo_make_sound_player();
using MakeSoundPlayerFunction = varlo::SoundPlayer* (*)();
