// What the player cleaned during a level, step by step, to play it back (the end screen's
// replay): each footprint that cleaned anything (part, corner and size) and each part's
// clean-all (a completed part, an auto-complete). Applied in order to fresh copies of the
// level's initial masks with the same footprint code, it gives exactly the final masks.
//
// Kept small: a step is coded against the one before (the spray moves a few pixels a physics
// step), most in one byte, and a run of the same small move is one byte for up to 64 steps.
// A record stops growing at kMaxBytes (then Complete() is false and what came after is lost:
// a replay still ends on the counted masks). Owned by the level object, so it is freed when
// the level closes; it never reads or writes a mask itself. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace jetwash {

class CleanRecord {
 public:
  static constexpr size_t kMaxBytes = size_t{1} << 20;

  struct Step {
    enum class Kind : uint8_t { Footprint, CleanAll } kind = Kind::Footprint;
    int part = 0;
    int x0 = 0;
    int y0 = 0;
    int columns = 0;
    int rows = 0;
    bool operator==(const Step&) const = default;
  };

  void AddFootprint(int part, int x0, int y0, int columns, int rows);
  void AddCleanAll(int part);

  size_t Bytes() const { return bytes.size(); }
  // Steps recorded (a run of repeats counts each).
  size_t Steps() const { return steps; }
  bool Complete() const { return complete; }

  // Reads the steps back in order.
  class Cursor {
   public:
    explicit Cursor(const CleanRecord& record) : record(&record) {}
    // False at the end.
    bool Next(Step& out);

   private:
    const CleanRecord* record;
    size_t pos = 0;
    int repeatsLeft = 0;
    int dx = 0, dy = 0;
    Step last{};
  };

 private:
  bool Room(size_t more);
  void PutVarint(uint64_t v);

  std::string bytes;
  size_t steps = 0;
  bool complete = true;
  // The coder's state: the last footprint, the last small move and where its run's count is.
  Step last{};
  bool haveLast = false;
  int lastDx = 0, lastDy = 0;
  bool lastWasSmall = false;
  size_t repeatAt = std::string::npos;
};

}  // namespace jetwash
