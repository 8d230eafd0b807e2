// Per-engine list of what there is to draw: enabled renderers, cameras, particle systems and
// stream ribbons on active objects, in the order they became enabled. The components keep it up to date from
// their enable and disable hooks; the drawing backend and Camera::Main() read it.
// Reach it with Engine::Get().Service<RenderWorld>(); a fresh engine starts empty.
#pragma once

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace jw {

class Renderer;
class Camera;
class ParticleSystem;
class StreamRibbon;

class RenderWorld {
 public:
  const std::vector<Renderer*>& Renderers() const { return renderers; }
  const std::vector<Camera*>& Cameras() const { return cameras; }
  const std::vector<ParticleSystem*>& ParticleSystems() const { return particleSystems; }
  const std::vector<StreamRibbon*>& StreamRibbons() const { return streamRibbons; }

  void Add(Renderer* r) { AddTo(renderers, r); }
  void Remove(Renderer* r) { RemoveFrom(renderers, r); }
  void Add(Camera* c) { AddTo(cameras, c); }
  void Remove(Camera* c) { RemoveFrom(cameras, c); }
  void Add(ParticleSystem* p) { AddTo(particleSystems, p); }
  void Remove(ParticleSystem* p) { RemoveFrom(particleSystems, p); }
  void Add(StreamRibbon* r) { AddTo(streamRibbons, r); }
  void Remove(StreamRibbon* r) { RemoveFrom(streamRibbons, r); }

  // Float values every material sees under a property name it does not set itself (read by
  // the registered lit surfaces, engine/render/ShaderRegistry.h): settings that change how all
  // of the world is drawn at once.
  float GlobalFloat(const std::string& property, float fallback = 0.0f) const {
    const auto it = globalFloats.find(property);
    return it != globalFloats.end() ? it->second : fallback;
  }
  void SetGlobalFloat(const std::string& property, float value) { globalFloats[property] = value; }
  // The global saying whether the sky is what shiny surfaces reflect (1, the default: outdoors
  // and the menus) or the room's own dim light (0: under a roof).
  static constexpr const char* kSkyVisible = "_SkyVisible";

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
  std::vector<StreamRibbon*> streamRibbons;
  std::map<std::string, float> globalFloats;
};

}  // namespace jw
