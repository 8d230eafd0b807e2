// Starts the advert service and connects its notifications to the game: the input blocker
// while an advert needs the screen, silence during full-screen adverts, the banner frame with
// the current menu's safe-area refit (on the main thread), and the counting and reporting of
// earned rewards and paid impressions. The rewards themselves are paid by the screens that ask
// for them. Safe to run any number of times: the listeners are cleared and the same handlers
// registered again, so each notification has exactly one.
#pragma once

#include "engine/core/Component.h"

class PluginController : public jw::Component {
 public:
  static void InitialiseAdverts();
};
