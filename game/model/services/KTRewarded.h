// Rewarded adverts. Show(_placement, _onComplete, _onFail) raises the advert blocker (true)
// at once, then asks the network; exactly one of _onComplete (the advert was watched to the
// end: reward) or _onFail runs, always on the main thread and never inside Show itself. The
// blocker is lowered (false) before either runs. A Show while another rewarded advert is
// under way fails. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

class KTRewarded {
 public:
  void Show(const std::string& _placement, std::function<void()> _onComplete, std::function<void()> _onFail);
  bool IsBusy() const { return busy; }

 private:
  struct Request;
  void OnReady(const std::shared_ptr<Request>& request, bool ready);
  void Finish(const std::shared_ptr<Request>& request, bool rewarded);

  bool busy = false;
};
