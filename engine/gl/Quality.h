// What each quality level ("Low", "Medium", "High", QualitySettings' names) changes in the
// renderer. Every step up is visible and measurable: the 3D view's resolution scale (the
// interface always draws at full resolution), multisampling, shadow maps and the shading's
// cost (0: Lambert with the ambient as its reflection, 1: GGX specular, 2: GGX with the clear
// coat and the finer surface detail a registered surface may draw).
#pragma once

namespace jw {

struct QualityProfile {
  const char* name = "High";
  float resolutionScale = 1.0f;  // of the window, for the 3D view
  int msaaSamples = 4;           // 0: none
  bool shadows = true;
  int shadowMapSize = 1024;
  int shading = 2;
};

inline QualityProfile QualityProfileFor(int level) {
  if (level <= 0) return {"Low", 0.3f, 0, false, 0, 0};
  if (level == 1) return {"Medium", 0.7f, 2, false, 0, 1};
  return {"High", 1.0f, 4, true, 1024, 2};
}

}  // namespace jw
