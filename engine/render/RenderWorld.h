// Per-engine list of what there is to draw: enabled renderers, cameras and particle systems on
// active objects, in the order they became enabled. The components keep it up to date from
// their enable and disable hooks; the drawing backend and Camera::Main() read it.
// Reach it with Engine::Get().Service<RenderWorld>(); a fresh engine starts empty.
#pragma once

#include <algorithm>
#include <vector>

namespace jw {

class Renderer;
class Camera;
class ParticleSystem;

class RenderWorld {
 public:
  const std::vector<Renderer*>& Renderers() const { return renderers; }
  const std::vector<Camera*>& Cameras() const { return cameras; }
  const std::vector<ParticleSystem*>& ParticleSystems() const { return particleSystems; }

  void Add(Renderer* r) { AddTo(renderers, r); }
  void Remove(Renderer* r) { RemoveFrom(renderers, r); }
  void Add(Camera* c) { AddTo(cameras, c); }
  void Remove(Camera* c) { RemoveFrom(cameras, c); }
  void Add(ParticleSystem* p) { AddTo(particleSystems, p); }
  void Remove(ParticleSystem* p) { RemoveFrom(particleSystems, p); }

  // How the "_VisualIndicator" highlight is drawn: diagonal stripes (readable without telling
  // hues apart) or a plain tint.
  bool HighlightStripes() const { return highlightStripes; }
  void SetHighlightStripes(bool stripes) { highlightStripes = stripes; }

 private:
  template <class T>
  static void AddTo(std::vector<T*>& list, T* item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
  }
  template <class T>
  static void RemoveFrom(std::vector<T*>& list, T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
  }

  std::vector<Renderer*> renderers;
  std::vector<Camera*> cameras;
  std::vector<ParticleSystem*> particleSystems;
  bool highlightStripes = true;
};

}  // namespace jw
