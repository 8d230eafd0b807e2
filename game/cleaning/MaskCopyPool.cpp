/*
 * Keeps released mask textures and flag arrays for reuse. CopyOf takes an idle texture of the
 * right size or allocates one, and the deleter attached by Adopt brings it back when the last
 * owner lets go. Flag arrays have no such deleter: the caller hands them back through ReturnFlags.
 * One mutex guards both lists and the byte count.
 */
#include "game/cleaning/MaskCopyPool.h"

#include <algorithm>
#include <cstring>
#include <mutex>

namespace {

// Invariant: idleBytes equals the TextureBytes of the listed textures plus the capacities of the
// listed flag arrays, so each insertion or removal must adjust it under the same lock.
struct PoolState {
  std::mutex lock;
  std::vector<std::unique_ptr<jw::Texture2D>> textures;
  std::vector<std::vector<uint8_t>> flags;
  size_t idleBytes = 0;
  size_t idleLimit = size_t{512} << 20;
};

size_t TextureBytes(const jw::Texture2D& t) {
  return static_cast<size_t>(t.Width()) * static_cast<size_t>(t.Height()) * sizeof(jw::Color);
}

// Shared with every deleter, so a copy released after the pool's own static is gone still
// finds live state.
const std::shared_ptr<PoolState>& State() {
  static const std::shared_ptr<PoolState> state = std::make_shared<PoolState>();
  return state;
}

// Drops idle entries, oldest first, until the idle bytes fit the limit. Lock held.
void Trim(PoolState& s) {
  // Flag arrays are dropped only once no textures remain.
  while (s.idleBytes > s.idleLimit && (!s.textures.empty() || !s.flags.empty())) {
    if (!s.textures.empty()) {
      s.idleBytes -= TextureBytes(*s.textures.front());
      s.textures.erase(s.textures.begin());
    } else {
      s.idleBytes -= s.flags.front().capacity();
      s.flags.erase(s.flags.begin());
    }
  }
}

std::shared_ptr<jw::Texture2D> Adopt(std::unique_ptr<jw::Texture2D> texture) {
  // A weak reference, so outstanding copies don't keep the pool alive; once it is gone, `owned`
  // simply frees the texture.
  std::weak_ptr<PoolState> weakState = State();
  return std::shared_ptr<jw::Texture2D>(texture.release(), [weakState](jw::Texture2D* t) {
    std::unique_ptr<jw::Texture2D> owned(t);
    const std::shared_ptr<PoolState> s = weakState.lock();
    if (!s) return;
    std::lock_guard<std::mutex> guard(s->lock);
    s->idleBytes += TextureBytes(*owned);
    s->textures.push_back(std::move(owned));
    Trim(*s);
  });
}

}  // namespace

std::shared_ptr<jw::Texture2D> MaskCopyPool::CopyOf(const jw::Texture2D& source) {
  std::unique_ptr<jw::Texture2D> reused;
  {
    PoolState& s = *State();
    std::lock_guard<std::mutex> guard(s.lock);
    auto it = std::find_if(s.textures.begin(), s.textures.end(), [&](const auto& t) {
      return t->Width() == source.Width() && t->Height() == source.Height();
    });
    if (it != s.textures.end()) {
      reused = std::move(*it);
      s.textures.erase(it);
      s.idleBytes -= TextureBytes(*reused);
    }
  }
  // From here the texture is in no list, so its pixels are copied without holding the lock.
  if (!reused) return Adopt(std::make_unique<jw::Texture2D>(source));
  reused->SetPixels(source.Pixels());  // marks everything pending
  reused->SetName(source.Name());
  reused->SetWrapMode(source.WrapMode());
  reused->SetFilterMode(source.GetFilterMode());
  return Adopt(std::move(reused));
}

std::vector<uint8_t> MaskCopyPool::TakeFlags(size_t count) {
  std::vector<uint8_t> out;
  {
    PoolState& s = *State();
    std::lock_guard<std::mutex> guard(s.lock);
    // First fit by capacity: a request for 100 flags may take an array of 4096, and then 4096
    // bytes leave the idle count.
    auto it = std::find_if(s.flags.begin(), s.flags.end(), [&](const auto& f) { return f.capacity() >= count; });
    if (it != s.flags.end()) {
      out = std::move(*it);
      s.flags.erase(it);
      s.idleBytes -= out.capacity();
    }
  }
  // Clears the previous user's values and sets the exact size; a reused array needs no
  // reallocation.
  out.assign(count, 0);
  return out;
}

void MaskCopyPool::ReturnFlags(std::vector<uint8_t>&& flags) {
  if (flags.capacity() == 0) return;
  PoolState& s = *State();
  std::lock_guard<std::mutex> guard(s.lock);
  // Counted before the move, which takes the capacity away from `flags`.
  s.idleBytes += flags.capacity();
  s.flags.push_back(std::move(flags));
  flags = {};
  Trim(s);
}

size_t MaskCopyPool::IdleBytes() {
  PoolState& s = *State();
  std::lock_guard<std::mutex> guard(s.lock);
  return s.idleBytes;
}

void MaskCopyPool::SetIdleLimitBytes(size_t bytes) {
  PoolState& s = *State();
  std::lock_guard<std::mutex> guard(s.lock);
  s.idleLimit = bytes;
  // Lowering the limit frees the excess at once.
  Trim(s);
}

void MaskCopyPool::Clear() {
  PoolState& s = *State();
  std::lock_guard<std::mutex> guard(s.lock);
  s.textures.clear();
  s.flags.clear();
  s.idleBytes = 0;
}
