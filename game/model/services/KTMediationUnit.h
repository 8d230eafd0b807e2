// A mediated advert network handed to KTAdvertManager::Create. The game mediates one
// partner network.
#pragma once

#include <string>

class KTMediationUnit {
 public:
  virtual ~KTMediationUnit() = default;
  virtual std::string NetworkName() const = 0;
};

class PartnerAdsMediation : public KTMediationUnit {
 public:
  std::string NetworkName() const override { return "PartnerAds"; }
};
