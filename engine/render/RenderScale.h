// The 3D view's dynamic resolution: a controller that lowers the view's scale while frames come
// late and raises it again when they come early, so a phone holds its frame rate (the interface
// is drawn at full resolution whatever the scale); and the size of the view's target from the
// window, the quality level's scale, the controller's and a pixel budget.
//
// The controller is fed the interval between shown frames. At the display's rate a frame on
// time says nothing about the headroom, so after holding the target for a while it tries one
// step up; a step up that then comes late is taken back and the next try waits twice as long.
// Decisions use the median of a window of frames, so a single slow frame (a level being built)
// moves nothing, and intervals longer than a stall are left out (a page in the background, a
// menu that draws only when something changes). Plain arithmetic: no clock, no GL.
#pragma once

#include <vector>

namespace jw {

class RenderScaleController {
 public:
  struct Settings {
    float floor = 0.5f;
    float ceiling = 1.0f;
    float step = 0.1f;
    int window = 24;               // frames in a decision's median
    double lateFactor = 1.2;       // median above target x this: a step down
    double earlyFactor = 0.8;      // median below target x this: a step up at once
    double probeSeconds = 3.0;     // on time this long: try a step up
    double maxProbeSeconds = 48.0;
    double stallSeconds = 0.25;    // a longer interval is no frame of the game's load
  };

  RenderScaleController();
  explicit RenderScaleController(Settings settings);

  // Frames a second to hold (30 or 60 are the player's choices); <= 0 switches the controller
  // off (the scale goes to the ceiling and stays).
  void SetTargetFrameRate(int fps);
  int TargetFrameRate() const { return fps; }
  bool Enabled() const { return fps > 0; }

  // One shown frame `seconds` after the last; answers the scale for the next frame.
  float Update(double seconds);
  float Scale() const { return scale; }
  // Back to the ceiling with a fresh window (a new target, a new quality level).
  void Reset();

  int Changes() const { return changes; }

 private:
  void Clear();

  Settings settings;
  int fps = 0;
  float scale = 1.0f;
  int stepsDown = 0;
  std::vector<double> frames;
  double onTimeSeconds = 0.0;
  double probeWait = 0.0;
  bool probing = false;  // the last step was a try upwards, not yet confirmed
  int changes = 0;
};

struct TargetSize {
  int width = 1;
  int height = 1;
};

// The 3D view's target for a `width` x `height` window: scaled by the quality level's and the
// controller's scales, then down to at most `maxPixels` pixels (<= 0: no limit), never below 1.
TargetSize SceneTargetSize(int width, int height, float qualityScale, float dynamicScale, long long maxPixels);

}  // namespace jw
