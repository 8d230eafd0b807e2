// The overall game state of the main scene: StartGame when a level has been shown, EndGame
// when it closes, PauseGame (which nothing in the game calls). Every frame it marks the cached
// clock stale and copies the frame's delta time; one second after the scene starts it starts
// the adverts when consent allows.
// One per main scene; Instance() is set when the component is created. Main thread only.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Handle.h"

class GameController : public jw::Component {
 public:
  GameController();
  ~GameController() override;

  static GameController* Instance() { return instance.Get(); }

  void StartGame();
  void PauseGame();
  void EndGame();

 protected:
  void Start() override;
  void Update() override;

 private:
  jw::Coroutine StartUp();

  static inline jw::Handle<GameController> instance;
};
