// A still interface layout that shows every drawing feature of the interface renderer in a
// fixed place: the built-in icons with their names, the three fill methods, rounded panels,
// rich text with colours and an inline sprite, a half-transparent canvas group. Opened with
// --scene gallery; the window tests check its screenshot pixel by pixel.
#pragma once

namespace jw {
class SceneManager;
}

constexpr int kGallerySceneIndex = 101;

void RegisterGalleryScene(jw::SceneManager& scenes);
