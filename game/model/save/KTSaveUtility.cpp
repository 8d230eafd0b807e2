#include "game/model/save/KTSaveUtility.h"

#include "engine/prefs/PreferenceStore.h"

namespace {

// Built on first use and never destroyed, so saved values in statics may unsubscribe at exit.
jw::Event<>& ResetIsLoaded() {
  static auto* broadcast = new jw::Event<>();
  return *broadcast;
}

}  // namespace

jw::ListenerId KTSaveUtility::SubscribeResetIsLoaded(std::function<void()> listener) {
  return ResetIsLoaded().Subscribe(std::move(listener));
}

void KTSaveUtility::UnsubscribeResetIsLoaded(jw::ListenerId id) { ResetIsLoaded().Unsubscribe(id); }

size_t KTSaveUtility::ResetIsLoadedCount() { return ResetIsLoaded().Count(); }

void KTSaveUtility::ResetKTSaveClasses() {
  if (!ResetIsLoaded().Empty()) ResetIsLoaded().Invoke();
}

bool KTSaveUtility::SaveAll() { return jw::PreferenceStore::Current().Save(); }
