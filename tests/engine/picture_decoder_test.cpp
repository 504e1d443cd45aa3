#include <chrono>
#include <filesystem>
#include <fstream>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include "engine/picture_decoder.h"
#include "engine/rendering.h"
#include "engine/resources.h"
#include "support/engine_fixture.h"
#include "support/temp_dir.h"

namespace {

// A w x h RGBA picture whose every byte differs, encoded as a PNG.
std::vector<std::uint8_t> Pixels(int w, int h) {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4);
  for (std::size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<std::uint8_t>(i * 7 + 3);
  return rgba;
}

std::string Png(int w, int h) {
  std::string out;
  const auto pixels = Pixels(w, h);
  stbi_write_png_to_func([](void* context, void* data, int size) { static_cast<std::string*>(context)->append(static_cast<const char*>(data), size); },
                         &out, w, h, 4, pixels.data(), w * 4);
  return out;
}

TEST(PictureDecoder, HalvesByAveragingTwoByTwoAndDropsTheOddEdge) {
  struct Case {
    int w, h;
    std::vector<std::uint8_t> in;  // one channel shown; the four are filled alike
    int outW, outH;
    std::vector<std::uint8_t> out;
  };
  const std::vector<Case> cases = {
      {2, 2, {10, 20, 30, 41}, 1, 1, {25}},          // (101 + 2) / 4, rounded
      {3, 1, {0, 100, 255}, 1, 1, {50}},             // the third column is left out; a 1-high row is read twice
      {1, 3, {8, 16, 200}, 1, 1, {12}},
      {4, 2, {0, 4, 100, 100, 4, 0, 100, 104}, 2, 1, {2, 101}},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> rgba;
    for (std::uint8_t v : c.in) rgba.insert(rgba.end(), {v, v, v, v});
    const auto half = engine::HalfSize(rgba, c.w, c.h);
    ASSERT_EQ(half.size(), c.out.size() * 4) << c.w << "x" << c.h;
    for (std::size_t i = 0; i < c.out.size(); ++i)
      for (int ch = 0; ch < 4; ++ch) EXPECT_EQ(half[i * 4 + ch], c.out[i]) << c.w << "x" << c.h << " pixel " << i;
  }
}

TEST(PictureDecoder, DecodesTheFileAndItsChainOfSmallerCopies) {
  const engine::DecodedPicture picture = engine::DecodePicture(Png(5, 3), true);
  ASSERT_TRUE(picture.ok()) << picture.error;
  EXPECT_EQ(picture.width, 5);
  EXPECT_EQ(picture.height, 3);
  EXPECT_EQ(picture.levels.front(), Pixels(5, 3));
  // GL's chain for 5 x 3: 2 x 1, then 1 x 1.
  ASSERT_EQ(picture.levels.size(), 3u);
  EXPECT_EQ(picture.levels[1].size(), 2u * 1 * 4);
  EXPECT_EQ(picture.levels[2].size(), 1u * 1 * 4);

  EXPECT_EQ(engine::DecodePicture(Png(5, 3), false).levels.size(), 1u);
  const engine::DecodedPicture broken = engine::DecodePicture("not a picture", true);
  EXPECT_FALSE(broken.ok());
  EXPECT_FALSE(broken.error.empty());
}

TEST(PictureDecoder, PicturesLoadedInAWindowAreDecodedAheadAndTakenOnce) {
  const std::string png = Png(8, 4);
  EXPECT_EQ(engine::Texture::FromBytes(png, "Headless")->decoding, nullptr) << "no decoder: nothing decodes ahead";

  engine::PictureDecoder decoder(2);
  std::vector<std::shared_ptr<engine::Texture>> textures;
  for (int i = 0; i < 6; ++i) textures.push_back(engine::Texture::FromBytes(png, "T" + std::to_string(i)));
  for (const auto& t : textures) {
    ASSERT_NE(t->decoding, nullptr);
    EXPECT_EQ(t->bytes, png) << "the file stays for a later decode should this one be let go";
    // Taken while a worker decodes it, after it did, or before any began: always the same pixels.
    const engine::DecodedPicture picture = t->decoding->Take(true);
    ASSERT_TRUE(picture.ok());
    EXPECT_EQ(picture.levels, engine::DecodePicture(png, true).levels);  // 8x4, 4x2, 2x1, 1x1
  }
}

// Waits (without a deadline that could decide the test) until the condition holds or 2 s passed.
template <class Condition>
bool Eventually(Condition condition) {
  for (int spin = 0; spin < 2000 && !condition(); ++spin) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return condition();
}

// The UI's pictures are drawn at about their size, a material's in depth: only the latter get mip
// levels, however the worker and the first draw meet.
TEST(PictureDecoder, OnlyPicturesDrawnInDepthGetTheirChainOfSmallerCopies) {
  const std::string png = Png(16, 8);
  engine::PictureDecoder decoder(1);
  const auto ui = engine::Texture::FromBytes(png, "Ui");
  const auto table = engine::Texture::FromBytes(png, "Table");
  engine::Material material;
  material.SetTexture("_MainTex", table);
  EXPECT_TRUE(table->mipLevels);
  EXPECT_FALSE(ui->mipLevels);
  ASSERT_TRUE(Eventually([&] { return ui->decoding->done() && table->decoding->done(); }));
  EXPECT_EQ(ui->decoding->Take(false).levels.size(), 1u);
  EXPECT_EQ(table->decoding->Take(true).levels, engine::DecodePicture(png, true).levels);

  // Decoded before its material said so: the chain is made when it is taken for a draw in depth.
  const auto late = engine::Texture::FromBytes(png, "Late");
  ASSERT_TRUE(Eventually([&] { return late->decoding->done(); }));
  late->WantMipLevels();
  EXPECT_EQ(late->decoding->Take(true).levels, engine::DecodePicture(png, true).levels);
}

// Pixels decoded ahead wait in memory until drawn, so only a budget's worth is decoded ahead; the
// rest begin as pictures are taken, and a picture about to be drawn is begun before them.
TEST(PictureDecoder, DecodesAheadOnlyABudgetsWorthAndHurriesWhatIsAboutToBeDrawn) {
  const std::string png = Png(32, 32);
  const std::size_t one = engine::DecodedBytes(png);
  ASSERT_EQ(one, 32u * 32 * 4);
  engine::PictureDecoder decoder(1, 2 * one);
  std::vector<std::shared_ptr<engine::Texture>> textures;
  for (int i = 0; i < 5; ++i) textures.push_back(engine::Texture::FromBytes(png, "B" + std::to_string(i)));
  ASSERT_TRUE(Eventually([&] { return textures[0]->decoding->done() && textures[1]->decoding->done(); }));
  EXPECT_EQ(decoder.aheadBytes(), 2 * one);
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_FALSE(textures[2]->decoding->done()) << "a third picture was decoded beyond the budget";

  textures[4]->decoding->Hurry();
  ASSERT_TRUE(Eventually([&] { return textures[4]->decoding->done(); }));
  EXPECT_FALSE(textures[2]->decoding->done());

  // Taking one makes room for the next in line; letting one go does too.
  EXPECT_EQ(textures[4]->decoding->Take().levels.front(), Pixels(32, 32));
  EXPECT_EQ(decoder.aheadBytes(), 2 * one);
  EXPECT_EQ(textures[0]->decoding->Take().levels.front(), Pixels(32, 32));
  ASSERT_TRUE(Eventually([&] { return textures[2]->decoding->done(); }));
  EXPECT_FALSE(textures[3]->decoding->done());
  textures[1].reset();
  ASSERT_TRUE(Eventually([&] { return textures[3]->decoding->done(); }));
  EXPECT_EQ(decoder.aheadBytes(), 2 * one);
  for (int i : {2, 3}) EXPECT_EQ(textures[i]->decoding->Take().levels.front(), Pixels(32, 32));
  EXPECT_EQ(decoder.aheadBytes(), 0u);
}

TEST(PictureDecoder, PicturesNotDrawnWithinAFewFramesLetTheirPixelsGo) {
  engine::PictureDecoder decoder(1);
  const auto drawn = engine::Texture::FromBytes(Png(4, 4), "Drawn");
  const auto hidden = engine::Texture::FromBytes(Png(4, 4), "Hidden");
  std::weak_ptr<engine::PendingPicture> hiddenPixels = hidden->decoding;
  drawn->decoding->Take();
  drawn->decoding.reset();  // as the renderer does once it has uploaded them
  for (int frame = 1; frame < engine::PictureDecoder::keepFrames; ++frame) decoder.EndFrame();
  EXPECT_NE(hidden->decoding, nullptr);
  decoder.EndFrame();
  EXPECT_EQ(hidden->decoding, nullptr);
  // Once the worker is done with it nothing holds the decoded copy any more.
  for (int spin = 0; spin < 2000 && !hiddenPixels.expired(); ++spin) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_TRUE(hiddenPixels.expired());
  EXPECT_FALSE(hidden->bytes.empty()) << "no file to read again: the bytes are kept, so it can still be drawn";
}

// A picture whose file is among the game's resources waits for its decode as the file's place, not
// its bytes (read again by whoever decodes it); a hidden one then lets its pixels go too and still
// counts as a picture (the renderer reads the file again when it is drawn).
class PictureDecoderFiles : public testing_support::EngineFixture {};

TEST_F(PictureDecoderFiles, APictureFromTheGamesFilesWaitsAsItsFileNotItsBytes) {
  testing_support::TempDir dir;
  std::filesystem::create_directories(dir.path() / "UI");
  std::ofstream(dir.path() / "UI" / "hidden.png", std::ios::binary) << Png(16, 16);
  std::ofstream(dir.path() / "UI" / "shown.png", std::ios::binary) << Png(8, 8);
  engine().resources().AddRoot(dir.path());
  engine::PictureDecoder decoder(1);
  const auto hidden = engine::Resources::Load<engine::Texture>("UI/hidden");
  const auto shown = engine::Resources::Load<engine::Texture>("UI/shown");
  ASSERT_NE(hidden, nullptr);
  ASSERT_NE(shown, nullptr);
  for (const auto& t : {hidden, shown}) {
    EXPECT_EQ(t->bytes.capacity(), std::string().capacity()) << t->path << ": the file's buffer is still allocated";
    EXPECT_TRUE(t->hasPicture());
    EXPECT_TRUE(t->fromFile());
  }
  EXPECT_EQ(shown->decoding->Take().levels.front(), Pixels(8, 8));
  for (int frame = 0; frame < engine::PictureDecoder::keepFrames; ++frame) decoder.EndFrame();
  EXPECT_EQ(hidden->decoding, nullptr);
  EXPECT_TRUE(hidden->hasPicture());
  EXPECT_TRUE(hidden->fromFile());
}

TEST(PictureDecoder, APictureStillQueuedWhenTheDecoderStopsIsDecodedByWhoeverDrawsIt) {
  std::shared_ptr<engine::Texture> last;
  {
    engine::PictureDecoder decoder(1);
    for (int i = 0; i < 20; ++i) last = engine::Texture::FromBytes(Png(64, 64), "Q" + std::to_string(i));
  }
  ASSERT_NE(last->decoding, nullptr);
  const engine::DecodedPicture picture = last->decoding->Take(true);
  ASSERT_TRUE(picture.ok());
  EXPECT_EQ(picture.levels, engine::DecodePicture(Png(64, 64), true).levels);
}

}  // namespace
