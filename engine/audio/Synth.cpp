/*
 * Adds generated sound into sample buffers the caller has already sized. The mono builders stop at
 * the buffer's end, while AddNote wraps round it. Since they all add, layers can be stacked in one
 * buffer before MakeMono or Normalise sets the final level.
 */
#include "engine/audio/Synth.h"

#include <algorithm>

namespace jw::synth {

int FramesOf(double seconds) { return static_cast<int>(std::lround(seconds * kRate)); }

// Note 69 is 440 Hz and every 12 notes double it, so 81 gives 880 Hz.
double MidiToHz(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

void Normalise(std::vector<float>& s, float peak) {
  float top = 0.0f;
  for (float v : s) top = std::max(top, std::fabs(v));
  // A silent buffer stays as it is; there is no peak to divide by.
  if (top <= 0.0f) return;
  const float k = peak / top;
  for (float& v : s) v *= k;
}

void AddPing(std::vector<float>& s, int at, double hz, double amplitude, double decaySeconds, double attackSeconds) {
  const int n = static_cast<int>(s.size());
  const int attack = std::max(1, FramesOf(attackSeconds));
  for (int i = 0; at + i < n; ++i) {
    const double t = i / kRate;
    const double env = std::min(1.0, static_cast<double>(i) / attack) * std::exp(-t / decaySeconds);
    // The envelope is 0 on the first frame, so the cut-off waits until the attack is over. With a
    // decay of 0.1 s it comes after about 1.15 s.
    if (env < 1.0e-5 && i > attack) break;
    s[at + i] += static_cast<float>(amplitude * env * std::sin(kTwoPi * hz * t));
  }
}

void AddNoiseBurst(std::vector<float>& s, Random& rng, int at, double lowHz, double highHz, double amplitude, double decaySeconds) {
  const int n = static_cast<int>(s.size());
  OnePole low(highHz);
  OnePole high(lowHz);
  for (int i = 0; at + i < n; ++i) {
    const double env = std::exp(-(i / kRate) / decaySeconds);
    if (env < 1.0e-5) break;
    const double white = rng.Range(-1.0f, 1.0f);
    // Subtracting the lower low-pass from the higher one leaves the band between lowHz and highHz.
    const double band = low.LowPass(white) - high.LowPass(white);
    s[at + i] += static_cast<float>(amplitude * env * band);
  }
}

void FadeTail(std::vector<float>& s, double seconds) {
  const int n = static_cast<int>(s.size());
  const int fade = std::min(n, FramesOf(seconds));
  for (int i = 0; i < fade; ++i) s[n - 1 - i] *= static_cast<float>(i) / fade;
}

AudioClipRef MakeMono(const char* name, std::vector<float> s, float peak) {
  // Fading first means a peak inside the tail cannot hold down the level of the finished clip.
  FadeTail(s, 0.008);
  Normalise(s, peak);
  return std::make_shared<const AudioClip>(name, 1, std::move(s));
}

void AddNote(std::vector<float>& stereo, int startFrame, double hz, double seconds, double attack, double release,
             double amplitude, double pan, double brightness) {
  const int loopFrames = static_cast<int>(stereo.size() / 2);
  const int held = FramesOf(seconds);
  const int total = held + FramesOf(release);
  const double left = amplitude * std::min(1.0, 1.0 - pan);
  const double right = amplitude * std::min(1.0, 1.0 + pan);
  // A rotating phasor instead of sin() per sample (a music loop is millions of oscillator
  // samples); the 2nd and 3rd harmonics follow from it by the double- and triple-angle identities.
  const double step = kTwoPi * hz / kRate;
  const double stepCos = std::cos(step);
  const double stepSin = std::sin(step);
  // Brings the tail down to e^-5, about 0.7%, by the end of the release.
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
    // Kept aside because the sine's update on the next line still needs the old cosine.
    const double nc = c * stepCos - sn * stepSin;
    sn = sn * stepCos + c * stepSin;
    c = nc;
    const size_t f = static_cast<size_t>((startFrame + i) % loopFrames);
    stereo[2 * f] += static_cast<float>(v * left);
    stereo[2 * f + 1] += static_cast<float>(v * right);
  }
}

void AddPluck(std::vector<float>& stereo, int startFrame, double hz, double decay, double amplitude, double pan) {
  // With no held part the tail falls from the first frame, and a release of five decays makes
  // `decay` the time to drop to about 37%.
  AddNote(stereo, startFrame, hz, 0.0, 0.004, decay * 5.0, amplitude, pan, 0.35);
}

}  // namespace jw::synth
