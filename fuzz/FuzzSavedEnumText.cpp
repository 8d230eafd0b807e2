// The stored enum text: any text reads as a value (a member, a number, or the first member);
// writing that value back reads the same value again.
#include <cstdlib>
#include <string_view>

#include "game/model/save/KTSaveEnum.h"

namespace {
enum class FuzzKind { A = -1, B = 0, C = 40 };
}

template <>
struct KTSaveEnumTraits<FuzzKind> {
  static constexpr KTSaveEnumMember<FuzzKind> members[] = {{FuzzKind::B, "B"}, {FuzzKind::A, "A"}, {FuzzKind::C, "C"}};
};

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const FuzzKind value = KTSaveEnumText::ParseOrFirst<FuzzKind>(text);
  if (KTSaveEnumText::ParseOrFirst<FuzzKind>(KTSaveEnumText::Format(value)) != value) std::abort();
  return 0;
}
