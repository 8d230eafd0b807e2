/*
 * Packs a level's footprints and clean-alls into a byte string and unpacks them again.
 * AddFootprint picks a small move, a longer repeat run or a full step, and Cursor::Next undoes
 * that choice from the tag's low two bits. Writer and reader each keep their own last footprint,
 * starting from zeros, so a change to what one side updates must be made on the other too.
 */
#include "game/model/cleaning/CleanRecord.h"

namespace jetwash {

namespace {

// Tag byte: the kind in the low two bits.
constexpr uint8_t kSmall = 0;     // same part and size; dx, dy in -4..3 in bits 2-4 and 5-7
constexpr uint8_t kFull = 1;      // bit 2: part follows, bit 3: size follows; then dx, dy
constexpr uint8_t kCleanAll = 2;  // the part follows
constexpr uint8_t kRepeat = 3;    // the last small move again, (tag >> 2) + 1 times
constexpr int kMaxRepeat = 64;

// Moves the sign into the lowest bit so small negative numbers stay short: 0, -1, 1, -2 become 0,
// 1, 2, 3.
uint64_t ZigZag(long long v) { return (static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63); }
long long UnZigZag(uint64_t v) { return static_cast<long long>(v >> 1) ^ -static_cast<long long>(v & 1); }

// Seven bits a byte, lowest first, with the high bit set while more follow: 300 is 0xAC 0x02.
// False when the input ends early or ten bytes pass without a last one.
bool ReadVarint(const std::string& in, size_t& pos, uint64_t& out) {
  out = 0;
  for (int shift = 0; shift < 64 && pos < in.size(); shift += 7) {
    const uint8_t b = static_cast<uint8_t>(in[pos++]);
    out |= static_cast<uint64_t>(b & 0x7f) << shift;
    if ((b & 0x80) == 0) return true;
  }
  return false;
}

}  // namespace

// A refusal is permanent: after it even a single byte that would fit is turned down.
bool CleanRecord::Room(size_t more) {
  if (!complete) return false;
  if (bytes.size() + more > kMaxBytes) {
    complete = false;
    return false;
  }
  return true;
}

void CleanRecord::PutVarint(uint64_t v) {
  while (v >= 0x80) {
    bytes.push_back(static_cast<char>((v & 0x7f) | 0x80));
    v >>= 7;
  }
  bytes.push_back(static_cast<char>(v));
}

void CleanRecord::AddFootprint(int part, int x0, int y0, int columns, int rows) {
  const bool samePart = haveLast && part == last.part;
  const bool sameSize = haveLast && columns == last.columns && rows == last.rows;
  // The first footprint has nothing to differ from, so its own corner is the difference; the
  // reader adds it to a zeroed step.
  const long long dx = haveLast ? static_cast<long long>(x0) - last.x0 : x0;
  const long long dy = haveLast ? static_cast<long long>(y0) - last.y0 : y0;
  if (samePart && sameSize && dx >= -4 && dx <= 3 && dy >= -4 && dy <= 3) {
    if (lastWasSmall && dx == lastDx && dy == lastDy) {
      // The same move again: one more in the run after it.
      if (repeatAt != std::string::npos && (static_cast<uint8_t>(bytes[repeatAt]) >> 2) + 1 < kMaxRepeat) {
        // Adding 4 raises the count above the two kind bits. The test stops it at 63, so the byte
        // peaks at 255.
        bytes[repeatAt] = static_cast<char>(static_cast<uint8_t>(bytes[repeatAt]) + 4);
      } else {
        if (!Room(1)) return;
        repeatAt = bytes.size();
        bytes.push_back(static_cast<char>(kRepeat));
      }
    } else {
      if (!Room(1)) return;
      // A move of (1, -2) gives 5 << 2 plus 2 << 5, which is 84.
      bytes.push_back(static_cast<char>(kSmall | ((dx + 4) << 2) | ((dy + 4) << 5)));
      repeatAt = std::string::npos;
    }
    lastWasSmall = true;
    lastDx = static_cast<int>(dx);
    lastDy = static_cast<int>(dy);
  } else {
    // Enough for the longest full step: the tag, ten bytes for a negative part and five for each
    // other number, 31 in all.
    if (!Room(1 + 4 * 10)) return;
    bytes.push_back(static_cast<char>(kFull | (samePart ? 0 : 4) | (sameSize ? 0 : 8)));
    if (!samePart) PutVarint(static_cast<uint64_t>(part));
    if (!sameSize) {
      PutVarint(ZigZag(columns));
      PutVarint(ZigZag(rows));
    }
    PutVarint(ZigZag(dx));
    PutVarint(ZigZag(dy));
    lastWasSmall = false;
    repeatAt = std::string::npos;
  }
  last = {Step::Kind::Footprint, part, x0, y0, columns, rows};
  haveLast = true;
  ++steps;
}

void CleanRecord::AddCleanAll(int part) {
  if (!Room(1 + 10)) return;
  bytes.push_back(static_cast<char>(kCleanAll));
  PutVarint(static_cast<uint64_t>(part));
  // Ends the run, so a later repeat can't be counted into a byte before this step. The last
  // footprint stays, as it does in the reader.
  lastWasSmall = false;
  repeatAt = std::string::npos;
  ++steps;
}

bool CleanRecord::Cursor::Next(Step& out) {
  const std::string& in = record->bytes;
  if (repeatsLeft > 0) {
    --repeatsLeft;
    last.x0 += dx;
    last.y0 += dy;
    out = last;
    return true;
  }
  if (pos >= in.size()) return false;
  const uint8_t tag = static_cast<uint8_t>(in[pos++]);
  switch (tag & 3) {
    case kSmall:
      dx = ((tag >> 2) & 7) - 4;
      dy = ((tag >> 5) & 7) - 4;
      last.x0 += dx;
      last.y0 += dy;
      out = last;
      return true;
    case kFull: {
      uint64_t v = 0;
      if ((tag & 4) != 0) {
        if (!ReadVarint(in, pos, v)) return false;
        last.part = static_cast<int>(v);
      }
      if ((tag & 8) != 0) {
        if (!ReadVarint(in, pos, v)) return false;
        last.columns = static_cast<int>(UnZigZag(v));
        if (!ReadVarint(in, pos, v)) return false;
        last.rows = static_cast<int>(UnZigZag(v));
      }
      if (!ReadVarint(in, pos, v)) return false;
      last.x0 = static_cast<int>(last.x0 + UnZigZag(v));
      if (!ReadVarint(in, pos, v)) return false;
      last.y0 = static_cast<int>(last.y0 + UnZigZag(v));
      last.kind = Step::Kind::Footprint;
      out = last;
      return true;
    }
    case kCleanAll: {
      uint64_t v = 0;
      if (!ReadVarint(in, pos, v)) return false;
      out = {Step::Kind::CleanAll, static_cast<int>(v), 0, 0, 0, 0};
      return true;
    }
    default:
      repeatsLeft = tag >> 2;  // this step and that many more
      last.x0 += dx;
      last.y0 += dy;
      out = last;
      return true;
  }
}

}  // namespace jetwash
