/*
 * swap_probe: an LD_PRELOAD library that notes when an SDL2 program puts frames on screen.
 *
 * It wraps SDL_GL_SwapWindow, so it sees every presented frame of any SDL2 + OpenGL program the
 * same way, ours and a peer game alike. It writes to the file named by SWAP_PROBE_OUT:
 *
 *   first <ns>            wall clock (CLOCK_REALTIME, ns since the epoch) when the first swap returned
 *   at <ns> <frames> <textures> <MB>
 *                         about once a second, and once more at exit: frames swapped so far, and
 *                         the texture images uploaded so far (glTexImage2D calls, and their level
 *                         sizes at 4 bytes a texel, which is what an RGBA8 driver keeps)
 *
 * Lines are flushed as they are written, so a program that is killed still leaves its figures.
 * Mesa's LIBGL_SHOW_FPS does not report on the software (drisw) path that Xvfb uses, which is why
 * the window benchmark counts frames here.
 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

typedef void (*SwapFn)(void*);
typedef void (*TexImage2DFn)(unsigned, int, int, int, int, int, unsigned, unsigned, const void*);

static FILE* out;
static long long frames;
static long long lastReportNs;
static long long textureUploads;
static double textureBytes;

static long long NowNs(void) {
  struct timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  return (long long)ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

static void Report(long long now) {
  if (!out) return;
  fprintf(out, "at %lld %lld %lld %.1f\n", now, frames, textureUploads, textureBytes / (1024.0 * 1024.0));
  fflush(out);
  lastReportNs = now;
}

void SDL_GL_SwapWindow(void* window) {
  static SwapFn real;
  if (!real) real = (SwapFn)dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
  if (real) real(window);
  const long long now = NowNs();
  if (frames++ == 0) {
    const char* path = getenv("SWAP_PROBE_OUT");
    if (path && *path) out = fopen(path, "w");
    if (out) {
      fprintf(out, "first %lld\n", now);
      fflush(out);
    }
    lastReportNs = now;
  } else if (now - lastReportNs >= 1000000000LL) {
    Report(now);
  }
}

// Programs that link libOpenGL/libGL directly call this one; those that fetch GL entry points
// through a loader bypass it, and their texture figures stay 0.
void glTexImage2D(unsigned target, int level, int internalFormat, int width, int height, int border,
                  unsigned format, unsigned type, const void* pixels) {
  static TexImage2DFn real;
  if (!real) real = (TexImage2DFn)dlsym(RTLD_NEXT, "glTexImage2D");
  if (real) real(target, level, internalFormat, width, height, border, format, type, pixels);
  ++textureUploads;
  textureBytes += 4.0 * width * height;
}

__attribute__((destructor)) static void AtExit(void) {
  if (frames > 0) Report(NowNs());
  if (out) fclose(out);
}
