// Marks the coin template and its pooled copies; no data or behaviour of its own.
#pragma once

#include "engine/core/Component.h"

class MoneyEntity : public jw::Component {};
