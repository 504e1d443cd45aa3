#include "state/audio_switch.h"

#include "persistence/pref_keys.h"
#include "platform/platform.h"
#include "platform/preference_store.h"

namespace rolvex {

void AudioSwitch::EnableAudio(bool enabled) {
  platform::Platform::prefs().SetInt(prefkeys::kAudioDisabled, enabled ? 0 : 1);
  isAudioEnabled = enabled;
}

void AudioSwitch::ReadPreference() {
  isAudioEnabled = platform::Platform::prefs().GetInt(prefkeys::kAudioDisabled, 0) == 0;
}

}  // namespace rolvex
