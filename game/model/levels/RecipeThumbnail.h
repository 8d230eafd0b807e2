// Pictures of authored objects for the records' icons (tools, levels, characters): the recipe's
// parts ray cast from a fixed three-quarter view, orthographic, lit from above, on a clear
// background, 2 x 2 samples per pixel. Pure CPU work on the built part meshes; no engine, no
// graphics API, so icons exist headless and look the same everywhere. The content loader keeps
// them between runs (the Render overload with a cache folder): bump kVersion when this draws
// differently.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>

#include "engine/math/Matrix4x4.h"
#include "engine/math/RectInt.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture2D.h"
#include "game/model/levels/ObjectRecipe.h"

namespace jetwash {

struct RecipeThumbnail {
  // Bumped whenever the drawing changes, so pictures kept by an older build are misses.
  static constexpr uint32_t kVersion = 2;  // 2: RGBA8 pixels

  // None when the recipe has no built meshes. `size` is clamped to 8..512.
  static std::shared_ptr<jw::Texture2D> Render(const ObjectRecipe& recipe, int size = 128);
  // The same picture kept in `cacheFolder` between runs (as ReachCache keeps reach answers):
  // one file per key, the very pixels Render gives. A missing, damaged or foreign file is a
  // miss: the picture is drawn and written again (best effort). An empty folder: drawn always.
  static std::shared_ptr<jw::Texture2D> Render(const ObjectRecipe& recipe, const std::filesystem::path& cacheFolder,
                                               int size = 128);
  // Hashes everything the picture is drawn from: the built meshes, poses, colours, the size
  // and kVersion.
  static uint64_t Key(const ObjectRecipe& recipe, int size = 128);
  static std::filesystem::path FileFor(const std::filesystem::path& cacheFolder, uint64_t key);

  // The drawing itself, for other pictures of objects (the end screen's before and after).
  // A surface is a mesh placed in the world with its colour and, optionally, a dirt mask
  // sampled at the hit's texture coordinate (red = dirt, shaded towards `dirtColor` as the
  // look's dirt shading does).
  struct Surface {
    const jw::Mesh* mesh = nullptr;
    jw::Matrix4x4 toWorld;
    jw::Color color = jw::Color::White();
    const jw::Texture2D* mask = nullptr;
    jw::Color dirtColor{0.34f, 0.27f, 0.19f, 1.0f};
  };
  // Orthographic (the icons: `halfHeight` of the view around `centre`) or perspective from
  // `eye` with a vertical field of view, looking along `forward` with `up`.
  struct View {
    jw::Vector3 forward{0.0f, 0.0f, 1.0f};
    jw::Vector3 up{0.0f, 1.0f, 0.0f};
    jw::Vector3 centre{};
    float halfHeight = 1.0f;
    float depth = 1.0f;
    bool perspective = false;
    jw::Vector3 eye{};
    float fieldOfView = 40.0f;
  };
  // Draws `surfaces` into `area` of `into` (RGBA8), `samples` x `samples` rays a pixel, on a
  // clear background, straight alpha. Surfaces without triangles are skipped.
  static void Draw(std::span<const Surface> surfaces, const View& view, jw::Texture2D& into, jw::RectInt area, int samples);
};

}  // namespace jetwash
