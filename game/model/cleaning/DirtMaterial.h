// The names under which the game's materials carry their dirt: the model sets them (each
// part's mask and its reveal), the look's dirt shading reads them (game/ui/look/DirtShading).
#pragma once

namespace dirtmaterial {

inline constexpr const char* kMask = "_DirtMask";           // texture, red = dirt
inline constexpr const char* kHighlight = "_VisualIndicator";  // 0 off .. about 0.5 while revealed
inline constexpr const char* kColour = "_DirtColor";        // what the grime leans to
// texture, red = how wet (the part's WetSheen: raised by the spray, drying over seconds); not
// counted, drawn only
inline constexpr const char* kWet = "_WetMask";
// One value for every material at once (a RenderWorld global): 1 draws the reveal as
// stripes, 0 as a plain tint.
inline constexpr const char* kRevealStripes = "_RevealStripes";

}  // namespace dirtmaterial
