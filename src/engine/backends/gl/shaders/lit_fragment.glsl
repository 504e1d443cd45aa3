// The lit pieces of the table. CUTOUT (defined for see-through pictures and rings) lets pixels be
// discarded; without it the driver can reject hidden pixels before shading them.
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec2 vUv2;
in vec3 vLight;
in float vFog;
out vec4 fragColor;
uniform sampler2D uMainTex;
uniform sampler2D uLightMap;
uniform vec4 uColor;
uniform float uUseLightMap;
uniform float uUnlit;
uniform float uInner;
uniform float uSpecular;
uniform float uEmission;
uniform vec3 uCameraPos;
uniform vec3 uKeyDir;
uniform vec3 uKeyColor;
uniform vec3 uLampPos[4];
uniform vec3 uLampColor[4];
uniform vec3 uFogColor;
void main() {
  vec2 uv = vUv;
#ifdef CUTOUT
  if (uInner > 0.0) {
    // Flat rings: the disc's middle is open; v runs from the inner to the outer edge.
    if (vUv2.y < uInner) discard;
    uv.y = (vUv2.y - uInner) / (1.0 - uInner);
  }
#endif
  vec4 tex = texture(uMainTex, uv) * uColor;
#ifdef CUTOUT
  if (tex.a < 0.01) discard;
#endif
  vec3 base = tex.rgb;
  if (uUseLightMap > 0.5) base *= texture(uLightMap, vUv2).rgb * 1.6;
  if (uUnlit > 0.5) {
    fragColor = tex;
    return;
  }
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  vec3 v = normalize(uCameraPos - vWorld);
  vec3 l = normalize(-uKeyDir);
  float nl = max(dot(n, l), 0.0);
  vec3 light = vLight + uKeyColor * nl;
  // Highlights from the key light and the lamp over the targets.
  float spec = pow(max(dot(n, normalize(l + v)), 0.0), 48.0) * nl;
  vec3 ld = normalize(uLampPos[0] - vWorld);
  spec += pow(max(dot(n, normalize(ld + v)), 0.0), 64.0) * max(dot(n, ld), 0.0) * length(uLampColor[0]) * 0.6;
  vec3 color = base * light + vec3(spec * uSpecular) + base * uEmission;
  fragColor = vec4(mix(color, uFogColor, vFog), tex.a);
}
