/*
 * Holds an offscreen framebuffer with multisampled colour and depth renderbuffers, sized to the
 * drawn area. Prepare runs before the frame is drawn and rebuilds the storage only when the size
 * or sample count changes. The GL objects are made once and reused for each new size.
 */
#include "engine/backends/gl/multisample_frame.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>

#include <spdlog/spdlog.h>

namespace engine::gl {

MultisampleFrame::~MultisampleFrame() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (color_) glDeleteRenderbuffers(1, &color_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
}

bool MultisampleFrame::Prepare(int samples, int width, int height) {
  if (fbo_ && size_ == glm::ivec2(width, height) && samples_ == samples) return true;
  if (!fbo_) {
    glGenFramebuffers(1, &fbo_);
    glGenRenderbuffers(1, &color_);
    glGenRenderbuffers(1, &depth_);
  }
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  // Both renderbuffers take this same clamped count, as a complete framebuffer requires.
  const int depth = std::min(samples, static_cast<int>(maxSamples));
  glBindRenderbuffer(GL_RENDERBUFFER, color_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, depth, GL_RGBA8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, depth, GL_DEPTH_COMPONENT24, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  size_ = {width, height};
  // The count asked for is kept, not the clamped one: with 8 asked and 4 supported, the next call
  // still matches and allocates nothing.
  samples_ = samples;
  if (!complete) spdlog::warn("No multisampled frame of {} samples; drawing without anti-aliasing", depth);
  return complete;
}

}  // namespace engine::gl
