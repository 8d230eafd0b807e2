// The stored class JSON: any text yields an object or the format error, never a crash; a
// yielded object writes back to JSON that reads the same object.
#include <cstdlib>
#include <string>
#include <vector>

#include "game/model/save/KTSaveClass.h"

namespace {

struct Record {
  std::string name;
  int level = 0;
  double score = 0;
  std::vector<int> items;
  bool operator==(const Record&) const = default;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Record, name, level, score, items)

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  Record record;
  try {
    record = KTSaveClass<Record>::Parse("fuzz", text);
  } catch (const KTSaveFormatError&) {
    return 0;
  }
  std::string written;
  try {
    written = nlohmann::json(record).dump();
  } catch (const nlohmann::json::exception&) {
    return 0;  // not UTF-8 inside a string: the writer refuses it
  }
  const Record again = KTSaveClass<Record>::Parse("fuzz", written);
  // NaN cannot occur (JSON has none), so plain equality holds.
  if (!(again == record)) std::abort();
  return 0;
}
