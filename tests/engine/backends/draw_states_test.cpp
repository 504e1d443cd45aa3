/*
 * Checks the text form of a draw state and the queue of states to prepare ahead of drawing.
 * ToString writes a state as words, with each picture reduced to its SamplerKind, and Parse turns
 * such a text back into a state or gives nothing. The queue test builds its states through Parse
 * and compares them by value.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/backends/gl/draw_states.h"
#include "engine/backends/gl/gl_textures.h"

namespace {

using engine::gl::DrawState;
using engine::gl::DrawStates;
using engine::gl::GpuTexture;
using engine::gl::SamplerKind;

SamplerKind KindOf(int width, int height, bool mipmapped, bool repeat) {
  GpuTexture texture;  // no GPU name: nothing to free
  texture.width = width;
  texture.height = height;
  texture.mipmapped = mipmapped;
  texture.repeat = repeat;
  return SamplerKind::Of(texture);
}

TEST(DrawStates, APictureIsKnownBySidesFilteringAndEdges) {
  struct Case {
    int width, height;
    bool mipmapped, repeat;
    const char* text;
  };
  // The first letter is for the width and the second for the height: P for a power of two, N for
  // any other size. So 384x512 gives NP and 64x96 gives PN, while 1 counts as a power of two.
  for (const Case& c : {Case{512, 512, true, true, "PP.mip.repeat"}, Case{384, 512, true, true, "NP.mip.repeat"},
                        Case{64, 96, true, true, "PN.mip.repeat"}, Case{154, 96, false, true, "NN.linear.repeat"},
                        Case{1024, 256, false, false, "PP.linear.clamp"},
                        // A single-pixel picture filtered between mip levels has only one.
                        Case{1, 1, true, true, "PP.mip1.repeat"}}) {
    // The empty last member means no light picture, so the text ends after "main=".
    DrawState state{DrawState::Program::Sprite, DrawState::Blend::Alpha, DrawState::Depth::Off, false,
                    KindOf(c.width, c.height, c.mipmapped, c.repeat), {}};
    EXPECT_EQ(state.ToString(), std::string("sprite alpha no-depth main=") + c.text) << c.width << "x" << c.height;
  }
}

TEST(DrawStates, TextReadsBackAsTheSameStateAndAnythingElseIsRefused) {
  // The texts must have their words in the order ToString writes them, as the round trip is
  // compared letter by letter. "offset" and "light=" may be absent.
  for (const char* text : {"lit none test-write main=PP.mip.repeat light=PP.mip1.repeat",
                           "cutout alpha test offset main=NN.mip.repeat light=PP.mip1.repeat",
                           "sprite additive test main=PP.linear.repeat", "sprite alpha no-depth main=PN.linear.clamp"}) {
    const auto state = DrawState::Parse(text);
    ASSERT_TRUE(state) << text;
    EXPECT_EQ(state->ToString(), text);
  }
  // Among the refused: a missing depth word, a side letter other than P or N, a picture without
  // its edge part, "main=" given twice and an unknown word at the end.
  for (const char* text : {"", "lit none", "lit none test-write main=XP.mip.repeat", "lit none write",
                           "lit none test-write main=PP.mip", "lit none test-write main=PP.mip.repeat main=PP.mip.repeat",
                           "sprite alpha no-depth shine", "glow alpha test"}) {
    EXPECT_FALSE(DrawState::Parse(text)) << text;
  }
}

TEST(DrawStates, OnlyStatesNotMetYetAreLeftToPrepareInTheOrderGiven) {
  const auto a = *DrawState::Parse("lit none test-write main=PP.mip.repeat light=PP.mip1.repeat");
  const auto b = *DrawState::Parse("cutout alpha test main=PP.mip.repeat light=PP.mip1.repeat");
  const auto c = *DrawState::Parse("sprite alpha no-depth main=PP.linear.clamp");
  DrawStates states;
  // Met comes before PrepareAhead here, so b is already known when the list arrives.
  states.Met(b);
  states.PrepareAhead({a, b, c});
  EXPECT_TRUE(states.preparing());
  EXPECT_EQ(states.TakeNextToPrepare(), a);
  // b was drawn already: the driver has what it needs for it.
  EXPECT_EQ(states.TakeNextToPrepare(), c);
  // Taking from an empty queue gives nothing, and preparing() turns false once a and c are out.
  EXPECT_FALSE(states.TakeNextToPrepare());
  EXPECT_FALSE(states.preparing());
}

}  // namespace
