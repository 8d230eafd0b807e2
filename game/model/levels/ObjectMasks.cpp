/*
 * Makes an object's dirt masks and keeps one set in a process-wide slot. Make spreads the parts
 * over threads, and each part goes through generation, reach clearing, red sum and dominant colour
 * in that order. Prepare puts a future in the slot while its worker still runs, so For with the
 * same recipe waits for it instead of making the masks twice. The lock guards only the slot's
 * fields and is not held while masks are made or waited for.
 */
#include "game/model/levels/ObjectMasks.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <future>
#include <mutex>
#include <system_error>
#include <thread>

#include "engine/render/MaskGenerator.h"
#include "game/model/levels/DirtRecipe.h"
#include "game/model/cleaning/LevelItemPart.h"

namespace jetwash {

namespace {

using Masks = std::shared_ptr<const ObjectMasks>;

struct Kept {
  std::mutex lock;
  std::shared_ptr<const ObjectRecipe> recipe;
  std::shared_future<Masks> masks;
  std::thread worker;  // the last Prepare's; joined before the next one starts

  // Destroying a std::thread that is still joinable ends the program, so a running worker is
  // waited for at exit.
  ~Kept() {
    if (worker.joinable()) worker.join();
  }
};

Kept& State() {
  static Kept kept;
  return kept;
}

// Wraps finished masks in an already fulfilled future, so the slot reads the same whether its
// masks are done or still being made.
std::shared_future<Masks> Ready(Masks masks) {
  std::promise<Masks> promise;
  promise.set_value(std::move(masks));
  return promise.get_future().share();
}

}  // namespace

size_t ObjectMasks::Bytes() const {
  size_t bytes = 0;
  for (const auto& mask : byPart) bytes += mask ? mask->PixelBytes() : 0;
  return bytes;
}

std::shared_ptr<jw::Texture2D> ObjectMasks::Generated(const PartRecipe& part, const DirtContext* context) {
  if (part.dirt.empty() || !part.mesh) {
    // Kept in the format the GPU samples: parts copy it byte for byte.
    return jw::MaskGenerator::Generate(part.mask, jw::TextureFormat::RGBA8);
  }
  if (context != nullptr) return DirtPainter::Paint(part, *context);
  // A recipe of just this part: floor, top and heightmap then come from it alone, and no other
  // part can cover it.
  ObjectRecipe alone;
  alone.parts.push_back(part);
  return DirtPainter::Paint(part, DirtContext::Of(alone));
}

std::shared_ptr<jw::Texture2D> ObjectMasks::MakePart(const PartRecipe& part, const DirtContext* context) {
  if (!part.cleanable) return nullptr;
  if (part.dirtMask) return part.dirtMask;
  if (!part.reach) return nullptr;  // not loaded as content: no size, no dirt
  auto mask = Generated(part, context);
  if (!mask) return nullptr;
  mask->SetName(part.objectName + "_DirtMask");
  const ReachBits& reach = *part.reach;
  // The bits are indexed by this mask's pixels, so they apply only when the counts match;
  // otherwise the mask stays as generated.
  if (reach.count == mask->PixelCount()) {
    auto px = mask->Pixels32();
    // A painted mask's blue names the dirt's kind: no dirt, no kind.
    const bool kinds = !part.dirt.empty();
    for (size_t i = 0; i < px.size(); ++i) {
      if (reach.Reachable(i)) continue;
      px[i].r = 0;
      if (part.mask.alsoGreen) px[i].g = 0;
      if (kinds) px[i].b = 0;
    }
  }
  return mask;
}

std::optional<jw::Color> ObjectMasks::DominantColor(const PartRecipe& part, const jw::Texture2D& mask) {
  if (part.dirt.empty()) return std::nullopt;
  uint64_t byKind[8] = {};
  // The top three bits of blue are the kind: kind 3 is stored as 96, and 96 >> 5 is 3. Pixels
  // without red add nothing, whatever their blue.
  for (const jw::Color32& c : mask.Pixels32()) byKind[(c.b >> 5) & 7u] += c.r;
  // Starting from the first layer's kind with a strict comparison makes that kind win ties with
  // it, and a mask with no red at all gets the first layer's colour.
  size_t best = static_cast<size_t>(part.dirt.front().kind);
  for (size_t k = 0; k < 8; ++k) {
    if (byKind[k] > byKind[best]) best = k;
  }
  // When several layers share the winning kind, the first of them gives the colour.
  for (const DirtLayer& layer : part.dirt) {
    if (static_cast<size_t>(layer.kind) == best) return layer.color;
  }
  return part.dirt.front().color;
}

Masks ObjectMasks::Make(const ObjectRecipe& recipe) {
  auto out = std::make_shared<ObjectMasks>();
  const size_t n = recipe.parts.size();
  out->byPart.resize(n);
  out->redSums.assign(n, 0.0f);
  out->dirtColors.assign(n, std::nullopt);
  std::vector<size_t> todo;
  for (size_t i = 0; i < n; ++i) {
    const PartRecipe& p = recipe.parts[i];
    if (p.cleanable && (p.dirtMask || p.reach)) todo.push_back(i);
  }
  // Largest first, so one big part does not start last and hold up the rest.
  std::sort(todo.begin(), todo.end(), [&](size_t a, size_t b) {
    const auto pixels = [&](size_t i) {
      const PartRecipe& p = recipe.parts[i];
      return p.dirtMask ? p.dirtMask->PixelCount() : static_cast<size_t>(p.mask.width) * static_cast<size_t>(p.mask.height);
    };
    return pixels(a) > pixels(b);
  });
  // What the dirt layers see of the whole object, worked out once for all its parts.
  const bool painted = std::any_of(todo.begin(), todo.end(), [&](size_t i) { return !recipe.parts[i].dirt.empty(); });
  const DirtContext context = painted ? DirtContext::Of(recipe) : DirtContext{};
  std::atomic<size_t> next{0};
  const auto work = [&] {
    // Each thread claims an index by atomic increment, so no two write the same element. The
    // output vectors were sized beforehand and do not move, so no lock is needed.
    for (size_t k = next++; k < todo.size(); k = next++) {
      const size_t i = todo[k];
      out->byPart[i] = MakePart(recipe.parts[i], &context);
      if (out->byPart[i]) {
        // Summed after MakePart has cleared the unreachable pixels, so dirt that no spray can
        // reach is not counted.
        out->redSums[i] = LevelItemPart::SumRed(*out->byPart[i]);
        out->dirtColors[i] = DominantColor(recipe.parts[i], *out->byPart[i]);
      }
    }
  };
  // The calling thread counts as a worker: three parts on eight hardware threads give three
  // workers, two of them started here. hardware_concurrency may return 0, hence the lower bound of
  // 1.
  const size_t workers = std::min<size_t>(todo.size(), std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
  std::vector<std::thread> threads;
  for (size_t t = 1; t < workers; ++t) threads.emplace_back(work);
  work();
  for (std::thread& t : threads) t.join();
  return out;
}

Masks ObjectMasks::For(const std::shared_ptr<const ObjectRecipe>& recipe) {
  if (!recipe) return nullptr;
  Kept& k = State();
  std::shared_future<Masks> pending;
  {
    std::lock_guard<std::mutex> guard(k.lock);
    // Recipes are matched by pointer, so an equal recipe in another object gets its masks made
    // anew.
    if (k.recipe == recipe && k.masks.valid()) pending = k.masks;
  }
  // Waits outside the lock if the worker is still busy, and rethrows what Make threw there.
  if (pending.valid()) return pending.get();
  Masks made = Make(*recipe);
  std::lock_guard<std::mutex> guard(k.lock);
  // A Prepare of another recipe may still be running. Its thread stays in `worker`, to be joined
  // by the next Prepare that starts one, by Release or at exit.
  k.recipe = recipe;
  k.masks = Ready(made);
  return made;
}

void ObjectMasks::Prepare(const std::shared_ptr<const ObjectRecipe>& recipe) {
  if (!recipe) return;
  Kept& k = State();
  std::thread previous;
  {
    std::lock_guard<std::mutex> guard(k.lock);
    if (k.recipe == recipe && k.masks.valid()) return;
    // Moving the thread out leaves k.worker empty, which the assignment at the end needs:
    // assigning over a joinable thread ends the program. It also lets the join happen without the
    // lock.
    previous = std::move(k.worker);
  }
  if (previous.joinable()) previous.join();
  auto promise = std::make_shared<std::promise<Masks>>();
  std::shared_future<Masks> future = promise->get_future().share();
  std::thread worker;
  try {
    worker = std::thread([recipe, promise] {
      try {
        promise->set_value(Make(*recipe));
      } catch (...) {
        // An exception leaving a thread's function would end the program, so it travels through
        // the future to whoever calls For.
        promise->set_exception(std::current_exception());
      }
    });
  } catch (const std::system_error&) {
    return;  // no threads here (the web build): For makes them when the level is built
  }
  std::lock_guard<std::mutex> guard(k.lock);
  k.recipe = recipe;
  k.masks = std::move(future);
  k.worker = std::move(worker);
}

std::shared_ptr<const ObjectRecipe> ObjectMasks::KeptRecipe() {
  Kept& k = State();
  std::lock_guard<std::mutex> guard(k.lock);
  return k.recipe;
}

void ObjectMasks::Release() {
  Kept& k = State();
  // Both are moved out under the lock; the join then runs without it, and this reference to the
  // masks goes when the function returns.
  std::thread worker;
  std::shared_future<Masks> masks;
  {
    std::lock_guard<std::mutex> guard(k.lock);
    worker = std::move(k.worker);
    masks = std::move(k.masks);
    k.recipe.reset();
  }
  if (worker.joinable()) worker.join();
}

}  // namespace jetwash
