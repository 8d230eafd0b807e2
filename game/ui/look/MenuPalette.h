// The colours of the game's menus, one set for every screen: the scene's menus, the message
// box and the consent form (game/ui builds that one itself) all take theirs from here.
#pragma once

#include "engine/math/Color.h"

namespace look {

inline constexpr jw::Color kPanel{0.06f, 0.08f, 0.12f, 0.86f};
// A dialog's card and the bar its title sits on.
inline constexpr jw::Color kDialogCard{0.1f, 0.12f, 0.17f, 0.98f};
inline constexpr jw::Color kTitleBar{0.04f, 0.05f, 0.08f, 1.0f};
// Behind a dialog, over the whole screen.
inline constexpr jw::Color kDialogShade{0.0f, 0.0f, 0.0f, 0.6f};
inline constexpr jw::Color kButton{0.16f, 0.5f, 0.95f, 1.0f};
inline constexpr jw::Color kButtonGreen{0.22f, 0.78f, 0.42f, 1.0f};
inline constexpr jw::Color kButtonGold{0.98f, 0.72f, 0.18f, 1.0f};
inline constexpr jw::Color kButtonIdle{0.08f, 0.1f, 0.14f, 0.72f};
inline constexpr jw::Color kButtonLit{0.2f, 0.62f, 1.0f, 0.95f};
inline constexpr jw::Color kGold{1.0f, 0.86f, 0.3f, 1.0f};
inline constexpr jw::Color kGem{0.55f, 0.9f, 1.0f, 1.0f};

}  // namespace look
