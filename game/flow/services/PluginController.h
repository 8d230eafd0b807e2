// Starts the advert service and connects its notifications to the game: the blocker panel
// while an advert needs the screen, silence while a full-screen advert plays, the banner frame
// with the current menu's safe-area refit, and the counting and reporting of earned rewards and
// paid impressions. The rewards themselves are granted by the screens that ask for them.
// Safe to call more than once: each call leaves exactly one registration of every handler.
// Main thread only.
#pragma once

class PluginController {
 public:
  static void InitialiseAdverts();
};
