// A 32-bit float saved under `key` in the store's float slot (see SavedValue.h).
#pragma once

#include "game/model/save/SavedValue.h"

using KTSaveFloat = KTSave::SavedValue<float>;
