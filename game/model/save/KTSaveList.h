// A growable list of T saved as one text under `key`; the stored form and the errors are those of
// KTSaveSequenceValue.
#pragma once

#include "game/model/save/KTSaveSequenceValue.h"

template <class T>
class KTSaveList : public KTSaveSequenceValue<T> {
 public:
  using KTSaveSequenceValue<T>::KTSaveSequenceValue;
};
