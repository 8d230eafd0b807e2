// Puts adverts on screen. The interface's overlays (a full-screen advert with a countdown and
// a close button, the banner strip) implement this; InstantAdvertPresenter shows nothing and
// reports every full-screen advert as watched to the end (headless runs, tests).
// Called on the main thread; `done` must be called once, on the main thread.
#pragma once

#include <functional>
#include <string>

#include "game/model/services/IAdvertNetwork.h"

enum class KTAdvertOutcome {
  Completed,  // watched to the end: a rewarded advert pays out
  Closed,     // closed early: no reward
  Failed,     // could not be shown
};

class IAdvertPresenter {
 public:
  virtual ~IAdvertPresenter() = default;
  virtual void ShowFullScreenAdvert(KTAdFormat format, const std::string& placement,
                                    std::function<void(KTAdvertOutcome)> done) = 0;
  virtual void SetBannerVisible(bool visible) = 0;
};

class InstantAdvertPresenter : public IAdvertPresenter {
 public:
  explicit InstantAdvertPresenter(KTAdvertOutcome outcome = KTAdvertOutcome::Completed) : outcome(outcome) {}
  void ShowFullScreenAdvert(KTAdFormat, const std::string&, std::function<void(KTAdvertOutcome)> done) override {
    done(outcome);
  }
  void SetBannerVisible(bool visible) override { bannerVisible = visible; }
  bool BannerVisible() const { return bannerVisible; }

 private:
  KTAdvertOutcome outcome;
  bool bannerVisible = false;
};
