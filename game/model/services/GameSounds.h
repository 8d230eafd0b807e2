// Every sound of the game, synthesised in code from the engine's building blocks (jw::synth;
// no sound files ship with the game). Each clip is made once per process, on first request or
// by the start-up worker (Prepare), and then shared: the same clip comes back on every call and
// is identical on every run (fixed noise seeds). AudioController plays them. Any thread; the
// worker stops and is waited for when the process exits, at whatever moment that is.
#pragma once

#include <vector>

#include "engine/audio/ClipBank.h"

namespace jetwash {

class GameSounds {
 public:
  static jw::AudioClipRef Click();         // a short dry tick, ~25 ms
  static jw::AudioClipRef MenuForward();   // a rising two-note blip
  static jw::AudioClipRef MenuBack();      // the falling counterpart
  static jw::AudioClipRef WaterLoop();     // running water: filtered noise, loops without a seam
  static jw::AudioClipRef HoseRotate();    // a ratchet turning
  static jw::AudioClipRef CashRegister();  // drawer rattle and a bell
  static jw::AudioClipRef Chime();         // a bright rising three-note arpeggio, ~0.6 s
  static jw::AudioClipRef Squeak();        // two soft high taps, ~0.2 s: the spot is clean
  static jw::AudioClipRef MusicLoop();     // stereo I-V-vi-IV chord loop, 8 s, loops without a seam

  // Starts making every clip on a worker thread (once; later calls do nothing), the music
  // first (the main scene's first frame plays it). A clip asked for before its turn is made by
  // whichever thread gets to it first; the other waits for it.
  static void Prepare();

  // The recipes, in the order the worker makes them: for a bank of one's own (tests).
  static std::vector<jw::ClipBank::Recipe> Recipes();
};

}  // namespace jetwash
