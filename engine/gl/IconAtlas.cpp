/*
 * Draws a fixed set of icons into one RGBA8 image by asking a small function per icon for the
 * colour at each sample point. The order in Definitions() fixes each icon's cell for DrawCell(),
 * Find() and the kept file alike. Shared() hands out a single atlas: Prepare() starts a background
 * task that reads the file set by SetKeptFile() or, if Read() turns it down, draws the icons with
 * several threads. Write() stores an atlas in the form Read() accepts, and MipLevels() derives the
 * smaller images.
 */
#include "engine/gl/IconAtlas.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstring>
#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <span>
#include <string>

#include "engine/core/Background.h"
#include "engine/core/BytesHash.h"
#include "engine/core/FileBytes.h"

namespace jw {
namespace {

struct P {
  float x, y;
};
struct Rgba {
  float r = 0, g = 0, b = 0, a = 0;
};

// Distances here are at most a few units, so the plain square root is exact enough and far
// cheaper than hypot's overflow-safe path (which took a third of the atlas's time).
float Length(float x, float y) { return std::sqrt(x * x + y * y); }

// Signed distances in the icon's square, -1..1 on both axes, y up.
float Circle(P p, P c, float r) { return Length(p.x - c.x, p.y - c.y) - r; }
float Box(P p, P c, P half, float radius = 0.0f) {
  const float dx = std::fabs(p.x - c.x) - half.x + radius;
  const float dy = std::fabs(p.y - c.y) - half.y + radius;
  const float ox = std::max(dx, 0.0f), oy = std::max(dy, 0.0f);
  return Length(ox, oy) + std::min(std::max(dx, dy), 0.0f) - radius;
}
// Measures to the nearest point of a-b, found by projecting p and clamping t to the ends, which
// gives round caps. a and b must differ, or the division is 0 / 0.
float Segment(P p, P a, P b, float halfWidth) {
  const float bx = b.x - a.x, by = b.y - a.y;
  const float t = std::clamp(((p.x - a.x) * bx + (p.y - a.y) * by) / (bx * bx + by * by), 0.0f, 1.0f);
  return Length(p.x - a.x - bx * t, p.y - a.y - by * t) - halfWidth;
}
// Even-odd rule: each edge crossed by a ray from p towards +x flips the result. j trails i, so the
// last point joins the first.
bool InPolygon(P p, std::span<const P> poly) {
  bool inside = false;
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    // The one-sided `>` counts a corner once where the outline passes through it, and skips level
    // edges, so the divisor below is never zero.
    if ((poly[i].y > p.y) != (poly[j].y > p.y) &&
        p.x < (poly[j].x - poly[i].x) * (p.y - poly[i].y) / (poly[j].y - poly[i].y) + poly[i].x) {
      inside = !inside;
    }
  }
  return inside;
}
struct Turn {
  float c, s;
};
Turn TurnOf(float degrees) {
  const float a = degrees * 3.14159265f / 180.0f;
  return {std::cos(a), std::sin(a)};
}
P Rotate(P p, Turn t) { return {p.x * t.c - p.y * t.s, p.x * t.s + p.y * t.c}; }
Rgba Solid(float r, float g, float b) { return {r, g, b, 1.0f}; }
const Rgba kWhite = Solid(1, 1, 1);
const Rgba kNone{};

std::vector<P> StarPolygon(float outer, float inner, P centre = {0, 0}) {
  std::vector<P> pts;
  for (int i = 0; i < 10; ++i) {
    const float a = (90.0f + 36.0f * static_cast<float>(i)) * 3.14159265f / 180.0f;
    const float r = (i % 2 == 0) ? outer : inner;
    pts.push_back({centre.x + r * std::cos(a), centre.y + r * std::sin(a)});
  }
  return pts;
}

using IconFn = std::function<Rgba(P)>;

struct IconDef {
  const char* name;
  IconFn fn;
};

// The position in this list is the icon's cell index. Adding, removing or reordering names changes
// Layout(), but a changed drawing does not: without a new kVersion an older kept file would still
// be accepted.
std::vector<IconDef> Definitions() {
  static const std::vector<P> star = StarPolygon(0.95f, 0.4f, {0.0f, -0.05f});
  static const std::vector<P> gem = {{-0.85f, 0.3f}, {-0.5f, 0.72f}, {0.5f, 0.72f}, {0.85f, 0.3f}, {0.0f, -0.88f}};
  return {
      {"coin", [](P p) {
         // Tests run from the outside in and the first match wins: rim from 0.78 to 0.92, ring
         // from 0.53 to 0.63, the upright bar, then the face split by a slanted line.
         if (Circle(p, {0, 0}, 0.92f) > 0) return kNone;
         if (Circle(p, {0, 0}, 0.78f) > 0) return Solid(0.85f, 0.58f, 0.08f);
         const float ring = std::fabs(Circle(p, {0, 0}, 0.58f)) - 0.05f;
         if (ring < 0) return Solid(0.88f, 0.62f, 0.1f);
         if (Box(p, {0, 0}, {0.09f, 0.34f}, 0.04f) < 0) return Solid(0.86f, 0.6f, 0.1f);
         return p.y > 0.35f - p.x * 0.3f ? Solid(1.0f, 0.9f, 0.45f) : Solid(1.0f, 0.8f, 0.25f);
       }},
      {"gem", [](P p) {
         if (!InPolygon(p, gem)) return kNone;
         if (std::fabs(p.y - 0.3f) < 0.035f) return Solid(0.12f, 0.55f, 0.8f);
         if (p.y > 0.3f) return std::fabs(p.x) < 0.25f ? Solid(0.75f, 0.97f, 1.0f) : Solid(0.5f, 0.9f, 1.0f);
         return p.x < 0 ? Solid(0.2f, 0.72f, 0.95f) : Solid(0.12f, 0.58f, 0.88f);
       }},
      {"lock", [](P p) {
         const float body = Box(p, {0, -0.3f}, {0.66f, 0.52f}, 0.14f);
         const float hole = std::min(Circle(p, {0, -0.2f}, 0.13f), Box(p, {0, -0.42f}, {0.055f, 0.2f}));
         if (body < 0 && hole > 0) return kWhite;
         const float shackle = std::fabs(Circle(p, {0, 0.3f}, 0.42f)) - 0.11f;
         if (shackle < 0 && p.y > 0.2f) return kWhite;
         return kNone;
       }},
      {"gear", [](P p) {
         // Built once; the initialisation of a function's static is thread-safe, which matters as
         // icons are drawn on several threads.
         static const std::array<Turn, 8> teeth = [] {
           std::array<Turn, 8> t{};
           for (int k = 0; k < 8; ++k) t[static_cast<size_t>(k)] = TurnOf(-45.0f * static_cast<float>(k));
           return t;
         }();
         float d = Circle(p, {0, 0}, 0.6f);
         for (int k = 0; k < 8; ++k) {
           // Turning the point by -45k degrees brings tooth k to the top, so one box serves for
           // all eight. It reaches from 0.52 to 0.92 and so is rooted in the 0.6 disc.
           const P q = Rotate(p, teeth[static_cast<size_t>(k)]);
           d = std::min(d, Box(q, {0, 0.72f}, {0.15f, 0.2f}, 0.04f));
         }
         if (d < 0 && Circle(p, {0, 0}, 0.26f) > 0) return kWhite;
         return kNone;
       }},
      {"back", [](P p) {
         static constexpr P kHead[] = {{-0.85f, 0.0f}, {-0.1f, 0.68f}, {-0.1f, -0.68f}};
         const bool head = InPolygon(p, kHead);
         if (head || Box(p, {0.3f, 0}, {0.5f, 0.18f}, 0.06f) < 0) return kWhite;
         return kNone;
       }},
      {"water", [](P p) {
         static constexpr P kTip[] = {{0.0f, 0.95f}, {-0.5f, -0.05f}, {0.5f, -0.05f}};
         const bool drop = Circle(p, {0, -0.28f}, 0.56f) < 0 || InPolygon(p, kTip);
         if (!drop) return kNone;
         if (Segment(p, {-0.28f, -0.05f}, {-0.18f, -0.45f}, 0.07f) < 0) return Rgba{1, 1, 1, 0.45f};
         return kWhite;
       }},
      {"rotate", [](P p) {
         const float ring = std::fabs(Circle(p, {0, 0}, 0.6f)) - 0.13f;
         const float angle = std::atan2(p.y, p.x) * 180.0f / 3.14159265f;  // -180..180
         const bool arc = ring < 0 && !(angle > 40.0f && angle < 110.0f);
         static constexpr P kArrow[] = {{0.25f, 0.58f}, {0.85f, 0.9f}, {0.75f, 0.22f}};
         const bool head = InPolygon(p, kArrow);
         return arc || head ? kWhite : kNone;
       }},
      {"crouch", [](P p) {
         float d = Circle(p, {0.18f, 0.55f}, 0.2f);
         // min() joins shapes: the result is negative where at least one of them is.
         d = std::min(d, Segment(p, {0.08f, 0.25f}, {-0.3f, -0.1f}, 0.14f));
         d = std::min(d, Segment(p, {-0.3f, -0.1f}, {0.32f, -0.28f}, 0.12f));
         d = std::min(d, Segment(p, {0.32f, -0.28f}, {0.12f, -0.78f}, 0.11f));
         d = std::min(d, Segment(p, {0.05f, 0.15f}, {0.45f, 0.0f}, 0.08f));
         d = std::min(d, Box(p, {0, -0.9f}, {0.85f, 0.05f}));
         return d < 0 ? kWhite : kNone;
       }},
      {"eye", [](P p) {
         // max() keeps the overlap of two circles, a lens with its points left and right. The
         // outline then runs from 0.13 inside the lens's edge to 0.01 outside it.
         const float almond = std::max(Circle(p, {0, -0.62f}, 1.05f), Circle(p, {0, 0.62f}, 1.05f));
         const float outline = std::fabs(almond + 0.06f) - 0.07f;
         if (outline < 0) return kWhite;
         if (Circle(p, {0, 0}, 0.3f) < 0) return Circle(p, {-0.1f, 0.1f}, 0.08f) < 0 ? Rgba{1, 1, 1, 0.35f} : kWhite;
         return kNone;
       }},
      {"pause", [](P p) {
         return Box(p, {-0.3f, 0}, {0.15f, 0.62f}, 0.06f) < 0 || Box(p, {0.3f, 0}, {0.15f, 0.62f}, 0.06f) < 0 ? kWhite : kNone;
       }},
      {"star", [](P p) {
         if (!InPolygon(p, star)) return kNone;
         return p.x < 0 ? Solid(1.0f, 0.86f, 0.3f) : Solid(1.0f, 0.74f, 0.12f);
       }},
      {"hand", [](P p) {
         float d = Box(p, {0.05f, -0.38f}, {0.45f, 0.4f}, 0.18f);
         d = std::min(d, Box(p, {-0.2f, 0.3f}, {0.12f, 0.55f}, 0.12f));
         d = std::min(d, Box(p, {0.07f, 0.0f}, {0.11f, 0.2f}, 0.1f));
         d = std::min(d, Box(p, {0.3f, -0.05f}, {0.11f, 0.18f}, 0.1f));
         d = std::min(d, Segment(p, {-0.38f, -0.45f}, {-0.62f, -0.1f}, 0.11f));
         return d < 0 ? kWhite : kNone;
       }},
      {"crosshair", [](P p) {
         float d = std::fabs(Circle(p, {0, 0}, 0.45f)) - 0.06f;
         d = std::min(d, Segment(p, {0, 0.6f}, {0, 0.95f}, 0.06f));
         d = std::min(d, Segment(p, {0, -0.6f}, {0, -0.95f}, 0.06f));
         d = std::min(d, Segment(p, {0.6f, 0}, {0.95f, 0}, 0.06f));
         d = std::min(d, Segment(p, {-0.6f, 0}, {-0.95f, 0}, 0.06f));
         d = std::min(d, Circle(p, {0, 0}, 0.08f));
         return d < 0 ? kWhite : kNone;
       }},
      {"circle", [](P p) { return Circle(p, {0, 0}, 0.97f) < 0 ? kWhite : kNone; }},
  };
}

// Lower-cases first so that prefixes match in any case. Each prefix is tried once, in this order:
// "Icons/UI/Gem" loses "icons/", then "ui/", and becomes "gem".
std::string Normalise(std::string_view name) {
  std::string s(name);
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const char* prefix : {"icon_", "icon/", "icons/", "ui/"}) {
    if (s.rfind(prefix, 0) == 0) s = s.substr(std::char_traits<char>::length(prefix));
  }
  return s;
}

// Cell i of the atlas: flat pixels sampled once, edges 4 x 4.
void DrawCell(const IconDef& def, int i, std::vector<uint8_t>& pixels, int width) {
  constexpr int kCell = IconAtlas::kCell, kColumns = IconAtlas::kColumns;
  constexpr int kSub = 4;
  {
    // Cells fill row by row from the top. Find() uses the same formula, so both must change
    // together.
    const int cx = i % kColumns * kCell;
    const int cy = i / kColumns * kCell;
    for (int y = 0; y < kCell; ++y) {
      for (int x = 0; x < kCell; ++x) {
        const auto sample = [&](float fx, float fy) {
          // A small margin keeps bilinear filtering from bleeding between cells.
          const float u = (static_cast<float>(x) + fx) / kCell;
          const float v = (static_cast<float>(y) + fy) / kCell;
          // v grows downwards in the image but y upwards in the shapes, hence the flip. The cell's
          // edge lies at 1.04, beyond the farthest-reaching shape, the crosshair, whose strokes
          // end at 0.95 + 0.06 = 1.01.
          return def.fn(P{(u * 2.0f - 1.0f) * 1.04f, (1.0f - v * 2.0f) * 1.04f});
        };
        Rgba sum;
        int taken = 0;
        const auto add = [&](const Rgba& c) {
          // Colours are weighted by alpha so that transparent samples, black in kNone, do not
          // darken an edge. With 8 of 16 samples white, sum.r and sum.a are both 8: the colour
          // stays 255 and alpha is 0.5, stored as 128.
          sum.r += c.r * c.a;
          sum.g += c.g * c.a;
          sum.b += c.b * c.a;
          sum.a += c.a;
          ++taken;
        };
        // Flat pixels (all four corners alike) need no supersampling; edges get 4 x 4.
        const Rgba corners[4] = {sample(0.1f, 0.1f), sample(0.9f, 0.1f), sample(0.1f, 0.9f), sample(0.9f, 0.9f)};
        bool flat = true;
        for (const Rgba& c : corners) {
          flat = flat && c.a == corners[0].a && c.r == corners[0].r && c.g == corners[0].g && c.b == corners[0].b;
        }
        if (flat) {
          add(corners[0]);
        } else {
          for (int sy = 0; sy < kSub; ++sy) {
            for (int sx = 0; sx < kSub; ++sx) add(sample((static_cast<float>(sx) + 0.5f) / kSub, (static_cast<float>(sy) + 0.5f) / kSub));
          }
        }
        const float a = sum.a / static_cast<float>(taken);
        // Writes stay inside cell i, which is what lets the threads share `pixels` without a lock.
        uint8_t* px = &pixels[(static_cast<size_t>(cy + y) * width + cx + x) * 4];
        // Straight (not premultiplied) alpha; colour of covered samples only.
        const float inv = sum.a > 0 ? 1.0f / sum.a : 0.0f;
        px[0] = static_cast<uint8_t>(std::lround(std::clamp(sum.r * inv, 0.0f, 1.0f) * 255.0f));
        px[1] = static_cast<uint8_t>(std::lround(std::clamp(sum.g * inv, 0.0f, 1.0f) * 255.0f));
        px[2] = static_cast<uint8_t>(std::lround(std::clamp(sum.b * inv, 0.0f, 1.0f) * 255.0f));
        px[3] = static_cast<uint8_t>(std::lround(std::clamp(a, 0.0f, 1.0f) * 255.0f));
      }
    }
  }
}

}  // namespace

const std::vector<std::string>& IconAtlas::Names() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n;
    for (const IconDef& d : Definitions()) n.push_back(d.name);
    return n;
  }();
  return names;
}

IconAtlas::IconAtlas() {
  const std::vector<IconDef> defs = Definitions();
  // Rounds up: 14 icons in 4 columns would give (14 + 3) / 4 = 4 rows. Read() repeats this sum to
  // check the file's height.
  const int rows = (static_cast<int>(defs.size()) + kColumns - 1) / kColumns;
  width = kCell * kColumns;
  height = kCell * rows;
  pixels.assign(static_cast<size_t>(width) * height * 4, 0);
  // Cells are independent: drawn side by side, each by one worker into its own pixels.
  std::atomic<size_t> next{0};
  const auto work = [&] {
    for (size_t i = next++; i < defs.size(); i = next++) DrawCell(defs[i], static_cast<int>(i), pixels, width);
  };
  // hardware_concurrency() may return 0, hence the lower bound. The calling thread works too, so
  // one thread fewer is started, and there are never more workers than icons.
  const unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
  std::vector<std::thread> threads;
  for (unsigned t = 1; t < workers && t < defs.size(); ++t) threads.emplace_back(work);
  work();
  // The threads use this function's locals by reference, so they must end before it returns.
  for (std::thread& t : threads) t.join();
}

// Adopts finished pixels without drawing; Read() uses it after its checks. `pixels` must hold
// width * height * 4 bytes.
IconAtlas::IconAtlas(int width, int height, std::vector<uint8_t> pixels) : width(width), height(height), pixels(std::move(pixels)) {}

namespace {

constexpr char kMagic[4] = {'J', 'W', 'I', 'A'};
// 24 bytes in all. Read() picks fields at the fixed offsets 4, 8, 16 and 20, so a change here must
// be made there and in Write() too.
constexpr size_t kHeader = sizeof kMagic + 4 + 8 + 4 + 4;  // magic, version, layout, width, height

// What a kept atlas must match besides its version: the cell size, the columns and the names in order.
uint64_t Layout() {
  BytesHash f;
  f.Value(IconAtlas::kCell);
  f.Value(IconAtlas::kColumns);
  for (const std::string& name : IconAtlas::Names()) {
    f.Value(name.size());
    f.Bytes(name.data(), name.size());
  }
  return f.h;
}

std::mutex sharedLock;
std::shared_future<std::shared_ptr<const IconAtlas>> sharedAtlas;
std::filesystem::path keptFile;

}  // namespace

// The file is the header, the runs, then a hash of the bytes before it. Numbers are written as
// they lie in memory, so writer and reader must share a byte order.
bool IconAtlas::Write(const std::filesystem::path& file) const {
  std::string out(kMagic, sizeof kMagic);
  const auto put = [&out](const auto& v) { out.append(reinterpret_cast<const char*>(&v), sizeof v); };
  put(kVersion);
  put(Layout());
  put(static_cast<uint32_t>(width));
  put(static_cast<uint32_t>(height));
  // Runs of equal pixels (length, RGBA8): most of the atlas is clear or flat, so the file is a
  // twelfth of the pixels' size, which the page downloads and unpacks before it starts.
  const size_t count = pixels.size() / 4;
  for (size_t i = 0; i < count;) {
    uint32_t pixel = 0;
    std::memcpy(&pixel, &pixels[i * 4], 4);
    uint32_t run = 1;
    while (i + run < count && std::memcmp(&pixels[(i + run) * 4], &pixel, 4) == 0) ++run;
    put(run);
    put(pixel);
    i += run;
  }
  put(BytesHash::Of(out.data(), out.size()));
  return WriteFileReplacing(file, out);
}

std::optional<IconAtlas> IconAtlas::Read(const std::filesystem::path& file) {
  const std::optional<std::string> bytes = ReadFileBytes(file);
  if (!bytes || bytes->size() < kHeader + 8) return std::nullopt;
  const char* in = bytes->data();
  uint64_t stored = 0, layout = 0;
  uint32_t version = 0, w = 0, h = 0;
  std::memcpy(&stored, in + bytes->size() - 8, 8);
  std::memcpy(&version, in + 4, 4);
  std::memcpy(&layout, in + 8, 8);
  std::memcpy(&w, in + 16, 4);
  std::memcpy(&h, in + 20, 4);
  const int rows = (static_cast<int>(Names().size()) + kColumns - 1) / kColumns;
  // Width and height must equal the values worked out here, so the allocation below does not
  // depend on what the file says.
  if (std::memcmp(in, kMagic, sizeof kMagic) != 0 || version != kVersion || layout != Layout() ||
      w != static_cast<uint32_t>(kCell * kColumns) || h != static_cast<uint32_t>(kCell * rows) ||
      (bytes->size() - kHeader - 8) % 8 != 0 || stored != BytesHash::Of(in, bytes->size() - 8)) {
    return std::nullopt;
  }
  const size_t count = static_cast<size_t>(w) * h;
  std::vector<uint8_t> pixels(count * 4);
  size_t at = 0;
  for (const char* run = in + kHeader; run < in + bytes->size() - 8; run += 8) {
    uint32_t length = 0;
    std::memcpy(&length, run, 4);
    // `at` never exceeds `count`, so the subtraction cannot wrap. A zero length or a run past the
    // end refuses the file before a pixel is written out of range.
    if (length == 0 || length > count - at) return std::nullopt;
    for (uint32_t k = 0; k < length; ++k, ++at) std::memcpy(&pixels[at * 4], run + 4, 4);
  }
  if (at != count) return std::nullopt;
  return IconAtlas(static_cast<int>(w), static_cast<int>(h), std::move(pixels));
}

// Has an effect only before the first Prepare() or Shared(), since the background task keeps its
// own copy of the path.
void IconAtlas::SetKeptFile(std::filesystem::path file) {
  std::lock_guard<std::mutex> guard(sharedLock);
  keptFile = std::move(file);
}

void IconAtlas::Prepare() {
  std::lock_guard<std::mutex> guard(sharedLock);
  if (sharedAtlas.valid()) return;
  sharedAtlas = RunInBackground([file = keptFile] {
                  if (!file.empty()) {
                    if (auto kept = Read(file)) return std::make_shared<const IconAtlas>(std::move(*kept));
                  }
                  return std::shared_ptr<const IconAtlas>(std::make_shared<IconAtlas>());
                }).share();
}

const IconAtlas& IconAtlas::Shared() {
  Prepare();
  std::shared_future<std::shared_ptr<const IconAtlas>> atlas;
  {
    // The future is copied under the lock but awaited outside it, so a slow load does not block
    // SetKeptFile() or Prepare(). `sharedAtlas` keeps the atlas alive, so the returned reference
    // stays valid after this copy is gone.
    std::lock_guard<std::mutex> guard(sharedLock);
    atlas = sharedAtlas;
  }
  return *atlas.get();
}

// Level 0 is the image itself; each further level halves both sides, never below 1, until 1 x 1 is
// reached: 8 x 2 is followed by 4 x 1, 2 x 1 and 1 x 1.
std::vector<std::vector<uint8_t>> IconAtlas::MipLevels() const {
  std::vector<std::vector<uint8_t>> levels{pixels};
  int w = width, h = height;
  while (w > 1 || h > 1) {
    const int nw = std::max(1, w / 2), nh = std::max(1, h / 2);
    const std::vector<uint8_t>& src = levels.back();
    std::vector<uint8_t> dst(static_cast<size_t>(nw) * nh * 4);
    for (int y = 0; y < nh; ++y) {
      // Once h is 1, min() repeats the only row, where 2 * y + 1 would lie outside the image.
      const int y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
      for (int x = 0; x < nw; ++x) {
        const int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
        for (int c = 0; c < 4; ++c) {
          const auto at = [&](int px, int py) { return static_cast<int>(src[(static_cast<size_t>(py) * w + px) * 4 + c]); };
          // Adding 2 rounds to nearest: 10, 10, 11 and 11 sum to 42 and give 11, not 10.
          dst[(static_cast<size_t>(y) * nw + x) * 4 + c] = static_cast<uint8_t>((at(x0, y0) + at(x1, y0) + at(x0, y1) + at(x1, y1) + 2) / 4);
        }
      }
    }
    // `src` refers to an element of `levels`, which push_back may move, so this has to follow the
    // last read from it.
    levels.push_back(std::move(dst));
    w = nw;
    h = nh;
  }
  return levels;
}

// Finds whatever spelling Normalise() reduces to a listed name; for others the result is empty, so
// callers must check it.
std::optional<IconRegion> IconAtlas::Find(std::string_view name) const {
  const std::string key = Normalise(name);
  const auto& names = Names();
  for (size_t i = 0; i < names.size(); ++i) {
    if (names[i] == key) {
      return IconRegion{static_cast<int>(i) % kColumns * kCell, static_cast<int>(i) / kColumns * kCell, kCell};
    }
  }
  return std::nullopt;
}

}  // namespace jw
