#pragma once

namespace rolvex {

// The sound switch every sound call tests; the output itself is never muted. Persisted under the
// preference "AudioDisabled".
class AudioSwitch {
 public:
  static bool IsAudioEnabled() { return isAudioEnabled; }
  // Writes the preference and sets the switch.
  static void EnableAudio(bool enabled);
  // Reads the switch from the preference (sound on when the key is absent).
  static void ReadPreference();

  static inline bool isAudioEnabled = false;
};

}  // namespace rolvex
