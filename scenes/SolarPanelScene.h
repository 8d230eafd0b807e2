// A small scene of its own for the solar panel: a camera looking down at one dirty panel that
// the player scrubs by dragging the mouse or a finger over it, with a label of the dirt left.
// Opened with --scene solar.
#pragma once

namespace jw {
class SceneManager;
}

constexpr int kSolarPanelSceneIndex = 102;

void RegisterSolarPanelScene(jw::SceneManager& scenes);
