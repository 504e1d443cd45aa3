/*
 * Tests decoding of WAV bytes and the streaming writer. Small helpers assemble files in memory
 * from the inside out: FmtChunk and Chunk make the parts and Riff wraps them, so one field can be
 * made wrong while the rest stays consistent. The writer test closes the circle by decoding what
 * was written.
 */
#include "engine/wav_file.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace {

// WAV numbers are little-endian, so the lowest byte goes first: 22050 (0x5622) becomes 22 56 00
// 00.
void PutU32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void PutU16(std::string& out, std::uint16_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>(v >> 8));
}

struct Format {
  std::uint16_t tag = 1, channels = 1;
  std::uint32_t rate = 22050;
  std::uint16_t bits = 16;
  std::int64_t blockAlign = -1, byteRate = -1;  // -1: the consistent value
};

std::string FmtChunk(const Format& f) {
  std::string c = "fmt ";
  PutU32(c, 16);
  PutU16(c, f.tag);
  PutU16(c, f.channels);
  PutU32(c, f.rate);
  // Bytes per frame: 1 channel * 16 bits / 8 = 2, and 22050 * 2 = 44100 bytes per second. Both
  // follow the changed fields, so the 24-bit and three-channel cases are not refused for a
  // mismatch here.
  const std::uint16_t align = static_cast<std::uint16_t>(f.channels * f.bits / 8);
  PutU32(c, f.byteRate >= 0 ? static_cast<std::uint32_t>(f.byteRate) : f.rate * align);
  PutU16(c, f.blockAlign >= 0 ? static_cast<std::uint16_t>(f.blockAlign) : align);
  PutU16(c, f.bits);
  return c;
}
std::string Chunk(const std::string& id, const std::string& body) {
  std::string c = id;
  // The size leaves out the padding byte: "abc" records 3 but takes up 4 bytes.
  PutU32(c, static_cast<std::uint32_t>(body.size()));
  c += body;
  if (body.size() % 2) c.push_back('\0');
  return c;
}
std::string Riff(const std::string& chunks) {
  std::string w = "RIFF";
  // Counts "WAVE" and the chunks, but not the 8 bytes of "RIFF" and this size itself.
  PutU32(w, static_cast<std::uint32_t>(4 + chunks.size()));
  return w + "WAVE" + chunks;
}

// The length is given because the data contains zero bytes, at which a plain C string would end.
const std::string kFourSamples("\x01\x00\xff\x7f\x00\x80\xfe\xff", 8);  // 1, 32767, -32768, -2

TEST(WavDecoder, ReadsPcmAndSkipsOtherChunksWithTheirPadding) {
  // An odd-sized chunk before the data is padded to an even length; the reader must honour that.
  const std::string file = Riff(FmtChunk({}) + Chunk("LIST", "abc") + Chunk("data", kFourSamples));
  std::string why;
  auto pcm = engine::DecodeWav(file, &why);
  ASSERT_TRUE(pcm) << why;
  EXPECT_EQ(pcm->channels, 1);
  EXPECT_EQ(pcm->sampleRate, 22050);
  EXPECT_EQ(pcm->bitsPerSample, 16);
  EXPECT_EQ(pcm->samples, kFourSamples);
  EXPECT_EQ(pcm->frameCount(), 4u);

  Format stereo8;
  stereo8.channels = 2;
  stereo8.bits = 8;
  auto pcm8 = engine::DecodeWav(Riff(FmtChunk(stereo8) + Chunk("data", kFourSamples)));
  ASSERT_TRUE(pcm8);
  // Two channels of 8 bits also make 2-byte frames, so the same 8 bytes are 4 frames again.
  EXPECT_EQ(pcm8->frameCount(), 4u);
  EXPECT_FLOAT_EQ(pcm8->seconds(), 4.0f / 22050.0f);
}

TEST(WavDecoder, RefusesBrokenAndUnsupportedFiles) {
  const std::string good = Riff(FmtChunk({}) + Chunk("data", kFourSamples));
  auto with = [](auto change) {
    Format f;
    change(f);
    return Riff(FmtChunk(f) + Chunk("data", kFourSamples));
  };
  std::string riffTooLong = good;
  // The size field starts at byte 4. Its low byte goes from 44 to 54 without a carry, while 44
  // bytes follow it.
  riffTooLong[4] = static_cast<char>(riffTooLong[4] + 10);
  std::string dataTooLong = good;
  // Steps back over the 8 sample bytes and the 4-byte size to reach the low byte of that size.
  dataTooLong[good.size() - kFourSamples.size() - 4] = 12;  // data says 12 bytes, file holds 8
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"not RIFF", "RIFX" + good.substr(4)},
      {"not WAVE", good.substr(0, 8) + "AVI " + good.substr(12)},
      {"truncated inside the data", good.substr(0, good.size() - 3)},
      {"RIFF size beyond the file", riffTooLong},
      {"data chunk beyond the file", dataTooLong},
      {"IEEE float", with([](Format& f) { f.tag = 3, f.bits = 32; })},
      {"extensible", with([](Format& f) { f.tag = 0xFFFE; })},
      {"24-bit", with([](Format& f) { f.bits = 24; })},
      {"three channels", with([](Format& f) { f.channels = 3; })},
      {"block align disagrees", with([](Format& f) { f.blockAlign = 4; })},
      {"byte rate disagrees", with([](Format& f) { f.byteRate = 1; })},
      {"zero rate", with([](Format& f) { f.rate = 0; })},
      {"data before format", Riff(Chunk("data", kFourSamples) + FmtChunk({}))},
      {"no data", Riff(FmtChunk({}))},
      {"data ends inside a frame", Riff(FmtChunk({}) + Chunk("data", kFourSamples.substr(0, 3)))},
  };
  for (const auto& c : cases) {
    std::string why;
    EXPECT_FALSE(engine::DecodeWav(c.bytes, &why)) << c.name;
    // A refusal must also give its reason, so the caller has something to report.
    EXPECT_FALSE(why.empty()) << c.name;
  }
}

TEST(WavFileWriter, StreamsSamplesAndPublishesTheFileOnlyWhenClosed) {
  testing_support::TempDir dir;
  const auto target = dir.path() / "mix.wav";
  const std::vector<std::int16_t> first = {0, 1000, -1000}, second = {32767, -32768};
  {
    engine::WavFileWriter writer(target, 1, 44100);
    ASSERT_TRUE(writer.ok());
    writer.Append(first.data(), first.size());
    // A second Append continues where the first ended; the counts are samples, not bytes.
    writer.Append(second.data(), second.size());
    // Until Close the target name does not exist, so a reader cannot pick up a half-written mix.
    EXPECT_FALSE(std::filesystem::exists(target));
    EXPECT_TRUE(writer.Close());
  }
  std::ifstream in(target, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  auto pcm = engine::DecodeWav(bytes.str());
  ASSERT_TRUE(pcm);
  EXPECT_EQ(pcm->sampleRate, 44100);
  ASSERT_EQ(pcm->frameCount(), 5u);
  // samples holds raw bytes, two for each value, so they are viewed as 16-bit numbers here.
  const auto* s = reinterpret_cast<const std::int16_t*>(pcm->samples.data());
  EXPECT_EQ(s[1], 1000);
  EXPECT_EQ(s[3], 32767);
  EXPECT_EQ(s[4], -32768);
  // No temporary is left beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 1);

  // Where the file cannot be made, the writer says so before the first sample.
  engine::WavFileWriter nowhere(dir.path() / "missing-folder" / "x.wav", 1, 44100);
  EXPECT_FALSE(nowhere.ok());
  EXPECT_FALSE(nowhere.Close());
  std::filesystem::create_directory(dir.path() / "taken");
  // An existing folder of the target's name is also reported at construction.
  engine::WavFileWriter onFolder(dir.path() / "taken", 1, 44100);
  EXPECT_FALSE(onFolder.ok());
}

}  // namespace
