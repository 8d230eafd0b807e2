// Every sound of the game, synthesised in code (no sound files ship with the game). Each clip is
// made on first request and then shared for the rest of the process; the same clip comes back
// on every call and is identical on every run (fixed noise seeds).
#pragma once

#include "engine/audio/AudioClip.h"

namespace jw {

struct SynthClips {
  static AudioClipRef Click();         // a short dry tick, ~25 ms
  static AudioClipRef MenuForward();   // a rising two-note blip
  static AudioClipRef MenuBack();      // the falling counterpart
  static AudioClipRef WaterLoop();     // running water: filtered noise, loops without a seam
  static AudioClipRef HoseRotate();    // a ratchet turning
  static AudioClipRef CashRegister();  // drawer rattle and a bell
  static AudioClipRef Chime();         // a bright rising three-note arpeggio, ~0.6 s
  static AudioClipRef MusicLoop();     // stereo I-V-vi-IV chord loop, 8 s, loops without a seam

  // Starts making every clip on a worker thread (once; later calls do nothing), so the scene
  // that asks for them at start-up finds them made. A clip asked for before its turn is made
  // by whichever thread gets to it first; the other waits for it.
  static void Prepare();
};

}  // namespace jw
