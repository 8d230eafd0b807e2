#include "engine/audio/SynthClips.h"

#include <algorithm>
#include <cmath>
#include <future>
#include <mutex>
#include <vector>

#include "engine/core/Background.h"
#include "engine/math/Random.h"

namespace jw {
namespace {

constexpr double kRate = AudioClip::kSampleRate;
constexpr double kTwoPi = 6.283185307179586;

int FramesOf(double seconds) { return static_cast<int>(std::lround(seconds * kRate)); }

double MidiToHz(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// Scales so the loudest sample sits at `peak`; a uniform scale keeps a loop seamless.
void Normalise(std::vector<float>& s, float peak) {
  float top = 0.0f;
  for (float v : s) top = std::max(top, std::fabs(v));
  if (top <= 0.0f) return;
  const float k = peak / top;
  for (float& v : s) v *= k;
}

// One-pole low-pass; the complement gives a one-pole high-pass.
struct OnePole {
  double a = 0.0;
  double y = 0.0;
  explicit OnePole(double cutoffHz) : a(std::exp(-kTwoPi * cutoffHz / kRate)) {}
  double LowPass(double x) { return y = (1.0 - a) * x + a * y; }
};

// A decaying sine starting at frame `at`: the building block of ticks, blips and bells.
void AddPing(std::vector<float>& s, int at, double hz, double amplitude, double decaySeconds, double attackSeconds = 0.0005) {
  const int n = static_cast<int>(s.size());
  const int attack = std::max(1, FramesOf(attackSeconds));
  for (int i = 0; at + i < n; ++i) {
    const double t = i / kRate;
    const double env = std::min(1.0, static_cast<double>(i) / attack) * std::exp(-t / decaySeconds);
    if (env < 1.0e-5 && i > attack) break;
    s[at + i] += static_cast<float>(amplitude * env * std::sin(kTwoPi * hz * t));
  }
}

// A burst of band-limited noise starting at `at`.
void AddNoiseBurst(std::vector<float>& s, Random& rng, int at, double lowHz, double highHz, double amplitude, double decaySeconds) {
  const int n = static_cast<int>(s.size());
  OnePole low(highHz);
  OnePole high(lowHz);
  for (int i = 0; at + i < n; ++i) {
    const double env = std::exp(-(i / kRate) / decaySeconds);
    if (env < 1.0e-5) break;
    const double white = rng.Range(-1.0f, 1.0f);
    const double band = low.LowPass(white) - high.LowPass(white);
    s[at + i] += static_cast<float>(amplitude * env * band);
  }
}

// The last few milliseconds fade to zero so a sound never ends on a cut.
void FadeTail(std::vector<float>& s, double seconds) {
  const int n = static_cast<int>(s.size());
  const int fade = std::min(n, FramesOf(seconds));
  for (int i = 0; i < fade; ++i) s[n - 1 - i] *= static_cast<float>(i) / fade;
}

// A one-shot sound: faded out, then levelled.
AudioClipRef MakeMono(const char* name, std::vector<float> s, float peak) {
  FadeTail(s, 0.008);
  Normalise(s, peak);
  return std::make_shared<const AudioClip>(name, 1, std::move(s));
}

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

// Adds a note that may run past the end of the loop: the overhang wraps to the start, so the
// last chord's release sounds under the first chord and the loop joins seamlessly.
void AddNote(std::vector<float>& stereo, int startFrame, double hz, double seconds, double attack, double release,
             double amplitude, double pan, double brightness) {
  const int loopFrames = static_cast<int>(stereo.size() / 2);
  const int held = FramesOf(seconds);
  const int total = held + FramesOf(release);
  const double left = amplitude * std::min(1.0, 1.0 - pan);
  const double right = amplitude * std::min(1.0, 1.0 + pan);
  // A rotating phasor instead of sin() per sample (the music is ~10 M oscillator samples);
  // the 2nd and 3rd harmonics follow from it by the double- and triple-angle identities.
  const double step = kTwoPi * hz / kRate;
  const double stepCos = std::cos(step);
  const double stepSin = std::sin(step);
  const double releaseFall = std::exp(-5.0 / (release * kRate));
  double c = 1.0;
  double sn = 0.0;
  double tail = 1.0;
  for (int i = 0; i < total; ++i) {
    const double t = i / kRate;
    if (i >= held) tail *= releaseFall;
    const double env = std::min(1.0, t / attack) * tail;
    const double h2 = 2.0 * sn * c;
    const double h3 = sn * (3.0 - 4.0 * sn * sn);
    const double v = env * (sn + brightness * h2 + brightness * 0.3 * h3);
    const double nc = c * stepCos - sn * stepSin;
    sn = sn * stepCos + c * stepSin;
    c = nc;
    const size_t f = static_cast<size_t>((startFrame + i) % loopFrames);
    stereo[2 * f] += static_cast<float>(v * left);
    stereo[2 * f + 1] += static_cast<float>(v * right);
  }
}

// A plucked note: fast attack, exponential decay, all inside its own length.
void AddPluck(std::vector<float>& stereo, int startFrame, double hz, double decay, double amplitude, double pan) {
  AddNote(stereo, startFrame, hz, 0.0, 0.004, decay * 5.0, amplitude, pan, 0.35);
}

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

}  // namespace

AudioClipRef SynthClips::Click() {
  static const AudioClipRef clip = MakeClick();
  return clip;
}

AudioClipRef SynthClips::MenuForward() {
  static const AudioClipRef clip = MakeBlip("MenuForward", 659.26, 987.77);
  return clip;
}

AudioClipRef SynthClips::MenuBack() {
  static const AudioClipRef clip = MakeBlip("MenuBack", 880.0, 587.33);
  return clip;
}

AudioClipRef SynthClips::WaterLoop() {
  static const AudioClipRef clip = MakeWaterLoop();
  return clip;
}

AudioClipRef SynthClips::HoseRotate() {
  static const AudioClipRef clip = MakeHoseRotate();
  return clip;
}

AudioClipRef SynthClips::CashRegister() {
  static const AudioClipRef clip = MakeCashRegister();
  return clip;
}

AudioClipRef SynthClips::Chime() {
  static const AudioClipRef clip = MakeChime();
  return clip;
}

AudioClipRef SynthClips::MusicLoop() {
  static const AudioClipRef clip = MakeMusicLoop();
  return clip;
}

void SynthClips::Prepare() {
  static std::once_flag started;
  static std::future<void> made;
  std::call_once(started, [] {
    // The music first: the main scene's first frame plays it.
    made = RunInBackground([] {
      MusicLoop();
      Click();
      MenuForward();
      MenuBack();
      WaterLoop();
      HoseRotate();
      CashRegister();
      Chime();
    });
  });
}

}  // namespace jw
