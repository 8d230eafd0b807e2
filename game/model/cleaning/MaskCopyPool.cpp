#include "game/model/cleaning/MaskCopyPool.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <mutex>

#include "game/model/levels/ContentDatabase.h"
#include "game/model/levels/ObjectRecipe.h"

namespace jetwash {

namespace {

struct PoolState {
  std::mutex lock;
  std::vector<std::unique_ptr<jw::Texture2D>> textures;
  std::vector<std::vector<uint8_t>> flags;
  size_t idleBytes = 0;
  size_t idleLimit = size_t{512} << 20;
  MaskCopyPool::Counts counts;
};

// Copies are kept in the format the GPU samples, whatever the source's format.
constexpr jw::TextureFormat kCopyFormat = jw::TextureFormat::RGBA8;

size_t TextureBytes(int width, int height) {
  return static_cast<size_t>(width) * static_cast<size_t>(height) * sizeof(jw::Color32);
}

size_t TextureBytes(const jw::Texture2D& t) { return t.PixelBytes(); }

struct MaskSize {
  int width = 0;
  int height = 0;
  size_t Pixels() const { return static_cast<size_t>(width) * static_cast<size_t>(height); }
};

// The sizes a level start of `recipe` copies: one per cleanable part with a mask (given, or
// made from the size and reach fixed at content load; see ObjectMasks).
std::vector<MaskSize> MaskSizes(const ObjectRecipe& recipe) {
  std::vector<MaskSize> out;
  for (const PartRecipe& part : recipe.parts) {
    if (!part.cleanable) continue;
    if (part.dirtMask) {
      out.push_back({part.dirtMask->Width(), part.dirtMask->Height()});
    } else if (part.reach) {
      out.push_back({part.mask.width, part.mask.height});
    }
  }
  return out;
}

// Index of the smallest flag array of at least `count` bytes not taken yet, or -1. Smallest,
// so a small part never takes the array a larger part of the same level needs.
long BestFitFlags(const std::vector<std::vector<uint8_t>>& flags, const std::vector<bool>* taken, size_t count) {
  long best = -1;
  for (size_t i = 0; i < flags.size(); ++i) {
    if ((taken != nullptr && (*taken)[i]) || flags[i].capacity() < count) continue;
    if (best < 0 || flags[i].capacity() < flags[static_cast<size_t>(best)].capacity()) best = static_cast<long>(i);
  }
  return best;
}

// Shared with every deleter, so a copy released after the pool's own static is gone still
// finds live state.
const std::shared_ptr<PoolState>& State() {
  static const std::shared_ptr<PoolState> state = std::make_shared<PoolState>();
  return state;
}

// Drops idle entries, oldest first, until the idle bytes fit the limit. Lock held.
void Trim(PoolState& s) {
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
      ++s.counts.copiesReused;
    } else {
      ++s.counts.copiesMade;
    }
  }
  if (!reused) {
    if (source.Format() == kCopyFormat) return Adopt(std::make_unique<jw::Texture2D>(source));
    reused = std::make_unique<jw::Texture2D>(source.Width(), source.Height(), jw::Color::Clear(), kCopyFormat);
  }
  // Both mark everything pending; an RGBA8 source is copied byte for byte.
  if (source.Format() == jw::TextureFormat::RGBA8) {
    reused->SetPixels32(source.Pixels32());
  } else {
    reused->SetPixels(source.Pixels());
  }
  reused->SetName(source.Name());
  reused->SetWrapMode(source.WrapMode());
  reused->SetFilterMode(source.GetFilterMode());
  // A reused copy keeps its id, and the renderer may still hold the last play's pixels under
  // it: a new version with everything applied makes it send them all before the next draw.
  reused->Apply();
  return Adopt(std::move(reused));
}

std::vector<uint8_t> MaskCopyPool::TakeFlags(size_t count) {
  std::vector<uint8_t> out;
  {
    PoolState& s = *State();
    std::lock_guard<std::mutex> guard(s.lock);
    const long best = BestFitFlags(s.flags, nullptr, count);
    if (best >= 0) {
      const auto it = s.flags.begin() + best;
      out = std::move(*it);
      s.flags.erase(it);
      s.idleBytes -= out.capacity();
      ++s.counts.flagsReused;
    } else if (count > 0) {
      ++s.counts.flagsMade;
    }
  }
  out.assign(count, 0);
  return out;
}

void MaskCopyPool::ReturnFlags(std::vector<uint8_t>&& flags) {
  if (flags.capacity() == 0) return;
  PoolState& s = *State();
  std::lock_guard<std::mutex> guard(s.lock);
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
  Trim(s);
}

void MaskCopyPool::Clear() {
  PoolState& s = *State();
  std::lock_guard<std::mutex> guard(s.lock);
  s.textures.clear();
  s.flags.clear();
  s.idleBytes = 0;
}

size_t MaskCopyPool::Warm(const ObjectRecipe& recipe) {
  // One warm-up at a time, so two callers never both fill the same shortfall.
  static std::mutex warmLock;
  std::lock_guard<std::mutex> warmGuard(warmLock);

  const std::vector<MaskSize> sizes = MaskSizes(recipe);
  std::vector<MaskSize> texturesToMake;
  std::vector<size_t> flagsToMake;
  size_t budget = 0;
  {
    PoolState& s = *State();
    std::lock_guard<std::mutex> guard(s.lock);
    std::vector<bool> textureTaken(s.textures.size(), false);
    for (const MaskSize& size : sizes) {
      bool found = false;
      for (size_t i = 0; i < s.textures.size() && !found; ++i) {
        found = !textureTaken[i] && s.textures[i]->Width() == size.width && s.textures[i]->Height() == size.height;
        if (found) textureTaken[i] = true;
      }
      if (!found) texturesToMake.push_back(size);
    }
    // Largest first, each taking the smallest idle array that fits.
    std::vector<size_t> counts;
    for (const MaskSize& size : sizes) counts.push_back(size.Pixels());
    std::sort(counts.begin(), counts.end(), std::greater<>());
    std::vector<bool> flagsTaken(s.flags.size(), false);
    for (const size_t count : counts) {
      const long best = BestFitFlags(s.flags, &flagsTaken, count);
      if (best >= 0) {
        flagsTaken[static_cast<size_t>(best)] = true;
      } else {
        flagsToMake.push_back(count);
      }
    }
    budget = s.idleLimit > s.idleBytes ? s.idleLimit - s.idleBytes : 0;
  }

  // Made outside the lock: touching fresh memory is the slow part. Every byte is written (not
  // zero, so no allocator can hand out untouched zero pages instead); the level start
  // overwrites them all anyway. Copies first: they are 4 of every 5 bytes a part needs.
  std::vector<std::unique_ptr<jw::Texture2D>> textures;
  std::vector<std::vector<uint8_t>> flags;
  size_t bytes = 0;
  for (const MaskSize& size : texturesToMake) {
    const size_t b = TextureBytes(size.width, size.height);
    if (bytes + b > budget) continue;
    textures.push_back(std::make_unique<jw::Texture2D>(size.width, size.height, jw::Color::Black(), kCopyFormat));
    bytes += b;
  }
  for (const size_t count : flagsToMake) {
    if (bytes + count > budget) continue;
    flags.emplace_back(count, uint8_t{1});
    bytes += flags.back().capacity();
  }
  if (textures.empty() && flags.empty()) return 0;

  PoolState& s = *State();
  std::lock_guard<std::mutex> guard(s.lock);
  s.counts.texturesWarmed += textures.size();
  s.counts.flagsWarmed += flags.size();
  for (auto& t : textures) s.textures.push_back(std::move(t));
  for (auto& f : flags) s.flags.push_back(std::move(f));
  s.idleBytes += bytes;
  Trim(s);  // a level may have released copies meanwhile
  return bytes;
}

namespace {

// The object of level `levelIndex`; none when there is no such level.
const ObjectRecipe* LevelRecipe(const ContentDatabase& content, int levelIndex) {
  const auto& list = content.Levels().levelList;
  if (levelIndex < 0 || static_cast<size_t>(levelIndex) >= list.size()) return nullptr;
  return list[static_cast<size_t>(levelIndex)].levelItemRecipe.get();
}

}  // namespace

size_t MaskCopyPool::Warm(const ContentDatabase& content, int levelIndex) {
  const ObjectRecipe* recipe = LevelRecipe(content, levelIndex);
  return recipe != nullptr ? Warm(*recipe) : 0;
}

size_t MaskCopyPool::LevelBytes(const ContentDatabase& content, int levelIndex) {
  const ObjectRecipe* recipe = LevelRecipe(content, levelIndex);
  size_t bytes = 0;
  if (recipe != nullptr) {
    for (const MaskSize& size : MaskSizes(*recipe)) bytes += size.Pixels() * (sizeof(jw::Color32) + 1);
  }
  return bytes;
}

int MaskCopyPool::LargestLevel(const ContentDatabase& content) {
  const auto& list = content.Levels().levelList;
  int largest = -1;
  size_t largestBytes = 0;
  for (size_t i = 0; i < list.size(); ++i) {
    if (!list[i].levelItemRecipe) continue;
    const size_t bytes = LevelBytes(content, static_cast<int>(i));
    if (largest < 0 || bytes > largestBytes) {
      largest = static_cast<int>(i);
      largestBytes = bytes;
    }
  }
  return largest;
}

void MaskCopyPool::FitIdleLimitTo(const ContentDatabase& content) {
  const int largest = LargestLevel(content);
  if (largest >= 0) SetIdleLimitBytes(2 * LevelBytes(content, largest));  // no level: nothing to fit to
}

MaskCopyPool::Counts MaskCopyPool::Totals() {
  PoolState& s = *State();
  std::lock_guard<std::mutex> guard(s.lock);
  return s.counts;
}

}  // namespace jetwash
