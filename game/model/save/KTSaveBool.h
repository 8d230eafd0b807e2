// A bool saved under `key` as the integer 1 (true) or 0 (false); any other stored integer
// reads as false (see SavedValue.h).
#pragma once

#include "game/model/save/SavedValue.h"

using KTSaveBool = KTSave::SavedValue<bool>;
