// Building blocks for sounds made in code at the mixer's rate: decaying sines, band-limited
// noise bursts, one-pole filters, notes that wrap around a loop, and the finishing of a
// one-shot (faded tail, levelled peak). Deterministic: the same calls (and Random seeds) give
// the same samples on every run. Plain functions on sample vectors; any thread.
#pragma once

#include <cmath>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/math/Random.h"

namespace jw::synth {

inline constexpr double kRate = AudioClip::kSampleRate;
inline constexpr double kTwoPi = 6.283185307179586;

int FramesOf(double seconds);
double MidiToHz(int note);

// Scales so the loudest sample sits at `peak`; a uniform scale keeps a loop seamless.
void Normalise(std::vector<float>& s, float peak);

// One-pole low-pass; the complement gives a one-pole high-pass.
struct OnePole {
  double a = 0.0;
  double y = 0.0;
  explicit OnePole(double cutoffHz) : a(std::exp(-kTwoPi * cutoffHz / kRate)) {}
  double LowPass(double x) { return y = (1.0 - a) * x + a * y; }
};

// A decaying sine starting at frame `at`: the building block of ticks, blips and bells.
void AddPing(std::vector<float>& s, int at, double hz, double amplitude, double decaySeconds, double attackSeconds = 0.0005);

// A burst of band-limited noise starting at `at`.
void AddNoiseBurst(std::vector<float>& s, Random& rng, int at, double lowHz, double highHz, double amplitude, double decaySeconds);

// The last `seconds` fade to zero so a sound never ends on a cut.
void FadeTail(std::vector<float>& s, double seconds);

// A one-shot mono clip: its last 8 ms faded out, then levelled to `peak`.
AudioClipRef MakeMono(const char* name, std::vector<float> s, float peak);

// Adds a note to an interleaved stereo loop; an overhang past the loop's end wraps to its start,
// so a release at the end sounds under the beginning and the loop joins without a seam.
// `pan` -1 (left) .. 1 (right); `brightness` weighs the 2nd and 3rd harmonics.
void AddNote(std::vector<float>& stereo, int startFrame, double hz, double seconds, double attack, double release,
             double amplitude, double pan, double brightness);

// A plucked note: fast attack, exponential decay, all inside its own length.
void AddPluck(std::vector<float>& stereo, int startFrame, double hz, double decay, double amplitude, double pan);

}  // namespace jw::synth
