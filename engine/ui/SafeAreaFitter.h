// Keeps its rectangle on the screen's safe area (notches, rounded corners, --safe-area), so
// what sits inside it stays clear of them however the screen turns.
#pragma once

#include "engine/core/Component.h"

namespace jw {

class SafeAreaFitter : public Component {
 protected:
  void Update() override { Fit(); }

 private:
  void Fit();
};

}  // namespace jw
