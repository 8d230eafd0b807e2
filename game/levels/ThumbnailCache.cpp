/*
 * Keeps drawn icons as checksummed binary files and answers from them when all the checks pass.
 * Picture derives a key from the recipe and size, tries Read, and on a miss draws with
 * RecipeThumbnail and hands the result to Write. Read and Write share one byte layout, so a change
 * to it has to be made in both, along with kVersion.
 */
#include "game/levels/ThumbnailCache.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <span>
#include <string>

#include "engine/render/Mesh.h"
#include "game/levels/ContentHash.h"
#include "game/levels/ObjectRecipe.h"
#include "game/levels/RecipeThumbnail.h"

namespace {

constexpr char kMagic[4] = {'J', 'W', 'I', 'C'};
// Magic, version, key, size; then the pixels; then the checksum of all before it.
constexpr size_t kHeader = sizeof kMagic + 4 + 8 + 4;

// RecipeThumbnail's own clamp, so the key and the file speak of the size really drawn.
int Clamped(int size) { return std::clamp(size, 8, 512); }

// The file holds neither name nor wrap mode, so a picture read back gets them here.
void Named(jw::Texture2D& picture, const ObjectRecipe& recipe) {
  picture.SetName(recipe.id + "_Icon");
  picture.SetWrapMode(jw::TextureWrapMode::Clamp);
}

}  // namespace

uint64_t ThumbnailCache::Key(const ObjectRecipe& recipe, int size) {
  ContentHash f;
  f.Value(kVersion);
  // The clamped size goes in, so requests for 600 and 512 share one key.
  f.Value(Clamped(size));
  f.Value(recipe.parts.size());
  // Parts are hashed in list order, so swapping two different ones changes the key.
  for (const PartRecipe& part : recipe.parts) {
    f.Value(part.position);
    f.Value(part.eulerAngles);
    f.Value(part.scale);
    f.Value(part.color);
    if (!part.mesh) {
      // The 0 or 1 byte tells a part without a mesh from one whose mesh is empty.
      f.Value(uint8_t{0});
      continue;
    }
    f.Value(uint8_t{1});
    f.Span(part.mesh->Vertices());
    f.Span(part.mesh->Triangles());
  }
  return f.h;
}

std::filesystem::path ThumbnailCache::FileFor(uint64_t key) const {
  char name[40];
  // Padding to 16 hex digits gives names of equal length: key 255 becomes
  // icon-00000000000000ff.bin.
  std::snprintf(name, sizeof name, "icon-%016llx.bin", static_cast<unsigned long long>(key));
  return folder / name;
}

std::shared_ptr<jw::Texture2D> ThumbnailCache::Picture(const ObjectRecipe& recipe, int size) const {
  const uint64_t key = Key(recipe, size);
  if (auto cached = Read(key, size)) {
    Named(*cached, recipe);
    return cached;
  }
  auto drawn = RecipeThumbnail::Render(recipe, size);
  if (drawn) Write(key, *drawn);
  return drawn;
}

std::shared_ptr<jw::Texture2D> ThumbnailCache::Read(uint64_t key, int size) const {
  if (folder.empty()) return nullptr;
  size = Clamped(size);
  const size_t pixelBytes = static_cast<size_t>(size) * static_cast<size_t>(size) * sizeof(jw::Color);
  std::ifstream file(FileFor(key), std::ios::binary);
  if (!file) return nullptr;
  std::string in(kHeader + pixelBytes + 8, '\0');
  file.read(in.data(), static_cast<std::streamsize>(in.size()));
  // A short file fails the count and a single extra byte fails the peek, so only the exact length
  // for this size goes on.
  if (static_cast<size_t>(file.gcount()) != in.size() || file.peek() != std::char_traits<char>::eof()) return nullptr;
  ContentHash sum;
  sum.Bytes(in.data(), in.size() - 8);
  uint32_t version = 0, fileSize = 0;
  uint64_t fileKey = 0, stored = 0;
  // Offsets follow the header: magic at 0, version at 4, key at 8, size at 16, pixels from 20,
  // checksum in the last 8 bytes.
  std::memcpy(&version, in.data() + 4, 4);
  std::memcpy(&fileKey, in.data() + 8, 8);
  std::memcpy(&fileSize, in.data() + 16, 4);
  std::memcpy(&stored, in.data() + in.size() - 8, 8);
  if (std::memcmp(in.data(), kMagic, sizeof kMagic) != 0 || version != kVersion || fileKey != key ||
      fileSize != static_cast<uint32_t>(size) || stored != sum.h) {
    return nullptr;
  }
  auto picture = jw::Texture2D::Create(size, size, jw::Color::Clear());
  std::memcpy(picture->Pixels().data(), in.data() + kHeader, pixelBytes);
  picture->MarkAllDirty();
  return picture;
}

void ThumbnailCache::Write(uint64_t key, const jw::Texture2D& picture) const {
  // The file has one size field for both sides and raw jw::Color values, so other shapes and
  // formats are not stored.
  if (folder.empty() || picture.Format() != jw::TextureFormat::RGBAFloat || picture.Width() != picture.Height()) return;
  const std::span<const jw::Color> pixels = picture.Pixels();
  std::string out(kMagic, sizeof kMagic);
  const uint32_t version = kVersion, size = static_cast<uint32_t>(picture.Width());
  out.append(reinterpret_cast<const char*>(&version), 4);
  out.append(reinterpret_cast<const char*>(&key), 8);
  out.append(reinterpret_cast<const char*>(&size), 4);
  out.append(reinterpret_cast<const char*>(pixels.data()), pixels.size_bytes());
  // Summed before it is appended, so it covers header and pixels but not itself, as Read expects.
  ContentHash sum;
  sum.Bytes(out.data(), out.size());
  out.append(reinterpret_cast<const char*>(&sum.h), 8);

  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  const std::filesystem::path target = FileFor(key);
  std::filesystem::path temp = target;
  // Two records may show the same object: their workers write the same file side by side.
  static std::atomic<unsigned> writes{0};
  // The process id separates processes, the counter separates threads within one. The name stays
  // in the target's folder, so the rename does not cross file systems.
  temp += ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(writes++);
  {
    // The block closes the stream before the rename below.
    std::ofstream file(temp, std::ios::binary | std::ios::trunc);
    if (!file) return;
    file.write(out.data(), static_cast<std::streamsize>(out.size()));
    if (!file) {
      file.close();
      std::filesystem::remove(temp, ec);
      return;
    }
  }
  std::filesystem::rename(temp, target, ec);
  if (ec) std::filesystem::remove(temp, ec);
}
