#include "state/audio_switch.h"

#include "persistence/pref_keys.h"
#include "platform/platform.h"
#include "platform/preference_store.h"

namespace rolvex {

void AudioSwitch::EnableAudio(bool enabled) {
  auto& prefs = platform::Platform::prefs();
  const int disabled = enabled ? 0 : 1;
  // The menu's toggle reports its value whenever the menu shows it: a value the store already means
  // (absent is on) is not written, and synced to disk, again.
  if (prefs.GetInt(prefkeys::kAudioDisabled, 0) != disabled) prefs.SetInt(prefkeys::kAudioDisabled, disabled);
  isAudioEnabled = enabled;
}

void AudioSwitch::ReadPreference() {
  isAudioEnabled = platform::Platform::prefs().GetInt(prefkeys::kAudioDisabled, 0) == 0;
}

}  // namespace rolvex
