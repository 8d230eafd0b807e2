/*
 * Plays a run of consecutive levels with the demo player and collects one result per level. Start
 * loads the first level and attaches the bot; after that, repeated AfterFrame calls drive
 * everything. AfterFrame first waits for the hose to report a level and takes the starting time,
 * frame and dirt count, then watches for the end screen or the time limit. FinishLevel records the
 * outcome and either loads the next level or prints the table and sets done, after which
 * AfterFrame does nothing.
 */
#include "scenes/AutoplaySession.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "game/cleaning/Cleaning.h"
#include "game/cleaning/LevelItem.h"
#include "game/cleaning/LevelItemPart.h"
#include "game/levels/ContentDatabase.h"
#include "game/persistence/SaveData.h"
#include "game/ui/MenuLevelEnd.h"
#include "game/ui/MenuManager.h"
#include "scenes/AutoplayBot.h"

namespace {

// Gives an empty name when there is no content or the index is outside the level list.
std::string LevelName(int index) {
  const auto content = ContentDatabase::Shared();
  if (!content || index < 0 || static_cast<size_t>(index) >= content->Levels().levelList.size()) return {};
  return content->Levels().levelList[static_cast<size_t>(index)].levelName;
}

// Looks through the whole menu stack, so the end screen counts even with another menu above it.
bool EndScreenShown() {
  MenuManager* menus = MenuManager::Instance();
  const MenuLevelEnd* end = MenuLevelEnd::Instance();
  if (menus == nullptr || end == nullptr) return false;
  const auto& stack = menus->GetMenuStack();
  return std::any_of(stack.begin(), stack.end(), [end](const jw::Handle<MenuBase>& m) { return m.Get() == end; });
}

}  // namespace

AutoplaySession::AutoplaySession(jw::Engine& e, SandboxOptions s, Settings st)
    : engine(e), sandbox(std::move(s)), settings(st) {}

void AutoplaySession::Start() {
  level = settings.firstLevel;
  if (settings.levelCount <= 0) {
    done = true;
    return;
  }
  LoadLevel(level);
  // Attached once for the whole run: with no root, the bot sits on an object that survives the
  // scene changes made by later LoadLevel calls.
  bot = AttachAutoplay(nullptr, settings.seed);
}

AutoplayBot* AutoplaySession::Bot() const { return bot.Get(); }

void AutoplaySession::LoadLevel(int index) {
  SandboxOptions options = sandbox;
  options.levelIndex = index;
  RegisterSandboxScene(engine.Scenes(), options);
  engine.Scenes().LoadSceneNow(kSandboxSceneIndex);
  // Makes AfterFrame take new starting values for this level. Step -1 matches no real step, so the
  // first progress line, at step 0, is still printed.
  tracking = false;
  item = nullptr;
  lastPrintedStep = -1;
}

long long AutoplaySession::DirtyPixels() const {
  long long dirty = 0;
  if (const LevelItem* it = item.Get()) {
    for (const auto& part : it->levelItemParts) {
      if (const LevelItemPart* p = part.Get()) {
        // A mask pixel counts as dirty while its red channel is above zero.
        for (const jw::Color& c : p->PixelColors()) dirty += c.r > 0.0f ? 1 : 0;
      }
    }
  }
  return dirty;
}

void AutoplaySession::AfterFrame() {
  if (done) return;
  if (!tracking) {
    const Cleaning* hose = engine.FindObjectOfType<Cleaning>();
    LevelItem* current = hose != nullptr ? hose->CurrentLevelItem() : nullptr;
    if (current == nullptr) return;
    item = current;
    tracking = true;
    startTime = engine.Clock().time;
    startFrame = engine.Clock().frameCount;
    startDirty = DirtyPixels();
  }
  // Tested before the time limit, so a level that completes on the frame the limit passes still
  // counts as ended.
  if (EndScreenShown()) {
    FinishLevel(true);
    return;
  }
  if (item.Get() == nullptr || engine.Clock().time - startTime > settings.maxLevelSeconds) {
    FinishLevel(false);
    return;
  }
  PrintProgress(false);
}

void AutoplaySession::PrintProgress(bool final) {
  const LevelItem* it = item.Get();
  if (settings.out == nullptr || it == nullptr) return;
  const float share = it->GetTotalCleanedPercentile();
  int partsDone = 0;
  for (const auto& part : it->levelItemParts) partsDone += part.Get() != nullptr && part->Cleaned() ? 1 : 0;
  const int parts = static_cast<int>(it->levelItemParts.size());
  // A terminal redraws one line about ten times a second; a log gets a line per tenth done.
  const int step = settings.redrawBar ? static_cast<int>((engine.Clock().frameCount - startFrame) / 6)
                                      : static_cast<int>(std::floor(std::clamp(share, 0.0f, 1.0f) * 10.0f));
  // In a log, a share of 0.37 gives step 3, and nothing more is printed until the share reaches
  // 0.4. The final line skips this test.
  if (!final && step == lastPrintedStep) return;
  lastPrintedStep = step;
  const std::string line = AutoplayReport::ProgressLine(level, LevelName(level), share, partsDone, parts);
  if (settings.redrawBar) {
    std::fprintf(settings.out, "\r%s%s", line.c_str(), final ? "\n" : "");
  } else {
    std::fprintf(settings.out, "%s\n", line.c_str());
  }
  std::fflush(settings.out);
}

void AutoplaySession::FinishLevel(bool ended) {
  // Must come before level is incremented, because the line shows the current level's number and
  // name.
  PrintProgress(true);
  AutoplayLevelResult r;
  r.level = level;
  r.name = LevelName(level);
  r.ended = ended;
  r.gameSeconds = engine.Clock().time - startTime;
  r.frames = engine.Clock().frameCount - startFrame;
  r.pixelsCleaned = std::max(0LL, startDirty - DirtyPixels());
  r.coinsAfter = SaveData::Coins();
  results.push_back(r);
  ++level;
  // With firstLevel 2 and levelCount 3, levels 2, 3 and 4 are played and the run stops when level
  // becomes 5.
  if (level >= settings.firstLevel + settings.levelCount) {
    done = true;
    if (settings.out != nullptr) {
      std::fprintf(settings.out, "%s", AutoplayReport::Table(results).c_str());
      std::fflush(settings.out);
    }
    return;
  }
  LoadLevel(level);
}

int AutoplaySession::ExitCode() const {
  // Success needs a result for every requested level, each with its end screen reached. A count of
  // zero or less expects no results and returns 0.
  const bool all = results.size() == static_cast<size_t>(std::max(0, settings.levelCount)) &&
                   std::all_of(results.begin(), results.end(), [](const AutoplayLevelResult& r) { return r.ended; });
  return all ? 0 : 1;
}
