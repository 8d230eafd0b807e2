// Full-screen advert between levels. Show puts one on screen if one is ready; otherwise it
// does nothing. Opening and closing listeners bracket it. Main thread only.
#pragma once

class KTInterstitial {
 public:
  void Show();
  bool IsShowing() const { return showing; }

 private:
  void OnReady(bool ready);
  bool showing = false;
};
