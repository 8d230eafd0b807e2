// The stored text of KTSaveArray and KTSaveList: the elements' texts joined with ",", an
// element whose text is empty written as " ", an empty sequence as the empty text.
// Reading splits at every "," and converts each piece; a piece that does not convert throws
// KTSaveFormatError naming the key and the piece.
// A text element holding "," or "%" would not survive that split, so such a sequence is stored
// escaped: a leading "," (an empty first piece, which the plain form never writes) and then every
// element with "%" as "%25" and "," as "%2C". Everything else keeps the plain form, so texts
// stored before the escape read as they always did.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/model/save/KTSaveText.h"
#include "game/model/save/KTSaveUtility.h"

namespace KTSaveSequence {

template <class T>
void Join(const std::vector<T>& values, std::string& builder) {
  builder.clear();
  if constexpr (std::is_same_v<T, std::string>) {
    if (KTSaveText::NeedsEscape(values)) {
      builder += ',';
      for (size_t i = 0; i < values.size(); ++i) {
        if (i > 0) builder += ',';
        builder += values[i].empty() ? std::string(" ") : KTSaveText::EscapeElement(values[i]);
      }
      return;
    }
  }
  for (size_t i = 0; i < values.size(); ++i) {
    if (i > 0) builder += ',';
    if constexpr (std::is_same_v<T, bool>) {
      builder += KTSaveText::ToText(static_cast<bool>(values[i]));
    } else {
      const std::string& text = KTSaveText::ToText(values[i]);
      builder += text.empty() ? std::string_view(" ") : std::string_view(text);
    }
  }
}

template <class T>
std::vector<T> Parse(const std::string& key, std::string_view text) {
  std::vector<T> out;
  if (text.empty()) return out;
  if constexpr (std::is_same_v<T, std::string>) {
    if (text.front() == ',') {
      for (const std::string_view piece : KTSaveText::Split(text.substr(1), ',')) {
        out.push_back(KTSaveText::UnescapeElement(piece));
      }
      return out;
    }
  }
  for (const std::string_view piece : KTSaveText::Split(text, ',')) {
    T value{};
    if (!KTSaveText::FromText(piece, value)) {
      throw KTSaveFormatError(key, "piece \"" + std::string(piece) + "\" does not convert");
    }
    out.push_back(std::move(value));
  }
  return out;
}

}  // namespace KTSaveSequence
