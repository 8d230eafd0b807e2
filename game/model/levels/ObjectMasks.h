// The dirt masks of an object's cleanable parts. They are not kept for every level from the
// content load (that was most of a start's work and of the game's memory): a part's mask is
// made when a level of its object is about to be played, from the part's seeded settings,
// with the dirt nobody can reach cleared (the reach bits found at load). The same recipe
// gives the same pixels every time. A part with a given `dirtMask` keeps that one, shared. Parts
// of a recipe with dirt layers are painted from them (DirtRecipe.h), the rest are plain noise.
//
// Only the masks of the last object asked for are kept (a replay of the level needs no new
// ones); asking for another object's drops them, and they are freed once the level built from
// them has copied them. Prepare makes them on a worker thread ahead of time (the level list's
// likely next level, the loading cover's frame of a level start; nothing where there are no
// threads); For waits for a Prepare of the same recipe still running. Called from the main
// thread; the worker hands over through a lock.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "engine/render/Texture2D.h"
#include "game/model/levels/ObjectRecipe.h"

namespace jetwash {

struct ObjectMasks {
  std::vector<std::shared_ptr<jw::Texture2D>> byPart;  // by the recipe's part index; null: no mask
  std::vector<float> redSums;                           // LevelItemPart::SumRed of each, 0 without
  // A painted part's dirt colour: that of its layer holding the most dirt (DominantColor).
  std::vector<std::optional<jw::Color>> dirtColors;
  size_t Bytes() const;

  // Made now (parts side by side on worker threads); nothing kept.
  static std::shared_ptr<const ObjectMasks> Make(const ObjectRecipe& recipe);
  // One part's mask made from its recipe (RGBA8); null for a part without dirt. A part with dirt
  // layers is painted from where it lies on the whole object (`context`, DirtContext::Of its
  // recipe); without one, from the part alone.
  static std::shared_ptr<jw::Texture2D> MakePart(const PartRecipe& part, const DirtContext* context = nullptr);
  // Of a painted mask, the colour of the part's layer whose kind holds the most of its red; none
  // for a part without layers.
  static std::optional<jw::Color> DominantColor(const PartRecipe& part, const jw::Texture2D& mask);
  // The same before the reach rule clears the dirt no spray can reach.
  static std::shared_ptr<jw::Texture2D> Generated(const PartRecipe& part, const DirtContext* context = nullptr);

  // The masks of `recipe`: the kept ones when they are its, else made now and kept instead.
  static std::shared_ptr<const ObjectMasks> For(const std::shared_ptr<const ObjectRecipe>& recipe);
  // Starts making `recipe`'s masks on a worker thread, kept instead of what is kept now; nothing
  // when they are kept (or being made) already.
  static void Prepare(const std::shared_ptr<const ObjectRecipe>& recipe);
  // The recipe whose masks are kept (or being made), null for none.
  static std::shared_ptr<const ObjectRecipe> KeptRecipe();
  // Drops what is kept (tests, low memory); waits for a Prepare still running.
  static void Release();
};

}  // namespace jetwash
