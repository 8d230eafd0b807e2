/*
 * Keeps the two pieces of state behind saved values: the list of reset listeners, and a count of
 * open flush batches with a note of whether a flush was asked for. SaveAll writes at once when no
 * batch is open; otherwise the last batch to close writes.
 */
#include "game/model/save/KTSaveUtility.h"

#include "engine/prefs/PreferenceStore.h"

namespace {

// Built on first use and never destroyed, so saved values in statics may unsubscribe at exit.
jw::Event<>& ResetIsLoaded() {
  static auto* broadcast = new jw::Event<>();
  return *broadcast;
}

struct Batching {
  int depth = 0;
  bool flushAsked = false;
};

Batching& Batch() {
  static Batching batching;
  return batching;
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

bool KTSaveUtility::SaveAll() {
  if (Batch().depth > 0) {
    Batch().flushAsked = true;
    return true;
  }
  return jw::PreferenceStore::Current().Save();
}

KTSave::FlushBatch::FlushBatch() { ++Batch().depth; }

KTSave::FlushBatch::~FlushBatch() {
  Batching& batch = Batch();
  // A nested batch only lowers the depth, say 2 to 1, and leaves the request for the outermost
  // one.
  if (--batch.depth > 0 || !batch.flushAsked) return;
  batch.flushAsked = false;
  jw::PreferenceStore::Current().Save();
}
