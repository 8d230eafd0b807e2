/*
 * Builds a still scene on one canvas: a camera with a plain background, then rows of icons,
 * panels, fills, text and thumbnails at fixed coordinates. Box makes a rectangle, and Picture or
 * Words puts an image or a text on it, so most elements are one nested call. Build runs from the
 * callback that RegisterGalleryScene passes to the scene manager. The thumbnails depend on the
 * content database, while the rest is laid out without it.
 */
#include "scenes/SandboxGallery.h"

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/Thumbnails.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/model/levels/ContentDatabase.h"
#include "game/model/levels/LevelObjectFactory.h"

using namespace jetwash;

using namespace jw;

namespace {

// Everything is placed from the canvas' lower-left corner in canvas units (1920 x 1080).
SceneObject* Box(const std::string& name, Transform* parent, float x, float y, float w, float h) {
  // Anchor and pivot are both {0, 0}, so x and y give the box's lower-left corner measured from
  // its parent's. Under a nested parent they are therefore offsets inside that parent, not canvas
  // positions.
  SceneObject* o = CreateObject(name, parent);
  o->SetLayer(Layers::UI);
  RectOf(o)->Place({0, 0}, {w, h}, {x, y}, {0, 0});
  return o;
}

// With a null sprite the image gets its colour alone; the thumbnails below start that way and
// receive their sprite afterwards.
Image* Picture(SceneObject* o, const char* sprite, Color color = Color::White()) {
  auto* image = o->AddComponent<Image>();
  if (sprite != nullptr) image->SetSprite(Sprite::Named(sprite));
  image->SetColor(color);
  return image;
}

Text* Words(SceneObject* o, const std::string& text, float size, TextAlignment a = TextAlignment::MiddleLeft) {
  auto* t = o->AddComponent<Text>();
  t->SetText(text);
  t->SetFontSize(size);
  t->SetAlignment(a);
  return t;
}

void Build() {
  SceneObject* cam = CreateObject("Camera");
  auto* camera = cam->AddComponent<Camera>();
  camera->SetClearFlags(CameraClearFlags::SolidColor);
  camera->SetBackgroundColor({0.16f, 0.2f, 0.27f, 1.0f});

  SceneObject* canvasObject = CreateObject("Gallery");
  canvasObject->SetLayer(Layers::UI);
  canvasObject->AddComponent<Canvas>();
  RectOf(canvasObject);
  Transform* canvas = &canvasObject->GetTransform();

  Words(Box("Title", canvas, 80, 960, 1760, 90), "Jetwash <color=#FFD24A>interface</color> gallery", 64);

  // Icons: a row of cells 140 wide from x = 80, y = 740, names underneath.
  const std::vector<std::string> icons = {"coin", "gem", "lock", "gear", "back", "water", "rotate",
                                          "crouch", "eye", "pause", "star", "hand", "crosshair"};
  // The last of the 13 icons starts at x = 80 + 140 * 12 = 1760 and its name ends at 1890, still
  // inside 1920; a fourteenth would run off the right edge. Icon (x + 10, 110 wide) and name (x,
  // 130 wide) share the centre x + 65.
  for (size_t i = 0; i < icons.size(); ++i) {
    const float x = 80.0f + 140.0f * static_cast<float>(i);
    Picture(Box("Icon " + icons[i], canvas, x + 10, 790, 110, 110), icons[i].c_str());
    Words(Box("Name " + icons[i], canvas, x, 740, 130, 40), icons[i], 26, TextAlignment::MiddleCenter);
  }

  // Panels: rounded, pill and circle.
  Picture(Box("Rounded", canvas, 80, 460, 420, 220), "rounded", {0.95f, 0.95f, 0.97f, 1.0f});
  Words(Box("RoundedLabel", canvas, 110, 540, 360, 60), "<color=#203040>Rounded panel</color>", 40);
  Picture(Box("Pill", canvas, 560, 600, 420, 80), "pill", {0.25f, 0.85f, 0.45f, 1.0f});
  Picture(Box("Circle", canvas, 1040, 460, 220, 220), "circle", {0.95f, 0.35f, 0.3f, 1.0f});

  // Fills: horizontal 30 %, vertical 60 %, radial 75 %.
  Picture(Box("BarBack", canvas, 560, 470, 420, 60), "pill", {0, 0, 0, 0.5f});
  // Takes exactly BarBack's rectangle, so the filled 30 % (126 of 420 units) covers its left part
  // and the dark pill shows the remainder.
  Image* bar = Picture(Box("BarFill", canvas, 560, 470, 420, 60), "pill", {1.0f, 0.82f, 0.2f, 1.0f});
  bar->SetType(ImageType::Filled);
  bar->SetFillMethod(FillMethod::Horizontal);
  bar->SetFillAmount(0.3f);
  // Has no sprite, so this fill is tested on a plain rectangle: 60 % of 220 is 132 units.
  Image* column = Picture(Box("ColumnFill", canvas, 1320, 460, 80, 220), nullptr, {0.3f, 0.6f, 1.0f, 1.0f});
  column->SetType(ImageType::Filled);
  column->SetFillMethod(FillMethod::Vertical);
  column->SetFillAmount(0.6f);
  Image* radial = Picture(Box("RadialFill", canvas, 1460, 460, 220, 220), "star");
  radial->SetType(ImageType::Filled);
  radial->SetFillMethod(FillMethod::Radial360);
  radial->SetFillOrigin(2);
  radial->SetFillAmount(0.75f);

  // Rich text with an inline sprite, and a canvas group at half alpha.
  Words(Box("Coins", canvas, 80, 300, 900, 90), "You have <sprite name=\"coin\"> <color=#FFD24A>1,250</color> coins", 56);
  // The group's alpha covers the panel's own image and the label parented to it, so the label must
  // stay a child to fade too. Its offset (30, 40) lands at (1070, 300) on the canvas.
  SceneObject* faded = Box("Faded", canvas, 1040, 260, 640, 140);
  faded->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
  Picture(faded, "rounded", Color::White());
  Words(Box("FadedLabel", &faded->GetTransform(), 30, 40, 580, 60), "<color=#000000>Half transparent group</color>", 40);

  // Thumbnails the renderer draws of the first level's object and the first wash gun.
  if (const auto content = ContentDatabase::Shared()) {
    Picture(Box("ThumbBack", canvas, 1300, 20, 560, 225), "rounded", {1, 1, 1, 0.12f});
    // front() on an empty list is undefined, so an empty level list just leaves this slot of the
    // backing panel blank.
    if (!content->Levels().levelList.empty()) {
      const auto recipe = content->Levels().levelList.front().levelItemRecipe;
      const TemplateOf<LevelItem> level = LevelObjectFactory::MakeTemplate(recipe);
      Image* car = Picture(Box("LevelThumbnail", canvas, 1330, 32, 230, 200), nullptr);
      car->SetSprite(Thumbnails::Get().RequestThumbnail(level.Source(), 256));
      // The rectangle is 230 x 200, so without this the picture would be stretched to its shape;
      // the gun's rectangle below is square.
      car->SetPreserveAspect(true);
    }
    const auto& categories = content->Tools().toolCategoryDataList;
    // The order of the tests matters: the second one reads front() and may run only once the
    // category list is known to have an entry.
    if (!categories.empty() && !categories.front().toolList.empty()) {
      Image* gun = Picture(Box("ToolThumbnail", canvas, 1610, 32, 200, 200), nullptr);
      gun->SetSprite(Thumbnails::Get().RequestThumbnail(categories.front().toolList.front().modelTemplate, 256, {20.0f, 100.0f, 0.0f}));
    }
  }

  // The escapes are the UTF-8 bytes of a long dash. The space after them must stay: a hex escape
  // takes in every hex digit that follows it directly.
  Words(Box("Footer", canvas, 80, 80, 1760, 60), "DejaVu Sans via fontconfig \xE2\x80\x94 glyph atlas, kerning AV To Wa", 36);
}

}  // namespace

void RegisterGalleryScene(SceneManager& scenes) {
  scenes.RegisterScene({kGallerySceneIndex, "Gallery", {}, [](Scene&) { Build(); }});
}
