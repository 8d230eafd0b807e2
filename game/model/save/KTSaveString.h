// A text saved under `key` in the store's text slot (see SavedValue.h).
#pragma once

#include <string>

#include "game/model/save/SavedValue.h"

using KTSaveString = KTSave::SavedValue<std::string>;
