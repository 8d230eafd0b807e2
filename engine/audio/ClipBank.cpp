/*
 * Makes clips on demand under one lock per slot, so different clips can be made at the same time.
 * The Prepare worker simply calls Get for each index in turn.
 */
#include "engine/audio/ClipBank.h"

#include "engine/core/Background.h"

namespace jw {

ClipBank::ClipBank(std::vector<Recipe> recipeList)
    : recipes(std::move(recipeList)), slots(std::make_unique<Slot[]>(recipes.size())) {}

ClipBank::~ClipBank() {
  stopping = true;
  std::lock_guard<std::mutex> guard(workerLock);
  if (worker.valid()) worker.wait();
}

AudioClipRef ClipBank::Get(size_t index) {
  if (index >= recipes.size()) return nullptr;
  Slot& slot = slots[index];
  std::lock_guard<std::mutex> guard(slot.lock);
  // A recipe that returns null leaves the slot empty and runs again next time.
  if (!slot.clip && recipes[index]) slot.clip = recipes[index]();
  return slot.clip;
}

void ClipBank::Prepare() {
  std::lock_guard<std::mutex> guard(workerLock);
  if (worker.valid() || stopping) return;
  worker = RunInBackground([this] {
    for (size_t i = 0; i < recipes.size() && !stopping; ++i) Get(i);
  });
}

}  // namespace jw
