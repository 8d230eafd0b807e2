// A 32-bit integer saved under `key` in the store's integer slot (see SavedValue.h).
#pragma once

#include <cstdint>

#include "game/model/save/SavedValue.h"

using KTSaveInt = KTSave::SavedValue<int32_t>;
