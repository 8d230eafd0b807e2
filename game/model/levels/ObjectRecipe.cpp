/*
 * Packs reach flags 64 to a word, rounding up: 65 pixels take two words, pixel 64 being the
 * second's lowest bit.
 */
#include "game/model/levels/ObjectRecipe.h"

namespace jetwash {

ReachBits ReachBits::Pack(const std::vector<uint8_t>& reachable) {
  ReachBits bits;
  bits.count = reachable.size();
  bits.words.assign((reachable.size() + 63) / 64, 0);
  for (size_t i = 0; i < reachable.size(); ++i) {
    if (reachable[i] != 0) bits.words[i >> 6] |= uint64_t{1} << (i & 63);
  }
  return bits;
}

}  // namespace jetwash
