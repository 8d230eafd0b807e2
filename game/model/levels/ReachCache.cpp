/*
 * Packs per-pixel reach answers into a checksummed file and unpacks them again. Key hashes the
 * inputs, FileFor turns that hash into a name, and Write lays out magic, version, key and part
 * count, then each part's width, height and bits, closed by a checksum of all that precedes it.
 * ReadBits walks the same layout in the same order, so a change to one needs the same change in
 * the other and a new kVersion. Read only expands what ReadBits returns.
 */
#include "game/model/levels/ReachCache.h"

#include <bit>
#include <cstdio>
#include <cstring>

#include "engine/core/BytesHash.h"
#include "engine/core/FileBytes.h"
#include "engine/render/Mesh.h"
#include "game/model/levels/ObjectRecipe.h"

namespace jetwash {

namespace {

constexpr char kMagic[4] = {'J', 'W', 'R', 'C'};

void Put32(std::string& out, uint32_t v) { out.append(reinterpret_cast<const char*>(&v), sizeof v); }
void Put64(std::string& out, uint64_t v) { out.append(reinterpret_cast<const char*>(&v), sizeof v); }

// Moves `at` on only when all n bytes are there. The limit is the whole file, checksum included,
// so ReadBits still has to compare `at` with the end of the payload.
bool Get(const std::string& in, size_t& at, void* out, size_t n) {
  if (at + n > in.size()) return false;
  std::memcpy(out, in.data() + at, n);
  at += n;
  return true;
}

uint64_t Checksum(const char* p, size_t n) { return jw::BytesHash::Of(p, n); }

}  // namespace

uint64_t ReachCache::Key(const ObjectRecipe& recipe, std::span<const float> rules) {
  jw::BytesHash f;
  f.Value(kVersion);
  f.Value(rules.size());
  f.Bytes(rules.data(), rules.size_bytes());
  // Parts that are not cleanable are hashed too, in recipe order, so moving or reordering them
  // also changes what is hashed.
  for (const PartRecipe& part : recipe.parts) {
    f.Value(part.cleanable);
    f.Value(part.position);
    f.Value(part.eulerAngles);
    f.Value(part.scale);
    f.Value(part.mask.width);
    f.Value(part.mask.height);
    if (!part.mesh) {
      f.Value(uint8_t{0});
      continue;
    }
    f.Span(part.mesh->Vertices());
    f.Span(part.mesh->Normals());
    f.Span(part.mesh->Uv());
    f.Span(part.mesh->Triangles());
  }
  return f.h;
}

std::filesystem::path ReachCache::FileFor(uint64_t key) const {
  char name[40];
  std::snprintf(name, sizeof name, "reach-%016llx.bin", static_cast<unsigned long long>(key));
  return folder / name;
}

std::optional<std::vector<ReachBits>> ReachCache::ReadBits(uint64_t key, const std::vector<std::pair<int, int>>& sizes) const {
  if (folder.empty()) return std::nullopt;
  const std::optional<std::string> file = jw::ReadFileBytes(FileFor(key));
  if (!file) return std::nullopt;
  const std::string& in = *file;
  // Magic and checksum take 12 bytes; with fewer than 8 the subtraction below would wrap around.
  if (in.size() < sizeof kMagic + 8) return std::nullopt;
  uint64_t stored = 0;
  std::memcpy(&stored, in.data() + in.size() - 8, 8);
  if (std::memcmp(in.data(), kMagic, sizeof kMagic) != 0 || stored != Checksum(in.data(), in.size() - 8)) {
    return std::nullopt;
  }
  size_t at = sizeof kMagic;
  uint32_t version = 0, count = 0;
  uint64_t fileKey = 0;
  if (!Get(in, at, &version, 4) || !Get(in, at, &fileKey, 8) || !Get(in, at, &count, 4)) return std::nullopt;
  // The key is checked although the name carries it, so a renamed or copied file is a miss.
  if (version != kVersion || fileKey != key || count != sizes.size()) return std::nullopt;
  std::vector<ReachBits> reach;
  for (const auto& [w, h] : sizes) {
    uint32_t fw = 0, fh = 0;
    if (!Get(in, at, &fw, 4) || !Get(in, at, &fh, 4)) return std::nullopt;
    if (static_cast<int>(fw) != w || static_cast<int>(fh) != h) return std::nullopt;
    const size_t pixels = static_cast<size_t>(w) * static_cast<size_t>(h);
    // Rounded up to whole bytes: a 10 x 10 mask has 100 pixels, so 13 bytes here and two 64-bit
    // words below.
    const size_t bytes = (pixels + 7) / 8;
    if (at + bytes > in.size() - 8) return std::nullopt;
    // The file's bits are pixel i at byte i / 8, bit i % 8: on a little-endian machine (x86,
    // WebAssembly) exactly the words' layout, so they are copied, not unpacked.
    ReachBits bits;
    bits.count = pixels;
    bits.words.assign((pixels + 63) / 64, 0);
    static_assert(std::endian::native == std::endian::little);
    std::memcpy(bits.words.data(), in.data() + at, bytes);
    // For 100 pixels this keeps the low 36 bits of the second word. A count that is a multiple of
    // 64 has no spare bits, and an empty mask has no last word to touch.
    if (pixels % 64 != 0) bits.words.back() &= (uint64_t{1} << (pixels % 64)) - 1;  // nothing past the last pixel
    at += bytes;
    reach.push_back(std::move(bits));
  }
  // Leftover bytes, or header fields read out of the checksum, end up here as a miss.
  if (at != in.size() - 8) return std::nullopt;
  return reach;
}

std::optional<std::vector<std::vector<uint8_t>>> ReachCache::Read(uint64_t key,
                                                                 const std::vector<std::pair<int, int>>& sizes) const {
  auto bits = ReadBits(key, sizes);
  if (!bits) return std::nullopt;
  std::vector<std::vector<uint8_t>> reach;
  for (const ReachBits& b : *bits) {
    std::vector<uint8_t> r(b.count);
    for (size_t i = 0; i < b.count; ++i) r[i] = b.Reachable(i) ? 1 : 0;
    reach.push_back(std::move(r));
  }
  return reach;
}

void ReachCache::Write(uint64_t key, const std::vector<std::pair<int, int>>& sizes,
                       const std::vector<std::vector<uint8_t>>& reach) const {
  if (folder.empty() || reach.size() != sizes.size()) return;
  std::string out(kMagic, sizeof kMagic);
  Put32(out, kVersion);
  Put64(out, key);
  Put32(out, static_cast<uint32_t>(sizes.size()));
  for (size_t p = 0; p < sizes.size(); ++p) {
    const auto [w, h] = sizes[p];
    const size_t pixels = static_cast<size_t>(w) * static_cast<size_t>(h);
    // Nothing has reached the disk yet, so a part of the wrong size leaves an earlier file as it
    // was.
    if (reach[p].size() != pixels) return;
    Put32(out, static_cast<uint32_t>(w));
    Put32(out, static_cast<uint32_t>(h));
    std::string bits((pixels + 7) / 8, '\0');
    for (size_t i = 0; i < pixels; ++i) {
      // Pixel 10 sets bit 2 of byte 1, the layout ReadBits copies straight into words.
      if (reach[p][i] != 0) bits[i / 8] = static_cast<char>(static_cast<uint8_t>(bits[i / 8]) | (1u << (i % 8)));
    }
    out += bits;
  }
  Put64(out, Checksum(out.data(), out.size()));

  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  jw::WriteFileReplacing(FileFor(key), out);
}

}  // namespace jetwash
