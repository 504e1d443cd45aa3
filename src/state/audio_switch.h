#pragma once

namespace rolvex {

// The sound switch every sound call tests; the output itself is never muted. Persisted under the
// preference "AudioDisabled".
class AudioSwitch {
 public:
  static bool IsAudioEnabled() { return isAudioEnabled; }
  // Sets the switch and writes the preference when it changes.
  static void EnableAudio(bool enabled);
  // Reads the switch from the preference (sound on when the key is absent).
  static void ReadPreference();

  static inline bool isAudioEnabled = false;
};

}  // namespace rolvex
