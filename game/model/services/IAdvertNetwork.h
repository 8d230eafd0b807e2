// The advert network behind KTAdvertManager: loads adverts and says whether one is ready.
// Answers may come from any thread (the facade moves them to the main thread).
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "game/model/services/KTMediationUnit.h"
#include "game/model/services/KTPaidAdImpressionData.h"

enum class KTAdFormat { Banner, Interstitial, Rewarded };

class IAdvertNetwork {
 public:
  virtual ~IAdvertNetwork() = default;
  // Starts loading an advert of every format; further calls keep what is loaded.
  virtual void Start(const std::vector<std::shared_ptr<KTMediationUnit>>& units) = 0;
  // Calls `answer` exactly once: true when an advert of `format` is ready to show.
  virtual void RequestAdvert(KTAdFormat format, std::function<void(bool ready)> answer) = 0;
  // The ready advert of `format` was shown; load the next one.
  virtual void Consume(KTAdFormat format) = 0;
  virtual KTPaidAdImpressionData Impression(KTAdFormat format) const = 0;
  // Answers every open request with false and ends any worker thread.
  virtual void Stop() = 0;
};
