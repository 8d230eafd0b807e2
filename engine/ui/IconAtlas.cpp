/*
 * Builds one RGBA8 image holding a grid of icons, either by sampling each icon's paint function or
 * by reading back a file written earlier, and looks icons up in it by name. An icon's index in the
 * set decides both its cell and its place in the name list, so the two must stay in the same
 * order. A kept file is accepted only if its version, layout hash, size and checksum match the
 * current set; otherwise the icons are drawn again. The shared atlas is made once on a background
 * task from the icons and path set before the first Prepare, and Shared waits for that task.
 */
#include "engine/ui/IconAtlas.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <string>

#include "engine/core/Background.h"
#include "engine/core/BytesHash.h"
#include "engine/core/FileBytes.h"

namespace jw {
namespace {

// Lower-cases the name, then tries each prefix once in list order, so "Icons/UI/Play" becomes
// "play".
std::string Normalise(std::string_view name) {
  std::string s(name);
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const char* prefix : {"icon_", "icon/", "icons/", "ui/"}) {
    if (s.rfind(prefix, 0) == 0) s = s.substr(std::char_traits<char>::length(prefix));
  }
  return s;
}

// Rows of cells for `count` icons; an empty set still gets one (clear) row, so the atlas is
// never empty.
int RowsFor(size_t count) { return std::max(1, static_cast<int>((count + IconAtlas::kColumns - 1) / IconAtlas::kColumns)); }

// The sum of covered samples (colour weighted by coverage) and their coverage.
struct Coverage {
  float r = 0, g = 0, b = 0, a = 0;
};

// Cell i of the atlas: flat pixels sampled once, edges 4 x 4.
void DrawCell(const IconShape& shape, int i, std::vector<uint8_t>& pixels, int width) {
  constexpr int kCell = IconAtlas::kCell, kColumns = IconAtlas::kColumns;
  constexpr int kSub = 4;
  {
    // Cells fill row by row: index kColumns + 1 is column 1 of row 1, with its top-left pixel at
    // (kCell, kCell).
    const int cx = i % kColumns * kCell;
    const int cy = i / kColumns * kCell;
    for (int y = 0; y < kCell; ++y) {
      for (int x = 0; x < kCell; ++x) {
        const auto sample = [&](float fx, float fy) {
          // A small margin keeps bilinear filtering from bleeding between cells.
          const float u = (static_cast<float>(x) + fx) / kCell;
          const float v = (static_cast<float>(y) + fy) / kCell;
          // Maps the cell to shape space with y pointing up. The 1.04 stretches the range to
          // -1.04..1.04, so a shape reaching 1 stops about 2% of the cell short of the border.
          return shape.paint(icon::Point{(u * 2.0f - 1.0f) * 1.04f, (1.0f - v * 2.0f) * 1.04f});
        };
        Coverage sum;
        int taken = 0;
        const auto add = [&](const Color& c) {
          sum.r += c.r * c.a;
          sum.g += c.g * c.a;
          sum.b += c.b * c.a;
          sum.a += c.a;
          ++taken;
        };
        // Flat pixels (all four corners alike) need no supersampling; edges get 4 x 4.
        const Color corners[4] = {sample(0.1f, 0.1f), sample(0.9f, 0.1f), sample(0.1f, 0.9f), sample(0.9f, 0.9f)};
        // The comparison is exact, so even a slight gradient between the corners goes to the
        // 16-sample path.
        bool flat = true;
        for (const Color& c : corners) {
          flat = flat && c.a == corners[0].a && c.r == corners[0].r && c.g == corners[0].g && c.b == corners[0].b;
        }
        if (flat) {
          add(corners[0]);
        } else {
          for (int sy = 0; sy < kSub; ++sy) {
            for (int sx = 0; sx < kSub; ++sx) add(sample((static_cast<float>(sx) + 0.5f) / kSub, (static_cast<float>(sy) + 0.5f) / kSub));
          }
        }
        // Divides by 1 sample for a flat pixel or 16 for an edge. With 4 of 16 samples opaque,
        // alpha is 0.25 and is stored as 64, while the colour below is divided by coverage and
        // keeps its full strength.
        const float a = sum.a / static_cast<float>(taken);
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

IconAtlas::IconAtlas(const IconSet& set) : version(set.version) {
  for (const IconShape& shape : set.shapes) names.push_back(shape.name);
  const int rows = RowsFor(set.shapes.size());
  width = kCell * kColumns;
  height = kCell * rows;
  // Sized before any worker starts and not resized while they run, because they write through a
  // reference to this buffer.
  pixels.assign(static_cast<size_t>(width) * height * 4, 0);
  // Cells are independent: drawn side by side, each by one worker into its own pixels.
  const std::vector<IconShape>& shapes = set.shapes;
  // Shared counter that hands each index to exactly one worker; a worker that gets cheap icons
  // simply takes more.
  std::atomic<size_t> next{0};
  const auto work = [&] {
    for (size_t i = next++; i < shapes.size(); i = next++) DrawCell(shapes[i], static_cast<int>(i), pixels, width);
  };
  // hardware_concurrency may return 0 when unknown, hence the lower bound of 1.
  const unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
  std::vector<std::thread> threads;
  // Counts from 1 because the calling thread draws too: 3 shapes on 8 workers start 2 threads.
  for (unsigned t = 1; t < workers && t < shapes.size(); ++t) threads.emplace_back(work);
  work();
  // The threads use locals of this constructor by reference, so they must finish before it
  // returns.
  for (std::thread& t : threads) t.join();
}

IconAtlas::IconAtlas(const IconSet& set, int width, int height, std::vector<uint8_t> pixels)
    : version(set.version), width(width), height(height), pixels(std::move(pixels)) {
  for (const IconShape& shape : set.shapes) names.push_back(shape.name);
}

namespace {

constexpr char kMagic[4] = {'J', 'W', 'I', 'A'};
// Fields sit at offsets 0, 4, 8, 16 and 20, 24 bytes in all. Read uses these offsets as literals,
// so change both together with Write.
constexpr size_t kHeader = sizeof kMagic + 4 + 8 + 4 + 4;  // magic, version, layout, width, height

// What a kept atlas must match besides its version: the cell size, the columns and the names in order.
uint64_t Layout(const std::vector<std::string>& names) {
  BytesHash f;
  f.Value(IconAtlas::kCell);
  f.Value(IconAtlas::kColumns);
  for (const std::string& name : names) {
    // Hashing the length first keeps the lists "ab", "c" and "a", "bc" apart.
    f.Value(name.size());
    f.Bytes(name.data(), name.size());
  }
  return f.h;
}

// Defined in this order, so the atlas's future (which waits for its worker) goes first at exit.
std::mutex sharedLock;
IconSet sharedIcons;
std::filesystem::path keptFile;
std::shared_future<std::shared_ptr<const IconAtlas>> sharedAtlas;

}  // namespace

// File order is header, 8-byte runs, then a hash of everything before it. Numbers are copied in
// the machine's own byte order.
bool IconAtlas::Write(const std::filesystem::path& file) const {
  std::string out(kMagic, sizeof kMagic);
  const auto put = [&out](const auto& v) { out.append(reinterpret_cast<const char*>(&v), sizeof v); };
  put(version);
  put(Layout(names));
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
  // The hash is computed before put appends it, so it covers the header and runs but not itself.
  put(BytesHash::Of(out.data(), out.size()));
  return WriteFileReplacing(file, out);
}

std::optional<IconAtlas> IconAtlas::Read(const std::filesystem::path& file, const IconSet& set) {
  const std::optional<std::string> bytes = ReadFileBytes(file);
  // Header plus trailing hash is the least a file can hold; this keeps the fixed-offset reads
  // below in bounds.
  if (!bytes || bytes->size() < kHeader + 8) return std::nullopt;
  const char* in = bytes->data();
  uint64_t stored = 0, layout = 0;
  uint32_t version = 0, w = 0, h = 0;
  std::memcpy(&stored, in + bytes->size() - 8, 8);
  std::memcpy(&version, in + 4, 4);
  std::memcpy(&layout, in + 8, 8);
  std::memcpy(&w, in + 16, 4);
  std::memcpy(&h, in + 20, 4);
  std::vector<std::string> expected;
  for (const IconShape& shape : set.shapes) expected.push_back(shape.name);
  const int rows = RowsFor(expected.size());
  // Width and height must equal what the current set gives, so the buffer allocated below has a
  // known size whatever the file says.
  if (std::memcmp(in, kMagic, sizeof kMagic) != 0 || version != set.version || layout != Layout(expected) ||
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
    // at never exceeds count, so the subtraction cannot wrap, and an overlong run is refused
    // before it writes.
    if (length == 0 || length > count - at) return std::nullopt;
    for (uint32_t k = 0; k < length; ++k, ++at) std::memcpy(&pixels[at * 4], run + 4, 4);
  }
  // Runs that stop short would leave part of the image unfilled.
  if (at != count) return std::nullopt;
  return IconAtlas(set, static_cast<int>(w), static_cast<int>(h), std::move(pixels));
}

// Takes effect only before the first Prepare or Shared; a started atlas keeps its own copy of the
// set.
void IconAtlas::SetIcons(IconSet set) {
  std::lock_guard<std::mutex> guard(sharedLock);
  sharedIcons = std::move(set);
}

void IconAtlas::SetKeptFile(std::filesystem::path file) {
  std::lock_guard<std::mutex> guard(sharedLock);
  keptFile = std::move(file);
}

// Later calls return at once, since the future stays valid after the first.
void IconAtlas::Prepare() {
  std::lock_guard<std::mutex> guard(sharedLock);
  if (sharedAtlas.valid()) return;
  // The worker owns copies of what it reads.
  sharedAtlas = RunInBackground([file = keptFile, set = sharedIcons] {
                  // An empty path skips the file, and a file that Read refuses falls through to
                  // drawing.
                  if (!file.empty()) {
                    if (auto kept = Read(file, set)) return std::make_shared<const IconAtlas>(std::move(*kept));
                  }
                  return std::make_shared<const IconAtlas>(set);
                }).share();
}

const IconAtlas& IconAtlas::Shared() {
  Prepare();
  std::shared_future<std::shared_ptr<const IconAtlas>> atlas;
  {
    std::lock_guard<std::mutex> guard(sharedLock);
    // Copies the future so the wait happens outside the lock and other callers are not held up.
    // The returned reference stays good because sharedAtlas also holds the result.
    atlas = sharedAtlas;
  }
  return *atlas.get();
}

std::vector<std::vector<uint8_t>> IconAtlas::MipLevels() const {
  // Level 0 is a copy of the full image; halving goes on down to 1 x 1, so 8 x 2 is followed by 4
  // x 1, 2 x 1 and 1 x 1.
  std::vector<std::vector<uint8_t>> levels{pixels};
  int w = width, h = height;
  while (w > 1 || h > 1) {
    const int nw = std::max(1, w / 2), nh = std::max(1, h / 2);
    const std::vector<uint8_t>& src = levels.back();
    std::vector<uint8_t> dst(static_cast<size_t>(nw) * nh * 4);
    for (int y = 0; y < nh; ++y) {
      // When one side is already 1, both source rows clamp to row 0 and the average still takes
      // four samples.
      const int y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
      for (int x = 0; x < nw; ++x) {
        const int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
        for (int c = 0; c < 4; ++c) {
          const auto at = [&](int px, int py) { return static_cast<int>(src[(static_cast<size_t>(py) * w + px) * 4 + c]); };
          // Adding 2 rounds to nearest: 0, 0, 1, 1 gives 1 rather than 0.
          dst[(static_cast<size_t>(y) * nw + x) * 4 + c] = static_cast<uint8_t>((at(x0, y0) + at(x1, y0) + at(x0, y1) + at(x1, y1) + 2) / 4);
        }
      }
    }
    // src refers into levels, so the push must come after its last use.
    levels.push_back(std::move(dst));
    w = nw;
    h = nh;
  }
  return levels;
}

// Only the key is normalised, so a stored name must already be lower case and without those
// prefixes to match. The first of two equal names wins, and the region is in pixels.
std::optional<IconRegion> IconAtlas::Find(std::string_view name) const {
  const std::string key = Normalise(name);
  for (size_t i = 0; i < names.size(); ++i) {
    if (names[i] == key) {
      return IconRegion{static_cast<int>(i) % kColumns * kCell, static_cast<int>(i) / kColumns * kCell, kCell};
    }
  }
  return std::nullopt;
}

}  // namespace jw
