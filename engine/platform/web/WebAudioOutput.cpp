/*
 * Streams rendered sound through a small ring of OpenAL buffers. Start opens the device, fills and
 * queues the ring and sets it playing; after that Pump takes back played buffers, refills them
 * through Fill and queues them again. A non-zero source marks a successful Start, and while
 * suspended is set Pump leaves the queue alone.
 */
#include "engine/platform/web/WebAudioOutput.h"

#include <AL/al.h>
#include <AL/alc.h>

#include "engine/core/Log.h"

namespace jw {

// Undoes Start from the inside out: buffers cannot be deleted while a source holds them, nor a
// context while it is current.
WebAudioOutput::~WebAudioOutput() {
  if (source != 0) {
    alSourceStop(source);
    alDeleteSources(1, &source);
    alDeleteBuffers(kBuffers, buffers);
  }
  if (context != nullptr) {
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(context));
  }
  if (device != nullptr) alcCloseDevice(static_cast<ALCdevice*>(device));
}

bool WebAudioOutput::Start() {
  if (source != 0) return true;
  ALCdevice* d = alcOpenDevice(nullptr);
  if (d == nullptr) {
    Log::Info("Audio: the browser offers no sound; running silent");
    return false;
  }
  // Pairs of name and value, ended by the zero.
  const ALCint attributes[] = {ALC_FREQUENCY, kRate, 0};
  ALCcontext* c = alcCreateContext(d, attributes);
  if (c == nullptr || alcMakeContextCurrent(c) == ALC_FALSE) {
    Log::Info("Audio: no sound context; running silent");
    if (c != nullptr) alcDestroyContext(c);
    alcCloseDevice(d);
    return false;
  }
  device = d;
  context = c;
  alGenSources(1, &source);
  alGenBuffers(kBuffers, buffers);
  scratch.assign(static_cast<size_t>(kFramesPerBuffer) * 2, 0);
  for (unsigned b : buffers) Fill(b);
  alSourceQueueBuffers(source, kBuffers, buffers);
  alSourcePlay(source);
  return true;
}

void WebAudioOutput::Fill(unsigned buffer) {
  // Without a render function scratch keeps its zeros, so silence is queued.
  if (renderFn) renderFn(scratch.data(), kFramesPerBuffer);
  alBufferData(buffer, AL_FORMAT_STEREO16, scratch.data(), static_cast<ALsizei>(scratch.size() * sizeof(int16_t)), kRate);
}

namespace {

// ALC_SOFT_pause_device: suspends and resumes the page's AudioContext.
void CallDevice(void* device, const char* name) {
  using Fn = void (*)(ALCdevice*);
  auto* d = static_cast<ALCdevice*>(device);
  // A null address means the extension is absent; then only the suspended flag takes effect.
  if (auto fn = reinterpret_cast<Fn>(alcGetProcAddress(d, name))) fn(d);
}

}  // namespace

void WebAudioOutput::Suspend() {
  if (device == nullptr || suspended) return;
  suspended = true;
  CallDevice(device, "alcDevicePauseSOFT");
}

void WebAudioOutput::Resume() {
  if (device == nullptr || !suspended) return;
  suspended = false;
  CallDevice(device, "alcDeviceResumeSOFT");
}

void WebAudioOutput::Pump() {
  if (source == 0 || suspended) return;
  ALint processed = 0;
  alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
  // One buffer lasts about 21 ms, so a 50 ms frame typically leaves two to refill.
  while (processed-- > 0) {
    ALuint b = 0;
    alSourceUnqueueBuffers(source, 1, &b);
    Fill(b);
    alSourceQueueBuffers(source, 1, &b);
  }
  ALint state = 0;
  alGetSourcei(source, AL_SOURCE_STATE, &state);
  if (state != AL_PLAYING) alSourcePlay(source);  // ran dry (a long frame): start again
}

}  // namespace jw
