#include "game/ui/MenuInGame.h"

#include <cmath>

#include "engine/ui/NumberFormat.h"
#include "game/cleaning/Cleaning.h"

MenuInGame::MenuInGame() { instance = this; }

MenuInGame::~MenuInGame() {
  if (instance.Get() == this) instance.Reset();
}

MenuInGame* MenuInGame::Instance() { return instance.Get(); }

void MenuInGame::OnInitalize() {
  if (jw::Button* b = waterToggleButton.Get()) b->AddListener([this] { ToggleWater(); });
  if (jw::Button* b = hoseRotationButton.Get()) b->AddListener([this] { RotateHose(); });
  if (jw::Button* b = autoCompleteButton.Get()) b->AddListener([this] { AutoCompleteOnClick(); });
  ToggleAutoCompleteButton(false);
  WriteLocalProgress(0.0f);
  WriteTotalProgress(0.0f);
}

void MenuInGame::ToggleWater() {
  isWaterOn = !isWaterOn;
  Cleaning::Instance()->ToggleCleaning(isWaterOn);
  if (jw::Button* b = waterToggleButton.Get()) {
    if (jw::Image* image = b->GetImage()) image->SetSprite(isWaterOn ? buttonSelectedSprite : buttonUnselectedSprite);
  }
}

void MenuInGame::RotateHose() {
  Cleaning* hose = Cleaning::Instance();
  hose->ToggleHoseRotation();
  if (jw::SceneObject* crosshair = crosshairContainer.Get()) {
    crosshair->GetTransform().SetLocalEulerAngles({0.0f, 0.0f, hose->IsHoseVertical() ? 90.0f : 0.0f});
  }
}

void MenuInGame::WriteSelectedPartName(const std::string& _partName) {
  if (jw::Text* t = selectedPartText.Get()) t->SetText(_partName);
}

void MenuInGame::WriteLocalProgress(float _dirtAmount) {
  const int n = static_cast<int>(localProgressStarFillImages.size());
  if (n > 0) {
    const float nf = static_cast<float>(n);
    const float scaled = std::floor(nf * _dirtAmount);
    int i = scaled > static_cast<float>(n - 1) ? n - 1 : (scaled < 0.0f || !(scaled == scaled) ? 0 : static_cast<int>(scaled));
    for (int k = 0; k < n; ++k) {
      jw::Image* star = localProgressStarFillImages[static_cast<size_t>(k)].Get();
      if (star == nullptr) continue;
      if (k < i) {
        star->SetFillAmount(1.0f);
      } else if (k > i) {
        star->SetFillAmount(0.0f);
      } else {
        star->SetFillAmount(std::fmod(_dirtAmount, 1.0f / nf) * nf);
      }
    }
  }
  if (jw::Image* bar = localProgressFillImage.Get()) bar->SetFillAmount(_dirtAmount);
}

void MenuInGame::WriteTotalProgress(float _dirtAmount) {
  if (jw::Image* bar = totalProgressFillImage.Get()) bar->SetFillAmount(_dirtAmount);
  if (jw::Text* t = totalProgressText.Get()) t->SetText(jw::Format("{0:N0}%", _dirtAmount * 100.0f));
}

void MenuInGame::ToggleAutoCompleteButton(bool _state) {
  jw::Button* b = autoCompleteButton.Get();
  if (b == nullptr) return;
  if (b->GetSceneObject()->ActiveSelf() != _state) b->GetSceneObject()->SetActive(_state);
}

void MenuInGame::AutoCompleteOnClick() {
  Cleaning::Instance()->AutoCompletePart();
  ToggleAutoCompleteButton(false);
}
