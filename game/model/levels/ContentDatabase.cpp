/*
 * Reads the game's JSON content (object recipes, characters, levels and tools) and prepares what
 * play needs from it: meshes, mask sizes, reachable mask pixels and icon pictures. Load reads
 * recipes first, because the other three look them up by id, and characters before tools, because
 * the tool rules take the characters' save keys. The readers append to one error list, so a single
 * load reports many problems; assets are built only when that list is empty, and a failed load
 * leaves no content behind. BuildAssets spreads its slow work over threads that write to separate
 * places. Shared keeps one database for the process behind a mutex.
 */
#include "game/model/levels/ContentDatabase.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <set>
#include <thread>

#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Bvh.h"
#include "engine/physics/SurfaceVisibility.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/SurfaceLooks.h"
#include "engine/render/MaterialPresets.h"
#include "engine/render/UvChartCoverage.h"
#include "game/model/levels/ContentReader.h"
#include "game/model/levels/ObjectRecipeBuilder.h"
#include "game/model/levels/ReachCache.h"
#include "game/model/levels/RecipeThumbnail.h"
#include "game/model/state/PlayerBody.h"

namespace jetwash {

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

// Used only in the error text of ReadShape. The names are really matched by jw::ShapeKindFromName,
// so a new shape has to be added in both places for the message to stay true.
constexpr const char* kShapeNames = "box, roundedBox, cylinder, wheel, plane, tube, panel, wedge, sphere, lathe, prism, compound, tyre, rim, hub";

// A folder counts as content when it holds levels.json; Load finds out whether the other files are
// there. The empty path is refused first, since joining it with the file name would test the
// working folder. The error code keeps an unreadable folder from throwing.
bool IsContentFolder(const fs::path& p) {
  std::error_code ec;
  return !p.empty() && fs::is_regular_file(p / "levels.json", ec);
}

// The match is exact and case-sensitive. LoadLevels spells the same three names out again for its
// error message, so both need changing together.
std::optional<LevelPlace> PlaceFromName(const std::string& name) {
  if (name == "garage") return LevelPlace::Garage;
  if (name == "yard") return LevelPlace::Yard;
  if (name == "driveway") return LevelPlace::Driveway;
  return std::nullopt;
}

// Relies on Linux's /proc link to the running program. When the link cannot be read the result is
// an empty path, and FindContentFolder then leaves out the places relative to the program.
fs::path ExecutableFolder() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : exe.parent_path();
}

// Shape parameters; recursion for compounds.
bool ReadShape(ContentReader& r, const Json& obj, const std::string& path, jw::ShapeParams& out, int depth) {
  if (!r.ExpectObject(obj, path)) return false;
  // The count on entry is the baseline. Errors found earlier in the file do not stop this shape
  // from being validated, while those of its nested pieces do count against it.
  const size_t before = r.ErrorCount();
  r.KnownFields(obj, path, {"type", "size", "radius", "innerRadius", "height", "segments", "bulge", "apex", "sweep", "profile", "pieces", "spokes"});
  std::string type;
  if (r.Read(obj, path, "type", type, true)) {
    const auto kind = jw::ShapeKindFromName(type);
    if (!kind) {
      // An unknown type leaves the default kind in place and reading goes on, so mistakes in the
      // other fields are reported in the same load.
      r.Fail(ContentReader::Join(path, "type"), "unknown shape \"" + type + "\" (expected one of " + kShapeNames + ")");
    } else {
      out.kind = *kind;
    }
  }
  r.Read(obj, path, "size", out.size, false);
  r.Read(obj, path, "radius", out.radius, false);
  r.Read(obj, path, "innerRadius", out.innerRadius, false);
  r.Read(obj, path, "height", out.height, false);
  r.Read(obj, path, "segments", out.segments, false);
  r.Read(obj, path, "bulge", out.bulge, false);
  r.Read(obj, path, "apex", out.apex, false);
  r.Read(obj, path, "sweep", out.sweep, false);
  r.Read(obj, path, "spokes", out.spokes, false);
  // A profile is demanded of lathes and prisms only, and only while nothing in this shape has
  // failed. After a bad type the kind is just the default, and a complaint about a missing profile
  // would mislead.
  const bool outlined = out.kind == jw::ShapeKind::Lathe || out.kind == jw::ShapeKind::Prism;
  if (const Json* profile = r.Field(obj, path, "profile", outlined && r.ErrorCount() == before)) {
    const std::string pp = ContentReader::Join(path, "profile");
    if (r.ExpectArray(*profile, pp)) {
      for (size_t i = 0; i < profile->size(); ++i) {
        const Json& q = (*profile)[i];
        if (!q.is_array() || q.size() != 2 || !q[0].is_number() || !q[1].is_number()) {
          r.Fail(ContentReader::Index(pp, i), out.kind == jw::ShapeKind::Prism ? "expected [x, y]" : "expected [radius, y]");
          // Skipping a bad point lets the later ones be checked too. The shortened profile is not
          // used, because the recorded error makes this function return false.
          continue;
        }
        out.profile.push_back({q[0].get<float>(), q[1].get<float>()});
      }
    }
  }
  if (const Json* pieces = r.Field(obj, path, "pieces", out.kind == jw::ShapeKind::Compound && r.ErrorCount() == before)) {
    const std::string pp = ContentReader::Join(path, "pieces");
    // The outermost shape has depth 0 and a nested one is a level deeper than its parent, so
    // pieces are read at depths 0 to 4 and refused at 5. This bounds the recursion whatever the
    // file holds.
    if (depth > 4) {
      r.Fail(pp, "compounds nest too deep");
    } else if (r.ExpectArray(*pieces, pp)) {
      for (size_t i = 0; i < pieces->size(); ++i) {
        const std::string ip = ContentReader::Index(pp, i);
        const Json& piece = (*pieces)[i];
        if (!r.ExpectObject(piece, ip)) continue;
        r.KnownFields(piece, ip, {"shape", "position", "eulerAngles"});
        jw::ShapeParams::Piece pc;
        // The result can be ignored: a failure inside the piece raises the error count, which is
        // compared with the baseline below.
        if (const Json* s = r.Field(piece, ip, "shape", true)) ReadShape(r, *s, ContentReader::Join(ip, "shape"), pc.shape, depth + 1);
        r.Read(piece, ip, "position", pc.position, false);
        r.Read(piece, ip, "eulerAngles", pc.eulerAngles, false);
        out.pieces.push_back(std::move(pc));
      }
    }
  }
  if (r.ErrorCount() != before) return false;
  // Rules that span several fields are left to the mesh builder, and are asked only about a shape
  // that read without errors. Half-read values could produce a second, confusing message for the
  // same mistake.
  const std::string problem = jw::MeshBuilder::Validate(out);
  if (!problem.empty()) {
    r.Fail(path, problem);
    return false;
  }
  return true;
}

// The largest side of a mask painted from dirt layers (the texel density's own limit).
constexpr int kMaxPaintedMask = 2048;

// The mask fields that shape the plain noise; a part painted from dirt layers takes none.
constexpr std::string_view kNoiseFields[] = {"coverage", "softness", "scale", "octaves", "persistence", "strength"};

// Mask settings; width and height stay 0 when the size is left to the texel density. `layers`
// gets the dirt layers the mask names ("dirt"), when it names any.
void ReadMask(ContentReader& r, const Json& obj, const std::string& path, jw::MaskSettings& out,
              std::optional<std::vector<std::string>>& layers) {
  if (!r.ExpectObject(obj, path)) return;
  r.KnownFields(obj, path, {"size", "width", "height", "seed", "coverage", "softness", "scale", "octaves", "persistence", "strength",
                            "dirt"});
  if (const Json* dirt = r.Field(obj, path, "dirt", false)) {
    const std::string dp = ContentReader::Join(path, "dirt");
    if (r.ExpectArray(*dirt, dp)) {
      if (dirt->empty()) r.Fail(dp, "must name at least one dirt layer");
      // Set before a name is read, so that a list without usable names still differs from no list.
      // ReadRecipe takes the unset value to mean that the part gets every layer of the recipe.
      layers.emplace();
      for (size_t i = 0; i < dirt->size(); ++i) {
        if (!(*dirt)[i].is_string()) {
          r.Fail(ContentReader::Index(dp, i), "expected the name of a dirt layer");
          continue;
        }
        layers->push_back((*dirt)[i].get<std::string>());
      }
    }
  }
  // Drops whatever size MaskSettings starts with. A size still 0 after reading is the sign for
  // BuildAssets to choose one.
  out.width = 0;
  out.height = 0;
  int32_t size = 0;
  // Short form for a square mask: a size of 256 means 256 by 256.
  if (r.Read(obj, path, "size", size, false)) {
    if (size <= 0) r.Fail(ContentReader::Join(path, "size"), "mask size must be positive, not " + std::to_string(size));
    out.width = out.height = size;
  }
  int32_t w = 0, h = 0;
  const bool hasW = r.Read(obj, path, "width", w, false);
  const bool hasH = r.Read(obj, path, "height", h, false);
  // The error names the absent partner: a mask with only a width is reported at "height".
  if (hasW != hasH) r.Fail(ContentReader::Join(path, hasW ? "height" : "width"), "missing (width and height go together)");
  if (hasW && w <= 0) r.Fail(ContentReader::Join(path, "width"), "mask size must be positive, not " + std::to_string(w));
  if (hasH && h <= 0) r.Fail(ContentReader::Join(path, "height"), "mask size must be positive, not " + std::to_string(h));
  if (hasW && hasH) {
    // A size of 0 was already reported above, so only a non-zero one counts here as giving the
    // size twice.
    if (size != 0) r.Fail(ContentReader::Join(path, "size"), "give either size or width and height");
    out.width = w;
    out.height = h;
  }
  r.Read(obj, path, "seed", out.seed, true);
  r.Read(obj, path, "coverage", out.coverage, false);
  r.Read(obj, path, "softness", out.softness, false);
  r.Read(obj, path, "scale", out.scale, false);
  r.Read(obj, path, "octaves", out.octaves, false);
  r.Read(obj, path, "persistence", out.persistence, false);
  r.Read(obj, path, "strength", out.strength, false);
  jw::MaskSettings check = out;
  // The validator gets a copy with a 1 by 1 size when none is known, so that the noise settings
  // can be checked now while the real settings keep their 0.
  if (check.width <= 0) check.width = check.height = 1;  // size checked above or chosen later
  const std::string problem = jw::MaskGenerator::Validate(check);
  if (!problem.empty()) r.Fail(path, problem);
}

// Seeds the dirt layers in ReadDirtLayer, so changing the arithmetic changes the pattern of every
// layer. Empty text gives the starting value.
uint32_t NameSeed(const std::string& text) {
  uint32_t h = 2166136261u;  // FNV-1a: the same seed for the same names everywhere
  // The cast matters for non-ASCII names: where char is signed, such a byte would be sign-extended
  // and the hash would differ between platforms. The multiplication wraps modulo 2^32, as unsigned
  // arithmetic does.
  for (const char c : text) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
  return h;
}

// One of the recipe's "dirt" layers; none when it does not read.
std::optional<DirtLayer> ReadDirtLayer(ContentReader& r, const Json& obj, const std::string& path, const std::string& recipeId) {
  if (!r.ExpectObject(obj, path)) return std::nullopt;
  const size_t before = r.ErrorCount();
  DirtKind kind = DirtKind::Grime;
  const std::string allowed = DirtKindNames();
  // The kind comes first because the defaults, the permitted fields and the need for a centre
  // depend on it. Without a readable kind nothing else in the layer can be judged.
  if (!r.ReadEnum(obj, path, "kind", kind, true, DirtKindFromName, allowed.c_str())) return std::nullopt;
  DirtLayer l = DirtLayer::Defaults(kind);
  const std::vector<std::string_view> own = DirtLayer::Fields(kind);
  std::string reads;
  for (const std::string_view f : own) reads += (reads.empty() ? "" : ", ") + std::string(f);
  // Done by hand in place of KnownFields to tell two mistakes apart: a field that belongs to
  // another kind of dirt gets a message listing what this kind reads, while a misspelling such as
  // "colour" is an unknown field.
  for (auto it = obj.begin(); it != obj.end(); ++it) {
    const std::string& key = it.key();
    if (key == "name" || key == "kind" || key == "amount" || key == "color") continue;
    if (std::find(own.begin(), own.end(), key) != own.end()) continue;
    // A field that some kind reads but that is absent from this list would be called unknown when
    // used with the wrong kind, so new layer fields belong here as well.
    static constexpr std::string_view kAll[] = {"coverage", "scale", "softness", "height", "size", "length",
                                                "facing", "centre", "area", "strokes"};
    const bool someKind = std::find(std::begin(kAll), std::end(kAll), key) != std::end(kAll);
    r.Fail(ContentReader::Join(path, key), someKind ? "not used by " + std::string(DirtKindName(kind)) + " dirt (it reads " + reads + ")"
                                                    : std::string("unknown field"));
  }
  if (r.Read(obj, path, "name", l.name, false) && l.name.empty()) r.Fail(ContentReader::Join(path, "name"), "must not be empty");
  // Reads an optional number and checks its limits; the upper one is included, the lower one only
  // when openLow is false. So an amount of 0 is refused but a coverage of 0 is accepted, and 1
  // passes for both. Negating the whole test makes NaN fail too.
  const auto range = [&](const char* key, float& v, float lo, float hi, bool openLow, const char* what) {
    if (r.Read(obj, path, key, v, false) && !((openLow ? v > lo : v >= lo) && v <= hi)) r.Fail(ContentReader::Join(path, key), what);
  };
  range("amount", l.amount, 0.0f, 1.0f, true, "must be above 0 and at most 1");
  r.Read(obj, path, "color", l.color, false);
  range("coverage", l.coverage, 0.0f, 1.0f, false, "must be between 0 and 1");
  range("scale", l.scale, 0.0f, 200.0f, true, "must be above 0 and at most 200 (blobs a metre)");
  range("softness", l.softness, 0.0f, 1.0f, false, "must be between 0 and 1");
  range("height", l.height, 0.0f, 10.0f, true, "must be above 0 and at most 10 (metres)");
  range("size", l.size, 0.0f, 1.0f, true, "must be above 0 and at most 1 (metres)");
  range("length", l.length, 0.0f, 10.0f, true, "must be above 0 and at most 10 (metres)");
  // A vector this short gives no usable direction. The negated comparison refuses NaN as well.
  if (r.Read(obj, path, "facing", l.facing, false) && !(l.facing.Magnitude() > 1.0e-6f)) {
    r.Fail(ContentReader::Join(path, "facing"), "must not be zero");
  }
  r.Read(obj, path, "centre", l.centre, kind == DirtKind::Graffiti);
  if (const Json* area = r.Field(obj, path, "area", false)) {
    // The order of these tests matters: the array, its length and the number types are checked
    // before get<double>, which throws on a value that is not a number. The limits are compared as
    // doubles, before narrowing to float.
    if (!area->is_array() || area->size() != 2 || !(*area)[0].is_number() || !(*area)[1].is_number() ||
        !((*area)[0].get<double>() > 0.0) || !((*area)[1].get<double>() > 0.0) || (*area)[0].get<double>() > 20.0 ||
        (*area)[1].get<double>() > 20.0) {
      r.Fail(ContentReader::Join(path, "area"), "expected [width, height] in metres, each above 0 and at most 20");
    } else {
      l.area = {(*area)[0].get<float>(), (*area)[1].get<float>()};
    }
  }
  if (r.Read(obj, path, "strokes", l.strokes, false) && (l.strokes < 1 || l.strokes > 12)) {
    r.Fail(ContentReader::Join(path, "strokes"), "must be between 1 and 12");
  }
  // The seed follows from the recipe id and the layer name, as in "cart/mud". Two recipes with a
  // layer of the same name get different seeds, and moving a layer within the list changes
  // nothing, but renaming the layer or the recipe file gives a new pattern.
  l.seed = NameSeed(recipeId + "/" + l.name);
  if (r.ErrorCount() != before) return std::nullopt;
  return l;
}

}  // namespace

// Picks the first candidate that holds levels.json. A given override is the only place tried: if
// it is not a content folder the answer is none, and not some other folder the caller did not ask
// for.
std::optional<fs::path> ContentDatabase::FindContentFolder(const fs::path& overrideFolder) {
  if (!overrideFolder.empty()) return IsContentFolder(overrideFolder) ? std::optional<fs::path>(overrideFolder) : std::nullopt;
  std::vector<fs::path> candidates;
  // A variable that is set but empty counts as unset. The environment goes before the places near
  // the program, so it can replace installed content.
  if (const char* env = std::getenv("JETWASH_CONTENT_DIR"); env != nullptr && *env != '\0') candidates.emplace_back(env);
  if (const char* env = std::getenv("JETWASH_SOURCE_DIR"); env != nullptr && *env != '\0') candidates.push_back(fs::path(env) / "content");
  const fs::path exe = ExecutableFolder();
  if (!exe.empty()) {
    // For a program in /opt/app/bin these are, in order, /opt/app/bin/content, /opt/app/content,
    // /opt/content and /opt/app/share/jetwash/content.
    candidates.push_back(exe / "content");
    candidates.push_back(exe.parent_path() / "content");
    candidates.push_back(exe.parent_path().parent_path() / "content");
    candidates.push_back(exe.parent_path() / "share" / "jetwash" / "content");
  }
  std::error_code ec;
  candidates.push_back(fs::current_path(ec) / "content");
  for (const fs::path& c : candidates) {
    if (IsContentFolder(c)) return c;
  }
  return std::nullopt;
}

// Joins the errors with line breaks and puts none at the end; the text is empty when there are no
// errors.
std::string ContentDatabase::ErrorText() const {
  std::string out;
  for (const std::string& e : errors) {
    if (!out.empty()) out += '\n';
    out += e;
  }
  return out;
}

// Gives null for an unknown id, and for any id after a failed load, since the recipes are cleared
// then. Unlike Recipe, it reports nothing.
std::shared_ptr<const ObjectRecipe> ContentDatabase::FindRecipe(const std::string& id) const {
  const auto it = recipes.find(id);
  return it == recipes.end() ? nullptr : it->second;
}

// Replaces whatever was loaded before, so an object can be loaded repeatedly. On failure the
// content is emptied again but the errors stay for ErrorText.
bool ContentDatabase::Load(const fs::path& contentFolder) {
  folder = contentFolder;
  errors.clear();
  loaded = false;
  levels = {};
  tools = {};
  characters.clear();
  recipes.clear();
  brokenRecipes.clear();
  iconJobs.clear();

  std::error_code ec;
  if (!fs::is_directory(contentFolder, ec)) {
    errors.push_back(contentFolder.string() + ": content folder not found");
    return false;
  }
  // Order matters here: characters, levels and tools resolve recipe ids, and LoadTools hands the
  // characters' save keys to its rule check. A failing step does not stop the next, so one run
  // shows the problems of all four.
  LoadRecipes(contentFolder / "objects");
  LoadCharacters(contentFolder / "characters.json");
  LoadLevels(contentFolder / "levels.json");
  LoadTools(contentFolder / "tools.json");
  // The build relies on what reading has checked, such as valid shapes and non-zero scales, so it
  // must not run on content with errors.
  if (errors.empty()) BuildAssets();
  if (!errors.empty()) {
    levels = {};
    tools = {};
    characters.clear();
    recipes.clear();
    return false;
  }
  loaded = true;
  return true;
}

void ContentDatabase::LoadRecipes(const fs::path& objectsFolder) {
  std::error_code ec;
  if (!fs::is_directory(objectsFolder, ec)) {
    errors.push_back(objectsFolder.string() + ": folder of object recipes not found");
    return;
  }
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(objectsFolder, ec)) {
    // Only .json files directly in the folder count; subfolders are not searched.
    if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
  }
  // Directory iteration has no defined order. Sorting makes the errors come out in the same order
  // on each run.
  std::sort(files.begin(), files.end());
  for (const fs::path& f : files) {
    ContentReader reader(f.string(), errors);
    const auto root = reader.ParseFile(f.string());
    auto recipe = root ? ReadRecipe(reader, *root, f.stem().string()) : nullptr;
    if (recipe) {
      recipes[recipe->id] = std::move(recipe);
    } else {
      // Remembered so that Recipe stays quiet about references to this id. The file's own errors
      // already explain the failure.
      brokenRecipes.insert(f.stem().string());
    }
  }
}

// Reads as much as it can and returns null if anything failed, so one pass lists the problems of
// the whole file.
std::shared_ptr<ObjectRecipe> ContentDatabase::ReadRecipe(ContentReader& r, const Json& root, const std::string& stem) {
  if (!r.ExpectObject(root, "")) return nullptr;
  const size_t before = r.ErrorCount();
  auto recipe = std::make_shared<ObjectRecipe>();
  // The file name decides the id, so two files in the folder cannot claim the same one. An "id" in
  // the file is optional and is only compared with it.
  recipe->id = stem;
  r.KnownFields(root, "", {"id", "name", "desiredPercentileToAutoComplete", "texelsPerUnit", "dirt", "parts"});
  std::string id;
  if (r.Read(root, "", "id", id, false) && id != stem) r.Fail("id", "\"" + id + "\" must match the file name \"" + stem + "\"");
  r.Read(root, "", "name", recipe->name, true);
  if (r.Read(root, "", "desiredPercentileToAutoComplete", recipe->desiredPercentileToAutoComplete, false) &&
      !(recipe->desiredPercentileToAutoComplete > 0.0f && recipe->desiredPercentileToAutoComplete <= 1.0f)) {
    r.Fail("desiredPercentileToAutoComplete", "must be above 0 and at most 1");
  }
  if (r.Read(root, "", "texelsPerUnit", recipe->texelsPerUnit, false) &&
      !(recipe->texelsPerUnit >= 1.0f && recipe->texelsPerUnit <= 2048.0f)) {
    r.Fail("texelsPerUnit", "must be between 1 and 2048");
  }
  bool dirtRead = true;  // a broken layer is reported once, not again by every part naming it
  if (const Json* dirt = r.Field(root, "", "dirt", false)) {
    if (r.ExpectArray(*dirt, "dirt")) {
      if (dirt->empty()) r.Fail("dirt", "must hold at least one layer");
      for (size_t i = 0; i < dirt->size(); ++i) {
        const std::string path = ContentReader::Index("dirt", i);
        auto layer = ReadDirtLayer(r, (*dirt)[i], path, recipe->id);
        if (!layer) {
          dirtRead = false;
          continue;
        }
        // Parts refer to layers by name, so a second layer of the same name could not be
        // addressed.
        const bool taken = std::any_of(recipe->dirt.begin(), recipe->dirt.end(), [&](const DirtLayer& d) { return d.name == layer->name; });
        if (taken) {
          // Points at "name" when the layer gave one, otherwise at "kind", since the name was then
          // the default for that kind.
          r.Fail(ContentReader::Join(path, (*dirt)[i].contains("name") ? "name" : "kind"),
                 "\"" + layer->name + "\" is the name of another layer (name one of them)");
        }
        recipe->dirt.push_back(std::move(*layer));
      }
    } else {
      dirtRead = false;
    }
  }
  // Collected once for the message about an unknown layer below.
  std::string layerNames;
  for (const DirtLayer& d : recipe->dirt) layerNames += (layerNames.empty() ? "" : ", ") + d.name;
  const Json* parts = r.Field(root, "", "parts", true);
  if (parts != nullptr && r.ExpectArray(*parts, "parts")) {
    if (parts->empty()) r.Fail("parts", "must hold at least one part");
    std::set<std::string> names, shownNames;
    for (size_t i = 0; i < parts->size(); ++i) {
      const std::string path = ContentReader::Index("parts", i);
      const Json& p = (*parts)[i];
      if (!r.ExpectObject(p, path)) continue;
      r.KnownFields(p, path, {"name", "_partName", "shape", "position", "eulerAngles", "scale", "color", "shader",
                              "surface", "material", "materialIndex", "successCondition", "flip", "mask"});
      PartRecipe part;
      // insert reports false in .second when the name is already in the set, which is how the
      // duplicate shows.
      if (r.Read(p, path, "name", part.objectName, true) && !names.insert(part.objectName).second) {
        r.Fail(ContentReader::Join(path, "name"), "\"" + part.objectName + "\" is used by another part");
      }
      if (const Json* s = r.Field(p, path, "shape", true)) ReadShape(r, *s, ContentReader::Join(path, "shape"), part.shape, 0);
      r.Read(p, path, "position", part.position, false);
      r.Read(p, path, "eulerAngles", part.eulerAngles, false);
      // A zero would flatten the part and leave its surface without usable normals. Negative
      // values are accepted and mirror the part; MarkSeenRows corrects the normals for that.
      if (r.Read(p, path, "scale", part.scale, false) && (part.scale.x == 0.0f || part.scale.y == 0.0f || part.scale.z == 0.0f)) {
        r.Fail(ContentReader::Join(path, "scale"), "must not be 0 on any axis");
      }
      r.Read(p, path, "color", part.color, false);
      if (r.Read(p, path, "shader", part.shader, false) && part.shader.empty()) r.Fail(ContentReader::Join(path, "shader"), "must not be empty");
      if (std::string surface; r.Read(p, path, "surface", surface, false)) {
        part.surface = jw::SurfaceFromName(surface);
        if (!part.surface) r.Fail(ContentReader::Join(path, "surface"), "unknown surface \"" + surface + "\"");
      }
      if (r.Read(p, path, "material", part.material, false) && jw::FindMaterialPreset(part.material) == nullptr) {
        r.Fail(ContentReader::Join(path, "material"), "\"" + part.material + "\" is not a material (one of " + jw::MaterialPresetNames() + ")");
      }
      const Json* mask = r.Field(p, path, "mask", false);
      // There is no separate flag in the file: having a mask is what makes a part cleanable.
      part.cleanable = mask != nullptr;
      std::optional<std::vector<std::string>> named;
      if (mask != nullptr) {
        const std::string mp = ContentReader::Join(path, "mask");
        ReadMask(r, *mask, mp, part.mask, named);
        // With dirtRead false the layer list itself had an error, and blaming the part for it
        // would only add noise.
        if (named && recipe->dirt.empty() && dirtRead) r.Fail(ContentReader::Join(mp, "dirt"), "the recipe has no dirt layers");
        if (named) {
          for (size_t k = 0; k < named->size(); ++k) {
            const std::string& name = (*named)[k];
            const auto it = std::find_if(recipe->dirt.begin(), recipe->dirt.end(), [&](const DirtLayer& d) { return d.name == name; });
            const auto earlier = named->begin() + static_cast<std::ptrdiff_t>(k);
            // Searches only the names before position k. In ["mud", "moss", "mud"] the entry at 2
            // finds the one at 0 and is reported, while the first "mud" passes.
            if (std::find(named->begin(), earlier, name) != earlier) {
              r.Fail(ContentReader::Index(ContentReader::Join(mp, "dirt"), k), "\"" + name + "\" is named twice");
            } else if (it != recipe->dirt.end()) {
              // Layers are copied in the order the mask names them, which may differ from their
              // order in the recipe.
              part.dirt.push_back(*it);
            } else if (dirtRead && !recipe->dirt.empty()) {
              r.Fail(ContentReader::Index(ContentReader::Join(mp, "dirt"), k),
                     "no dirt layer \"" + name + "\" (the recipe has " + layerNames + ")");
            }
          }
        } else {
          // A mask that names no layers takes the recipe's full list. When the recipe has none
          // either, the list stays empty and the mask keeps its plain noise settings.
          part.dirt = recipe->dirt;
        }
        // Painting holds several values per pixel while it works: masks stay within what the
        // texel density may choose.
        if (!recipe->dirt.empty() && std::max(part.mask.width, part.mask.height) > kMaxPaintedMask) {
          r.Fail(ContentReader::Join(mp, mask->contains("size") ? "size" : "width"),
                 "a mask painted from dirt layers must be at most " + std::to_string(kMaxPaintedMask) + " pixels a side");
        }
        if (!recipe->dirt.empty() && mask->is_object()) {
          // Reported instead of ignored, so that an author who tunes coverage on the mask learns
          // that it has no effect there.
          for (const std::string_view f : kNoiseFields) {
            if (mask->contains(std::string(f))) {
              r.Fail(ContentReader::Join(mp, f), "not used when the part is painted from dirt layers (set it on a layer)");
            }
          }
        }
      }
      // Required for cleanable parts only. The object name fills in when it is absent, and the
      // uniqueness check below looks at cleanable parts alone.
      if (!r.Read(p, path, "_partName", part._partName, part.cleanable)) {
        part._partName = part.objectName;
      } else if (part.cleanable && !shownNames.insert(part._partName).second) {
        // The HUD names the part being washed: two alike would read as one.
        r.Fail(ContentReader::Join(path, "_partName"), "\"" + part._partName + "\" is shown for another part");
      }
      if (r.Read(p, path, "materialIndex", part.materialIndex, false) && (part.materialIndex < 0 || part.materialIndex > 7)) {
        r.Fail(ContentReader::Join(path, "materialIndex"), "must be between 0 and 7");
      }
      if (r.Read(p, path, "successCondition", part.successCondition, false) &&
          !(part.successCondition > 0.0f && part.successCondition <= 1.0f)) {
        r.Fail(ContentReader::Join(path, "successCondition"), "must be above 0 and at most 1");
      }
      r.Read(p, path, "flip", part.flip, false);
      recipe->parts.push_back(std::move(part));
    }
  }
  // Null on any new error, even though the recipe may be mostly filled; LoadRecipes then marks the
  // id as broken.
  return r.ErrorCount() == before ? recipe : nullptr;
}

// Chooses between three cases: an "icon" field names a sprite and no picture is made; without one,
// the sprite takes the given name and its picture is queued from the recipe; with neither field
// nor recipe, it is just a named sprite. The queue holds the same sprite object the caller stores,
// so the picture BuildAssets makes later shows up in the loaded data.
std::shared_ptr<jw::Sprite> ContentDatabase::Icon(ContentReader& r, const Json& obj, const std::string& path,
                                                  const std::string& name, std::shared_ptr<const ObjectRecipe> recipe) {
  std::string named;
  if (r.Read(obj, path, "icon", named, false)) {
    if (named.empty()) r.Fail(ContentReader::Join(path, "icon"), "must not be empty");
    return jw::Sprite::Named(named);
  }
  auto sprite = jw::Sprite::Named(name);
  if (recipe) iconJobs.push_back({sprite, std::move(recipe)});
  return sprite;
}

// Looks up a recipe that content refers to and reports a missing one at the referring field.
// Callers must handle null, which also comes back, without a new message, for a recipe whose own
// file failed.
std::shared_ptr<const ObjectRecipe> ContentDatabase::Recipe(ContentReader& r, const std::string& field, const std::string& id) {
  const auto it = recipes.find(id);
  if (it == recipes.end()) {
    if (brokenRecipes.count(id) != 0) return nullptr;
    r.Fail(field, "no object recipe \"" + id + "\" (expected objects/" + id + ".json)");
    return nullptr;
  }
  return it->second;
}

void ContentDatabase::LoadLevels(const fs::path& file) {
  ContentReader r(file.string(), errors);
  const auto root = r.ParseFile(file.string());
  if (!root || !r.ExpectObject(*root, "")) return;
  r.KnownFields(*root, "", {"levelList"});
  const Json* list = r.Field(*root, "", "levelList", true);
  if (list == nullptr || !r.ExpectArray(*list, "levelList")) return;
  if (list->empty()) r.Fail("levelList", "must hold at least one level");
  for (size_t i = 0; i < list->size(); ++i) {
    const std::string path = ContentReader::Index("levelList", i);
    const Json& e = (*list)[i];
    if (!r.ExpectObject(e, path)) continue;
    r.KnownFields(e, path, {"icon", "recipe", "outdoor", "place", "size", "cleanRadiusMultiplier", "speedMultiplier", "levelName",
                            "playerStartPosition", "playerStartRotation", "parTime"});
    LevelData level;
    std::string recipe;
    if (r.Read(e, path, "recipe", recipe, true)) {
      level.levelItemRecipe = Recipe(r, ContentReader::Join(path, "recipe"), recipe);
      // A level is about washing something, so a recipe in which no part has a mask is refused. An
      // unresolved recipe skips this test, its error being recorded already.
      if (level.levelItemRecipe &&
          std::none_of(level.levelItemRecipe->parts.begin(), level.levelItemRecipe->parts.end(),
                       [](const PartRecipe& p) { return p.cleanable; })) {
        r.Fail(ContentReader::Join(path, "recipe"), "\"" + recipe + "\" has no cleanable part (no part has a mask)");
      }
    }
    // The fallback name comes from the position in the list: the first level gets "level_0".
    // Reordering the levels therefore changes these names.
    level.icon = Icon(r, e, path, "level_" + std::to_string(i), level.levelItemRecipe);
    const bool saysOutdoor = r.Read(e, path, "outdoor", level.outdoor, false);
    // An explicit place wins over "outdoor", which otherwise picks the yard for true and the
    // garage for false. "driveway" alone sets outdoor to true, and "garage" together with outdoor
    // true is an error.
    level.place = level.outdoor ? LevelPlace::Yard : LevelPlace::Garage;
    // The place is known to be present and valid inside this branch, so looking it up again for
    // the message cannot fail.
    if (r.ReadEnum(e, path, "place", level.place, false, PlaceFromName, "garage, yard, driveway")) {
      const bool outdoor = level.place != LevelPlace::Garage;
      if (saysOutdoor && level.outdoor != outdoor) {
        r.Fail(ContentReader::Join(path, "outdoor"), std::string(level.outdoor ? "true" : "false") + " does not match the place \"" +
                                                         e["place"].get<std::string>() + "\" (leave \"outdoor\" out)");
      }
      level.outdoor = outdoor;
    }
    if (r.Read(e, path, "parTime", level.parTime, false) && !(level.parTime > 0.0f)) {
      r.Fail(ContentReader::Join(path, "parTime"), "must be positive (seconds)");
    }
    if (r.Read(e, path, "size", level.size, false) && !(level.size > 0.0f)) r.Fail(ContentReader::Join(path, "size"), "must be positive");
    if (r.Read(e, path, "cleanRadiusMultiplier", level.cleanRadiusMultiplier, false) && !(level.cleanRadiusMultiplier > 0.0f)) {
      r.Fail(ContentReader::Join(path, "cleanRadiusMultiplier"), "must be positive");
    }
    // Zero is allowed here, unlike for the size, the radius multiplier and the par time.
    if (r.Read(e, path, "speedMultiplier", level.speedMultiplier, false) && !(level.speedMultiplier >= 0.0f)) {
      r.Fail(ContentReader::Join(path, "speedMultiplier"), "must not be negative");
    }
    if (r.Read(e, path, "levelName", level.levelName, true) && level.levelName.empty()) {
      r.Fail(ContentReader::Join(path, "levelName"), "must not be empty");
    }
    r.Read(e, path, "playerStartPosition", level.playerStartPosition, false);
    r.Read(e, path, "playerStartRotation", level.playerStartRotation, false);
    // A level with errors is still added; Load empties the list afterwards if anything was
    // reported.
    levels.levelList.push_back(std::move(level));
  }
}

void ContentDatabase::LoadTools(const fs::path& file) {
  ContentReader r(file.string(), errors);
  const auto root = r.ParseFile(file.string());
  if (!root || !r.ExpectObject(*root, "")) return;
  // Taken after parsing, so the test before the catalogue rules looks only at problems within this
  // file's fields.
  const size_t before = r.ErrorCount();
  r.KnownFields(*root, "", {"toolCategoryDataList"});
  const Json* list = r.Field(*root, "", "toolCategoryDataList", true);
  if (list == nullptr || !r.ExpectArray(*list, "toolCategoryDataList")) return;
  constexpr const char* kCategories = "None, WashGun, Nozzle, Cleaner";
  for (size_t c = 0; c < list->size(); ++c) {
    const std::string cpath = ContentReader::Index("toolCategoryDataList", c);
    const Json& ce = (*list)[c];
    if (!r.ExpectObject(ce, cpath)) continue;
    r.KnownFields(ce, cpath, {"category", "toolList", "isLocked", "toolName"});
    ToolCategoryData cat;
    r.ReadEnum(ce, cpath, "category", cat.category, true, ToolCategories::FromName, kCategories);
    r.Read(ce, cpath, "isLocked", cat.isLocked, false);
    r.Read(ce, cpath, "toolName", cat.toolName, false);
    const Json* toolList = r.Field(ce, cpath, "toolList", true);
    if (toolList != nullptr && r.ExpectArray(*toolList, ContentReader::Join(cpath, "toolList"))) {
      for (size_t t = 0; t < toolList->size(); ++t) {
        const std::string tpath = ContentReader::Index(ContentReader::Join(cpath, "toolList"), t);
        const Json& te = (*toolList)[t];
        if (!r.ExpectObject(te, tpath)) continue;
        r.KnownFields(te, tpath, {"icon", "title", "description", "id", "category", "price", "sizeX", "sizeY", "model"});
        ToolData tool;
        r.Read(te, tpath, "id", tool.id, true);
        r.Read(te, tpath, "title", tool.title, true);
        r.Read(te, tpath, "description", tool.description, true);
        r.ReadEnum(te, tpath, "category", tool.category, true, ToolCategories::FromName, kCategories);
        r.Read(te, tpath, "price", tool.price, true);
        // Depends on the category read just above: both sizes are required for a wash gun and
        // optional for the other categories.
        const bool gun = tool.category == ToolCategories::Categories::WashGun;
        r.Read(te, tpath, "sizeX", tool.sizeX, gun);
        r.Read(te, tpath, "sizeY", tool.sizeY, gun);
        std::string model;
        if (r.Read(te, tpath, "model", model, true)) {
          if (auto recipe = Recipe(r, ContentReader::Join(tpath, "model"), model)) {
            // The same recipe object serves the template and the icon job, so both refer to the
            // data BuildAssets completes later.
            tool.modelTemplate = ObjectRecipeBuilder::MakeTemplate(recipe, false);
            tool.icon = Icon(r, te, tpath, tool.id, recipe);
          }
        }
        // Reached when the model was missing or did not resolve. The "icon" field is still read
        // and the tool still gets a sprite, but no picture is queued.
        if (!tool.icon) tool.icon = Icon(r, te, tpath, tool.id, nullptr);
        cat.toolList.push_back(std::move(tool));
      }
    }
    tools.toolCategoryDataList.push_back(std::move(cat));
  }
  // The catalogue rules only make sense on a catalogue that read cleanly.
  if (r.ErrorCount() != before) return;
  std::vector<std::string> characterKeys;
  // A character with the key "hero" contributes "heroUnlocked". The characters must be loaded by
  // now, or the rule check would get an empty list.
  for (const CharacterData::Data& d : characters) characterKeys.push_back(d.savePrefsKey + "Unlocked");
  for (std::string& e : tools.CheckRules(file.string(), characterKeys)) errors.push_back(std::move(e));
}

// Save keys and character ids must each be unique across the list. Both are tracked in sets while
// reading, and the error is placed on the later of two equal entries.
void ContentDatabase::LoadCharacters(const fs::path& file) {
  ContentReader r(file.string(), errors);
  const auto root = r.ParseFile(file.string());
  if (!root || !r.ExpectObject(*root, "")) return;
  r.KnownFields(*root, "", {"dataList"});
  const Json* list = r.Field(*root, "", "dataList", true);
  if (list == nullptr || !r.ExpectArray(*list, "dataList")) return;
  if (list->empty()) r.Fail("dataList", "must hold at least one character");
  std::set<int> ids;
  std::set<std::string> keys;
  for (size_t i = 0; i < list->size(); ++i) {
    const std::string path = ContentReader::Index("dataList", i);
    const Json& e = (*list)[i];
    if (!r.ExpectObject(e, path)) continue;
    r.KnownFields(e, path, {"name", "description", "savePrefsKey", "charId", "unlockCostType", "unlockCost", "icon", "model",
                                 "sleeveColor", "gloveColor"});
    CharacterData::Data d;
    r.Read(e, path, "name", d.name, true);
    r.Read(e, path, "description", d.description, true);
    if (r.Read(e, path, "savePrefsKey", d.savePrefsKey, true)) {
      if (d.savePrefsKey.empty()) {
        r.Fail(ContentReader::Join(path, "savePrefsKey"), "must not be empty");
      } else if (!keys.insert(d.savePrefsKey).second) {
        r.Fail(ContentReader::Join(path, "savePrefsKey"), "\"" + d.savePrefsKey + "\" is used by another character");
      }
    }
    // The id is entered in the set only if it was read, so a bad charId does not use up the
    // default one and cause a false duplicate.
    if (r.ReadEnum(e, path, "charId", d.charId, true, CharacterIds::FromName, "Character1, Character2") &&
        !ids.insert(static_cast<int>(d.charId)).second) {
      r.Fail(ContentReader::Join(path, "charId"), std::string(CharacterIds::Name(d.charId)) + " is used by another character");
    }
    r.ReadEnum(e, path, "unlockCostType", d.unlockCostType, true, UnlockMethod::CostTypeFromName, "Free, Coins, Gems");
    r.Read(e, path, "unlockCost", d.unlockCost, true);
    r.Read(e, path, "sleeveColor", d.sleeveColor, false);
    r.Read(e, path, "gloveColor", d.gloveColor, false);
    std::string model;
    std::shared_ptr<const ObjectRecipe> recipe;
    // The model is optional. Without it the character has no template and no picture is queued for
    // its icon.
    if (r.Read(e, path, "model", model, false)) {
      recipe = Recipe(r, ContentReader::Join(path, "model"), model);
      if (recipe) d.objectTemplate = ObjectRecipeBuilder::MakeTemplate(recipe, false);
    }
    d.objectIcon = Icon(r, e, path, d.savePrefsKey, recipe);
    characters.push_back(std::move(d));
  }
}

// What the visibility rays of one recipe need: the triangles of the whole object and the region
// the viewer may stand in. It is built once per recipe and only read afterwards, so several
// threads can share it without a lock.
struct ContentDatabase::ReachScene {
  jw::Bvh bvh;
  jw::ViewerRegion viewer;
};

namespace {
// The player's eyes are at PlayerBody::EyeHeight; the body keeps this far from the object,
// the hose is aimed from within this reach and the view tilts this far.
constexpr float kBodyRadius = PlayerBody::kBodyRadius;
// These limits also go into the reach cache key, through the rules array in BuildAssets. Changing
// a value thereby makes a new key; a new constant that affects the result has to be added to that
// array, or old cached answers would still be used.
constexpr float kSprayReach = 3.0f;
constexpr float kLookDown = 55.0f;
constexpr float kLookUp = 35.0f;
// Pixels near a seen pixel that a spray still cleans (its footprint reaches past its centre).
constexpr int kReachMargin = 2;
// Seen-ness is decided once per block of pixels and triangle.
constexpr int kReachBlock = 4;

// Scale is applied first, then rotation, then position. MakeReachScene and MarkSeenRows must use
// the same matrix, or the rays would start away from the triangles they are tested against.
jw::Matrix4x4 PartToObject(const PartRecipe& part) {
  return jw::Matrix4x4::TRS(part.position, jw::Quaternion::Euler(part.eulerAngles), part.scale);
}
}  // namespace

// Gathers the triangles of all parts in object space, those that cannot be cleaned included,
// because they hide others from view. The part meshes must have been built before.
std::shared_ptr<const ContentDatabase::ReachScene> ContentDatabase::MakeReachScene(const ObjectRecipe& recipe) {
  auto scene = std::make_shared<ReachScene>();
  std::vector<jw::Vector3> vertices;
  std::vector<uint32_t> indices;
  jw::Bounds bounds;
  for (const PartRecipe& part : recipe.parts) {
    if (!part.mesh) continue;
    const jw::Matrix4x4 m = PartToObject(part);
    // A mesh numbers its vertices from 0, so its indices are shifted by what is already collected.
    // After a first part with 24 vertices, index 5 of the second becomes 29.
    const uint32_t base = static_cast<uint32_t>(vertices.size());
    for (const jw::Vector3& v : part.mesh->Vertices()) {
      vertices.push_back(m.MultiplyPoint3x4(v));
      bounds.Encapsulate(vertices.back());
    }
    for (uint32_t i : part.mesh->Triangles()) indices.push_back(base + i);
  }
  scene->bvh.Build(vertices, indices);
  // An object without vertices gets a box of no size at the origin, since the limits of an empty
  // box describe nothing.
  if (bounds.IsEmpty()) bounds = jw::Bounds({}, {});
  jw::ViewerRegion& v = scene->viewer;
  // The object is taken to stand on the floor, so the floor is at its lowest vertex.
  v.floorY = bounds.min.y;
  v.eyeHeights = {PlayerBody::EyeHeight(false), PlayerBody::EyeHeight(true)};
  v.maxDistance = kSprayReach;
  v.maxLookDown = kLookDown;
  v.maxLookUp = kLookUp;
  // Widens the object's box by the body radius in x and z, because it is the centre of the body
  // that may not come closer. The height plays no part.
  v.keepOutMinX = bounds.min.x - kBodyRadius;
  v.keepOutMaxX = bounds.max.x + kBodyRadius;
  v.keepOutMinZ = bounds.min.z - kBodyRadius;
  v.keepOutMaxZ = bounds.max.z + kBodyRadius;
  return scene;
}

namespace {
// Marks the seen pixels of rows [y0, y1) (whole blocks) of the part's mask in `reach`.
void MarkSeenRows(const jw::Bvh& bvh, const jw::ViewerRegion& viewer, const PartRecipe& part,
                  const std::vector<int32_t>& map, int y0, int y1, std::vector<uint8_t>& reach) {
  // Walks the pixels that the triangle map assigns to a triangle and tests visibility with one
  // sample per block and triangle. Other pixels keep their 0. The mask size must be final and the
  // map made for that size.
  const int w = part.mask.width, h = part.mask.height;
  const jw::Mesh& mesh = *part.mesh;
  const jw::Matrix4x4 m = PartToObject(part);
  const std::vector<jw::Vector3>& verts = mesh.Vertices();
  const std::vector<jw::Vector3>& normals = mesh.Normals();
  const std::vector<jw::Vector2>& uv = mesh.Uv();
  const std::vector<uint32_t>& idx = mesh.Triangles();
  const jw::SurfaceVisibility visibility(bvh, viewer);
  // Rounded up, so a partly filled last column has its own number: 10 pixels give (10 + 3) / 4 = 3
  // blocks.
  const int blocksX = (w + kReachBlock - 1) / kReachBlock;
  // The answers live only for this call. If a band began in the middle of a block, that block
  // would be decided twice, possibly from different sample points, so y0 must be a multiple of
  // kReachBlock.
  std::unordered_map<uint64_t, uint8_t> seen;
  for (int y = y0; y < std::min(y1, h); ++y) {
    for (int x = 0; x < w; ++x) {
      const size_t at = static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(w);
      const int32_t tri = map[at];
      if (tri < 0) continue;
      const int bx = x / kReachBlock, by = y / kReachBlock;
      // Unique for a block and triangle, because the triangle number is below the count. With 3
      // blocks across and 12 triangles, block (1, 2) and triangle 5 give (2 * 3 + 1) * 12 + 5 =
      // 89. 64 bits leave room for large masks with detailed meshes.
      const uint64_t key = (static_cast<uint64_t>(by) * static_cast<uint64_t>(blocksX) + static_cast<uint64_t>(bx)) *
                               static_cast<uint64_t>(mesh.TriangleCount()) + static_cast<uint64_t>(tri);
      auto it = seen.find(key);
      if (it == seen.end()) {
        const uint32_t i0 = idx[static_cast<size_t>(tri) * 3], i1 = idx[static_cast<size_t>(tri) * 3 + 1],
                       i2 = idx[static_cast<size_t>(tri) * 3 + 2];
        // The block's centre when it lies on this triangle, else this pixel's centre (which does).
        jw::Vector2 p{(static_cast<float>(bx * kReachBlock) + kReachBlock * 0.5f) / static_cast<float>(w),
                      (static_cast<float>(by * kReachBlock) + kReachBlock * 0.5f) / static_cast<float>(h)};
        float w0 = 0, w1 = 0, w2 = 0;
        // In a row of 64 pixels the centre of block 1 is at (4 + 2) / 64 = 0.09375. A negative
        // weight means that the point lies outside the triangle, and using it would test a spot
        // that is not on this surface.
        if (!jw::UvChartCoverage::Barycentric(p, uv[i0], uv[i1], uv[i2], w0, w1, w2) || w0 < 0 || w1 < 0 || w2 < 0) {
          p = {(static_cast<float>(x) + 0.5f) / static_cast<float>(w), (static_cast<float>(y) + 0.5f) / static_cast<float>(h)};
          jw::UvChartCoverage::Barycentric(p, uv[i0], uv[i1], uv[i2], w0, w1, w2);
        }
        const jw::Vector3 a = m.MultiplyPoint3x4(verts[i0]), b = m.MultiplyPoint3x4(verts[i1]),
                          c = m.MultiplyPoint3x4(verts[i2]);
        // The weights found in the UV triangle apply equally to its corners in object space, which
        // turns a mask position into a point on the surface.
        const jw::Vector3 point = a * w0 + b * w1 + c * w2;
        // Computed from transformed corners, so it stays perpendicular to the surface under an
        // uneven scale as well. Its length depends on the triangle's size; only the direction is
        // meaningful.
        jw::Vector3 n = jw::Vector3::Cross(b - a, c - a);
        // The built normals say which side is outside (a mirroring scale flips the winding).
        if (normals.size() == verts.size()) {
          const jw::Vector3 authored = m.MultiplyVector(normals[i0] + normals[i1] + normals[i2]);
          // Only the sign of the product is used. With a scale of -1 on x the cross product turns
          // to the inner side, the product is negative and the normal is flipped back.
          if (jw::Vector3::Dot(n, authored) < 0) n = n * -1.0f;
        }
        it = seen.emplace(key, visibility.Visible(point, n) ? 1 : 0).first;
      }
      // Each pixel has its own byte, so bands running on different threads can write here without
      // a lock. Packed bits, as in vector<bool>, would share bytes between neighbours and race.
      reach[at] = it->second;
    }
  }
}

// The margin only spreads into pixels no triangle uses: a hidden neighbour stays hidden.
void AddReachMargin(const std::vector<int32_t>& map, int w, int h, std::vector<uint8_t>& reach) {
  // Spreads a copy, so that the original still tells which pixels were really seen. All rows of
  // the part must be marked first, because the margin also crosses the borders between bands.
  std::vector<uint8_t> margin = reach;
  jw::UvChartCoverage::Dilate(margin, w, h, kReachMargin);
  for (size_t i = 0; i < reach.size(); ++i) {
    if (map[i] < 0) reach[i] = margin[i];
  }
}
}  // namespace

// Works out one part in a single pass on the calling thread, with the same steps as the banded
// jobs in BuildAssets. A part index out of range throws.
std::vector<uint8_t> ContentDatabase::ReachablePixels(const ReachScene& scene, const ObjectRecipe& recipe, size_t partIndex) {
  const PartRecipe& part = recipe.parts.at(partIndex);
  const int w = part.mask.width, h = part.mask.height;
  // The sizes are clamped before the cast, since a negative one would become a huge unsigned
  // number. A mask with no size yet gives an empty result.
  std::vector<uint8_t> reach(static_cast<size_t>(std::max(0, w)) * static_cast<size_t>(std::max(0, h)), 0);
  if (!part.mesh || w <= 0 || h <= 0) return reach;
  const std::vector<int32_t> map = jw::UvChartCoverage::TriangleMap(*part.mesh, w, h);
  MarkSeenRows(scene.bvh, scene.viewer, part, map, 0, h, reach);
  AddReachMargin(map, w, h, reach);
  return reach;
}

// Runs in stages: build the meshes, fix the mask sizes and ask the cache, queue row bands for the
// parts still open, let threads work through bands and icons, then store the new reach results. It
// changes the recipes in place, so Load calls it before the database counts as loaded.
void ContentDatabase::BuildAssets() {
  // One per cleanable part: its seen pixels are marked by several jobs (bands of rows, so a
  // large part does not hold up the load); whichever finishes the part last adds the margin.
  // The masks themselves are made when a level needs them (ObjectMasks), from the size and
  // the reach bits fixed here.
  struct PartWork {
    PartRecipe* part = nullptr;
    const ReachScene* scene = nullptr;
    std::vector<int32_t> map;
    std::vector<uint8_t> reach;
    // Bands not finished yet. Several workers count it down, so it has to be atomic.
    std::atomic<int> pending{0};
  };
  // Per recipe with cleanable parts: its cache key and whether its reach needs no rays (the
  // cache answered, or the reach pass is skipped).
  struct RecipeWork {
    uint64_t key = 0;
    std::vector<std::pair<int, int>> sizes;
    std::vector<PartWork*> parts;
    bool settled = false;
  };
  const ReachCache cache(cacheFolder);
  // Everything besides the recipe that the reach result depends on; it becomes part of the cache
  // key.
  const float rules[] = {kBodyRadius, kSprayReach, kLookDown, kLookUp, static_cast<float>(kReachMargin),
                         static_cast<float>(kReachBlock), PlayerBody::EyeHeight(false), PlayerBody::EyeHeight(true)};
  std::deque<RecipeWork> recipeWork;
  struct ReachJob {
    PartWork* work;
    int y0 = 0, y1 = 0;  // rows to mark
  };
  // 64 rows, a multiple of the block size so that no block is split. A mask 200 rows high gives
  // bands starting at 0, 64, 128 and 192.
  constexpr int kBandRows = kReachBlock * 16;
  // Owns the scenes that PartWork points to without owning them, and so must outlive the threads.
  std::vector<std::shared_ptr<const ReachScene>> scenes;
  // A deque keeps its elements in place as it grows, which the pointers in RecipeWork and ReachJob
  // rely on. A vector would also have to move the elements, and the atomic counter does not allow
  // that.
  std::deque<PartWork> parts;
  std::vector<ReachJob> jobs;
  for (auto& [id, recipe] : recipes) {
    // Meshes are built for all parts, cleanable or not, since the reach scene needs them as
    // occluders.
    for (PartRecipe& part : recipe->parts) {
      part.mesh = jw::MeshBuilder::Build(part.shape);
      part.mesh->SetName(id + "/" + part.objectName);
    }
    const bool anyCleanable = std::any_of(recipe->parts.begin(), recipe->parts.end(), [](const PartRecipe& p) { return p.cleanable; });
    if (!anyCleanable) continue;
    RecipeWork& rw = recipeWork.emplace_back();
    for (size_t partIndex = 0; partIndex < recipe->parts.size(); ++partIndex) {
      PartRecipe& part = recipe->parts[partIndex];
      if (!part.cleanable) continue;
      if (part.mask.width <= 0 || part.mask.height <= 0) {
        // Even texel density across the object's parts.
        const float side = jw::MeshBuilder::UvSquareWorldSize(*part.mesh) * std::cbrt(std::fabs(part.scale.x * part.scale.y * part.scale.z));
        // The cube root above is the geometric mean of the scale, so (1, 1, 8) counts as 2. A side
        // of 1.5 at 256 texels per unit gives 384 pixels; 3 at 1024 would give 3072 and is held at
        // 2048, while tiny parts get at least 8.
        const int n = std::clamp(static_cast<int>(std::ceil(side * recipe->texelsPerUnit)), 8, 2048);
        part.mask.width = part.mask.height = n;
      }
      parts.emplace_back();
      PartWork& pw = parts.back();
      pw.part = &part;
      rw.parts.push_back(&pw);
      rw.sizes.emplace_back(part.mask.width, part.mask.height);
    }
    if (checkOnly) {
      // Empty reach bits: every pixel counts as reachable.
      for (PartWork* pw : rw.parts) pw->part->reach = std::make_shared<const ReachBits>();
      // Settled also keeps this recipe out of the cache at the end, where its all-reachable answer
      // would be wrong for a normal load.
      rw.settled = true;
      continue;
    }
    // The reach rays only change with the geometry: a cached answer skips them.
    rw.key = ReachCache::Key(*recipe, rules);
    if (auto reach = cache.ReadBits(rw.key, rw.sizes)) {
      rw.settled = true;
      // Entry i belongs to the i-th cleanable part, because sizes and parts were filled side by
      // side above.
      for (size_t i = 0; i < rw.parts.size(); ++i) {
        rw.parts[i]->part->reach = std::make_shared<const ReachBits>(std::move((*reach)[i]));
      }
      continue;
    }
    scenes.push_back(MakeReachScene(*recipe));
    for (PartWork* pw : rw.parts) pw->scene = scenes.back().get();
  }
  for (PartWork& pw : parts) {
    // The reach is already set when the cache answered or when only checking, so no jobs are
    // queued.
    if (pw.part->reach) continue;
    const int w = pw.part->mask.width, h = pw.part->mask.height;
    pw.map = jw::UvChartCoverage::TriangleMap(*pw.part->mesh, w, h);
    pw.reach.assign(pw.map.size(), 0);
    for (int y = 0; y < h; y += kBandRows) jobs.push_back({&pw, y, std::min(h, y + kBandRows)});
    // Must equal the number of jobs queued in the line above and be set before the threads start.
    // For 200 rows it is (200 + 63) / 64 = 4. Too high a count would leave the part without its
    // reach bits.
    pw.pending = static_cast<int>((h + kBandRows - 1) / kBandRows);
  }
  if (checkOnly) iconJobs.clear();  // the sprites stay without a picture
  // Reach rays and icons are independent: made side by side. Each job writes only its own
  // rows or sprite; meshes are all built above.
  const size_t total = jobs.size() + iconJobs.size();
  // hardware_concurrency may return 0 when the number is unknown, and the lower limit turns that
  // into 1.
  const unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
  std::atomic<size_t> next{0};
  // Workers draw the next index from one counter, so no job is run twice. With 10 bands and 3
  // icons, indices 0 to 9 are bands and 11 is the icon at position 1.
  const auto work = [&] {
    for (size_t i = next++; i < total; i = next++) {
      if (i < jobs.size()) {
        const ReachJob& job = jobs[i];
        PartWork& pw = *job.work;
        PartRecipe& p = *pw.part;
        // Bands own disjoint rows of `reach` (and whole blocks, so their answers match one pass).
        MarkSeenRows(pw.scene->bvh, pw.scene->viewer, p, pw.map, job.y0, job.y1, pw.reach);
        // fetch_sub returns the value before the subtraction, so 1 means that this was the last
        // band. The acquire-release order makes the rows written by the other threads visible here
        // before the margin reads them.
        if (pw.pending.fetch_sub(1, std::memory_order_acq_rel) == 1) {
          AddReachMargin(pw.map, p.mask.width, p.mask.height, pw.reach);
          p.reach = std::make_shared<const ReachBits>(ReachBits::Pack(pw.reach));
          // The map is no longer needed and its memory is released early. The reach bytes stay,
          // because the cache is written from them after the join.
          pw.map = {};
        }
      } else {
        IconJob& icon = iconJobs[i - jobs.size()];
        icon.sprite->texture = RecipeThumbnail::Render(*icon.recipe, cacheFolder);
      }
    }
  };
  std::vector<std::thread> threads;
  // Counts from 1 because the calling thread works too, and starts no more threads than there are
  // jobs: 8 workers with 3 jobs make 2 extra threads.
  for (unsigned t = 1; t < workers && t < total; ++t) threads.emplace_back(work);
  work();
  // The results, scenes and queues must not be read or destroyed while a worker may still use
  // them.
  for (std::thread& t : threads) t.join();
  iconJobs.clear();
  for (RecipeWork& rw : recipeWork) {
    // Only recipes whose rays were traced in this run are stored. Their bytes are moved out, as
    // nothing reads them afterwards.
    if (rw.settled) continue;
    std::vector<std::vector<uint8_t>> reach;
    for (PartWork* pw : rw.parts) reach.push_back(std::move(pw->reach));
    cache.Write(rw.key, rw.sizes, reach);
  }
}

namespace {
// Guards the three variables below.
std::mutex sharedMutex;
std::shared_ptr<const ContentDatabase> sharedDatabase;
// Tells a load that failed from one that was not tried yet, since the pointer is null in both
// cases.
bool sharedTried = false;
std::filesystem::path sharedCacheFolder;
}  // namespace

// Loads the content on the first call and gives the same database from then on. The lock is held
// during the load, so other threads wait for it instead of loading again. A failure is remembered:
// later calls return null without another attempt or another log message.
std::shared_ptr<const ContentDatabase> ContentDatabase::Shared() {
  std::lock_guard<std::mutex> lock(sharedMutex);
  if (!sharedDatabase && !sharedTried) {
    sharedTried = true;
    const auto where = FindContentFolder();
    if (!where) {
      jw::Log::Error(
          "Content folder not found (looked for levels.json in $JETWASH_CONTENT_DIR, next to the program, in "
          "its build folder, in ../share/jetwash/content and in the working folder); name it with --content-dir DIR");
      return nullptr;
    }
    auto db = std::make_shared<ContentDatabase>();
    // Set before loading, because BuildAssets uses the folder for the reach cache and the icons.
    db->SetCacheFolder(sharedCacheFolder);
    if (!db->Load(*where)) {
      jw::Log::Error(db->ErrorText());
      return nullptr;
    }
    sharedDatabase = std::move(db);
  }
  return sharedDatabase;
}

// Takes effect only if called before the first Shared, as a database already loaded keeps the
// folder it had.
void ContentDatabase::SetSharedCacheFolder(const std::filesystem::path& cache) {
  std::lock_guard<std::mutex> lock(sharedMutex);
  sharedCacheFolder = cache;
}

// Puts a ready database in place of the shared one. Passing null forgets both the database and a
// failed attempt, so the next Shared call loads again. Holders of the old pointer keep their
// database alive.
void ContentDatabase::SetShared(std::shared_ptr<const ContentDatabase> database) {
  std::lock_guard<std::mutex> lock(sharedMutex);
  sharedDatabase = std::move(database);
  sharedTried = sharedDatabase != nullptr;
}

}  // namespace jetwash
