// Particles, trails and UI.
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
uniform sampler2D uMainTex;
void main() {
  vec4 c = texture(uMainTex, vUv) * vColor;
  if (c.a < 0.004) discard;
  fragColor = c;
}
