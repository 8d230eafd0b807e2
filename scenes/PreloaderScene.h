// The preloader scene: a plain screen with the game's name, a spinning icon and the load
// percentage, the consent form (unless a test scripts consent), and the PreloaderController
// that settles consent, starts the adverts and loads the main scene behind it.
#pragma once

namespace jw {
class SceneManager;
}

struct PreloaderSceneOptions {
  // The consent overlay becomes the consent service's presenter (tests script their own).
  bool overlays = true;
};

void RegisterPreloaderScene(jw::SceneManager& scenes, const PreloaderSceneOptions& options = {});
