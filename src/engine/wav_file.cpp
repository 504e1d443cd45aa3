/*
 * Reads WAV files from memory and writes 16-bit ones piece by piece. DecodeWav walks the chunks,
 * checks the format chunk in full and returns at the first data chunk. The writer starts with a
 * header that claims no data, appends samples while counting them, and on Close overwrites the
 * header with the real sizes before committing the file. A failed append or a size beyond the
 * format's limit is remembered, and Close then discards the file.
 */
#include "engine/wav_file.h"

#include "engine/files.h"

namespace engine {

namespace {

// The bytes go through unsigned char because a plain char may be signed, and 0x80 and above would
// then smear ones over the higher bits. The caller makes sure that four bytes exist at `at`.
std::uint32_t U32(std::string_view b, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}
std::uint16_t U16(std::string_view b, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}

std::optional<PcmSound> Fail(std::string* error, const char* why) {
  if (error) *error = why;
  return std::nullopt;
}

}  // namespace

std::optional<PcmSound> DecodeWav(std::string_view bytes, std::string* error) {
  if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE")
    return Fail(error, "not a RIFF/WAVE file");
  // The sum is 64 bits wide, so a size field near 4 GiB cannot wrap round to a small end. Bytes
  // after this end are ignored.
  const std::uint64_t riffEnd = 8ull + U32(bytes, 4);
  if (riffEnd > bytes.size()) return Fail(error, "file is shorter than its RIFF header says (truncated)");

  PcmSound sound;
  bool haveFormat = false;
  std::size_t at = 12;
  while (at + 8 <= riffEnd) {
    const std::string_view id = bytes.substr(at, 4);
    const std::uint64_t size = U32(bytes, at + 4);
    const std::size_t body = at + 8;
    if (body + size > riffEnd) return Fail(error, "a chunk runs past the end of the file (truncated)");
    if (id == "fmt ") {
      if (haveFormat) return Fail(error, "more than one format chunk");
      // A longer chunk is accepted; its bytes past the first 16 are skipped.
      if (size < 16) return Fail(error, "format chunk too short");
      const std::uint16_t format = U16(bytes, body);
      sound.channels = U16(bytes, body + 2);
      sound.sampleRate = static_cast<int>(U32(bytes, body + 4));
      const std::uint32_t byteRate = U32(bytes, body + 8);
      const std::uint16_t blockAlign = U16(bytes, body + 12);
      sound.bitsPerSample = U16(bytes, body + 14);
      if (format != 1) return Fail(error, "not plain PCM (compressed or extensible format)");
      if (sound.channels != 1 && sound.channels != 2) return Fail(error, "only mono and stereo are supported");
      if (sound.bitsPerSample != 8 && sound.bitsPerSample != 16) return Fail(error, "only 8- and 16-bit samples");
      // A rate too large for int turns negative in the cast above and is refused here as well.
      if (sound.sampleRate < 1000 || sound.sampleRate > 192000) return Fail(error, "implausible sample rate");
      const unsigned frameBytes = sound.channels * (sound.bitsPerSample / 8);
      // For 16-bit stereo at 44100 Hz a frame is 4 bytes, so the header has to say block align 4
      // and byte rate 176400.
      if (blockAlign != frameBytes || byteRate != static_cast<std::uint64_t>(sound.sampleRate) * frameBytes)
        return Fail(error, "format chunk fields disagree");
      haveFormat = true;
    } else if (id == "data") {
      if (!haveFormat) return Fail(error, "data before the format chunk");
      const unsigned frameBytes = sound.channels * (sound.bitsPerSample / 8);
      // frameBytes is 1, 2 or 4 here, since the format chunk has passed its checks, so the
      // division is defined.
      if (size % frameBytes != 0) return Fail(error, "data ends inside a sample frame");
      sound.samples.assign(bytes.substr(body, size));
      return sound;
    }
    // Chunks are padded to an even length.
    at = body + size + (size & 1u);
  }
  return Fail(error, haveFormat ? "no data chunk" : "no format chunk");
}

}  // namespace engine

namespace engine {

namespace {

// Writes the lowest byte first whatever the machine's own byte order.
void PutU32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void PutU16(std::string& out, std::uint16_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>(v >> 8));
}

std::string Header(int channels, int sampleRate, std::uint64_t dataBytes) {
  std::string h;
  h += "RIFF";
  // The RIFF size leaves out its own first 8 bytes: the header is 44 bytes long, so 36 of them
  // count along with the data.
  PutU32(h, static_cast<std::uint32_t>(36 + dataBytes));
  h += "WAVEfmt ";
  PutU32(h, 16);
  PutU16(h, 1);
  PutU16(h, static_cast<std::uint16_t>(channels));
  PutU32(h, static_cast<std::uint32_t>(sampleRate));
  PutU32(h, static_cast<std::uint32_t>(sampleRate * channels * 2));
  PutU16(h, static_cast<std::uint16_t>(channels * 2));
  PutU16(h, 16);
  h += "data";
  PutU32(h, static_cast<std::uint32_t>(dataBytes));
  return h;
}

}  // namespace

WavFileWriter::WavFileWriter(std::filesystem::path path, int channels, int sampleRate)
    : file_(std::make_unique<files::AtomicFile>(std::move(path))), channels_(channels), sampleRate_(sampleRate) {
  file_->Append(Header(channels_, sampleRate_, 0));
}

// A writer destroyed while still open is finished and moved into place like a closed one, but the
// result is lost. Call Close to learn whether it worked.
WavFileWriter::~WavFileWriter() { Close(); }

bool WavFileWriter::ok() const { return file_ && file_->ok() && !failed_; }

void WavFileWriter::Append(const std::int16_t* samples, std::size_t count) {
  if (!ok() || count == 0) return;
  // A RIFF file cannot describe more than 4 GiB of data; stop there rather than write a broken one.
  if ((samples_ + count) * 2 > 0xFFFFFFFFull - 36) {
    // The failure sticks: later appends do nothing, and Close drops what was written so far too.
    failed_ = true;
    return;
  }
  std::string bytes;
  bytes.reserve(count * 2);
  for (std::size_t i = 0; i < count; ++i) PutU16(bytes, static_cast<std::uint16_t>(samples[i]));
  if (!file_->Append(bytes)) failed_ = true;
  samples_ += count;
}

bool WavFileWriter::Close() {
  if (!file_) return false;
  // Taking the file out of the member makes ok() false from here on, and a second Close, the
  // destructor's included, returns false without doing anything.
  std::unique_ptr<files::AtomicFile> file = std::move(file_);
  if (failed_) return false;  // dropping the file removes its temporary
  // The header has the same length for any data size, so it replaces the first one without
  // touching the samples. After 1000 samples it says 2000 data bytes and a RIFF size of 2036.
  file->WriteAt(0, Header(channels_, sampleRate_, samples_ * 2));
  return file->Commit();
}

}  // namespace engine
