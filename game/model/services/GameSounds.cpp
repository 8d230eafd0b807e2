#include "game/model/services/GameSounds.h"

#include <utility>

#include "engine/audio/Synth.h"
#include "engine/math/Random.h"

namespace jetwash {

namespace {

using jw::AudioClip;
using jw::AudioClipRef;
using jw::Random;
using namespace jw::synth;

AudioClipRef MakeClick() {
  std::vector<float> s(FramesOf(0.025), 0.0f);
  Random rng(11);
  AddPing(s, 0, 1800.0, 1.0, 0.004, 0.0003);
  AddNoiseBurst(s, rng, 0, 1500.0, 9000.0, 1.2, 0.0015);
  return MakeMono("Click", std::move(s), 0.5f);
}

// Two soft notes, each a sine with a little third harmonic for body.
AudioClipRef MakeBlip(const char* name, double firstHz, double secondHz) {
  std::vector<float> s(FramesOf(0.16), 0.0f);
  const int second = FramesOf(0.07);
  for (double hz : {firstHz, secondHz}) {
    const int at = hz == firstHz ? 0 : second;
    AddPing(s, at, hz, 1.0, 0.035, 0.004);
    AddPing(s, at, hz * 3.0, 0.15, 0.02, 0.004);
  }
  return MakeMono(name, std::move(s), 0.35f);
}

AudioClipRef MakeChime() {
  std::vector<float> s(FramesOf(0.6), 0.0f);
  // C6, E6, G6 in quick succession, each with a soft octave shimmer.
  const double notes[] = {MidiToHz(84), MidiToHz(88), MidiToHz(91)};
  for (int i = 0; i < 3; ++i) {
    const int at = FramesOf(0.06 * i);
    AddPing(s, at, notes[i], 1.0, 0.18, 0.003);
    AddPing(s, at, notes[i] * 2.0, 0.25, 0.08, 0.003);
  }
  return MakeMono("Chime", std::move(s), 0.3f);
}

// Two soft high taps with a squeak of rubbed glass: the spot under the spray is clean.
AudioClipRef MakeSqueak() {
  std::vector<float> s(FramesOf(0.22), 0.0f);
  AddPing(s, 0, MidiToHz(96), 0.8, 0.05, 0.002);
  AddPing(s, FramesOf(0.09), MidiToHz(100), 0.7, 0.06, 0.002);
  return MakeMono("Squeak", std::move(s), 0.25f);
}

AudioClipRef MakeWaterLoop() {
  const int n = FramesOf(2.0);
  Random rng(23);
  std::vector<double> white(n);
  for (double& w : white) w = rng.Range(-1.0f, 1.0f);
  // Filtered around the loop twice, keeping the second pass: the filters then enter frame 0
  // with exactly the state they leave frame n-1 with, so the loop has no seam.
  OnePole hiss(3200.0);
  OnePole rumble(250.0);
  OnePole body(900.0);
  std::vector<float> s(n);
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i < n; ++i) {
      const double w = white[i];
      const double band = hiss.LowPass(w) - rumble.LowPass(w);
      const double low = body.LowPass(w);
      s[i] = static_cast<float>(band + 0.6 * low);
    }
  }
  // Slow surging, in whole cycles per loop so it joins up too.
  for (int i = 0; i < n; ++i) {
    const double phase = kTwoPi * i / n;
    s[i] *= static_cast<float>(1.0 + 0.15 * std::sin(3.0 * phase) + 0.08 * std::sin(7.0 * phase + 1.3));
  }
  Normalise(s, 0.35f);
  return std::make_shared<const AudioClip>("WaterLoop", 1, std::move(s));
}

AudioClipRef MakeHoseRotate() {
  std::vector<float> s(FramesOf(0.32), 0.0f);
  Random rng(37);
  // Six ratchet teeth, a little quieter each, over a faint metal squeak.
  for (int tooth = 0; tooth < 6; ++tooth) {
    const int at = FramesOf(0.01 + 0.042 * tooth);
    const double level = 1.0 - 0.08 * tooth;
    AddNoiseBurst(s, rng, at, 800.0, 6000.0, 1.4 * level, 0.003);
    AddPing(s, at, 1250.0 + 40.0 * tooth, 0.35 * level, 0.006);
  }
  const int n = static_cast<int>(s.size());
  double phase = 0.0;
  for (int i = 0; i < n; ++i) {
    const double t = i / kRate;
    const double hz = 900.0 + 400.0 * t / 0.32 + 15.0 * std::sin(kTwoPi * 9.0 * t);
    phase += kTwoPi * hz / kRate;
    const double env = std::sin(3.141592653589793 * i / n);
    s[i] += static_cast<float>(0.06 * env * std::sin(phase));
  }
  return MakeMono("HoseRotate", std::move(s), 0.4f);
}

AudioClipRef MakeCashRegister() {
  std::vector<float> s(FramesOf(1.0), 0.0f);
  Random rng(41);
  // "Cha": the drawer's rattle.
  for (int k = 0; k < 4; ++k) AddNoiseBurst(s, rng, FramesOf(0.012 * k), 2000.0, 10000.0, 0.5, 0.012);
  // "Ching": two bells with inharmonic partials, the upper ones dying first.
  const double partials[][2] = {{1.0, 1.0}, {2.76, 0.45}, {5.40, 0.2}};
  for (const auto& [bellAt, baseHz] : {std::pair{0.06, 1318.5}, std::pair{0.11, 1760.0}}) {
    for (const auto& p : partials) AddPing(s, FramesOf(bellAt), baseHz * p[0], p[1], 0.35 / p[0], 0.001);
  }
  return MakeMono("CashRegister", std::move(s), 0.45f);
}

// --- music -------------------------------------------------------------------------------------

constexpr double kBeat = 0.5;  // 120 BPM
constexpr int kBeatsPerChord = 4;

struct Chord {
  int bass;
  int tones[3];
};

AudioClipRef MakeMusicLoop() {
  // C - G - Am - F.
  const Chord chords[] = {{36, {60, 64, 67}}, {43, {55, 59, 62}}, {45, {57, 60, 64}}, {41, {53, 57, 60}}};
  const int chordFrames = FramesOf(kBeat * kBeatsPerChord);
  const int loopFrames = chordFrames * 4;
  std::vector<float> s(static_cast<size_t>(loopFrames) * 2, 0.0f);
  for (int c = 0; c < 4; ++c) {
    const Chord& chord = chords[c];
    const int at = c * chordFrames;
    // Pad: the three chord tones, spread across the stereo field.
    for (int k = 0; k < 3; ++k) {
      AddNote(s, at, MidiToHz(chord.tones[k]), kBeat * kBeatsPerChord, 0.3, 0.8, 0.22, (k - 1) * 0.4, 0.2);
    }
    // Bass on beats one and three.
    for (int beat : {0, 2}) AddPluck(s, at + FramesOf(beat * kBeat), MidiToHz(chord.bass), 0.35, 0.5, 0.0);
    // Arpeggio in eighths, an octave up, alternating sides.
    const int pattern[] = {0, 1, 2, 1, 0, 1, 2, 1};
    for (int e = 0; e < 8; ++e) {
      const int note = chord.tones[pattern[e]] + 12;
      AddPluck(s, at + FramesOf(e * kBeat / 2.0), MidiToHz(note), 0.12, 0.16, e % 2 == 0 ? -0.35 : 0.35);
    }
  }
  Normalise(s, 0.3f);
  return std::make_shared<const AudioClip>("MusicLoop", 2, std::move(s));
}

// Places in the bank, in the worker's order.
enum Sound : size_t { kMusicLoop, kClick, kMenuForward, kMenuBack, kWaterLoop, kHoseRotate, kCashRegister, kChime, kSqueak };

jw::ClipBank& Bank() {
  static jw::ClipBank bank(GameSounds::Recipes());
  return bank;
}

}  // namespace

std::vector<jw::ClipBank::Recipe> GameSounds::Recipes() {
  return {
      MakeMusicLoop,
      MakeClick,
      [] { return MakeBlip("MenuForward", 659.26, 987.77); },
      [] { return MakeBlip("MenuBack", 880.0, 587.33); },
      MakeWaterLoop,
      MakeHoseRotate,
      MakeCashRegister,
      MakeChime,
      MakeSqueak,
  };
}

AudioClipRef GameSounds::Click() { return Bank().Get(kClick); }
AudioClipRef GameSounds::MenuForward() { return Bank().Get(kMenuForward); }
AudioClipRef GameSounds::MenuBack() { return Bank().Get(kMenuBack); }
AudioClipRef GameSounds::WaterLoop() { return Bank().Get(kWaterLoop); }
AudioClipRef GameSounds::HoseRotate() { return Bank().Get(kHoseRotate); }
AudioClipRef GameSounds::CashRegister() { return Bank().Get(kCashRegister); }
AudioClipRef GameSounds::Chime() { return Bank().Get(kChime); }
AudioClipRef GameSounds::Squeak() { return Bank().Get(kSqueak); }
AudioClipRef GameSounds::MusicLoop() { return Bank().Get(kMusicLoop); }

void GameSounds::Prepare() { Bank().Prepare(); }

}  // namespace jetwash
