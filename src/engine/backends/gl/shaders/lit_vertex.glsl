// The lit pieces of the table: lamp and ambient light per vertex, fog.
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec2 aUv2;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMat;
uniform vec4 uMainST;
uniform vec3 uCameraPos;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uLampPos[4];
uniform vec3 uLampColor[4];
uniform float uLampRange[4];
uniform float uFogDensity;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec2 vUv2;
out vec3 vLight;
out float vFog;
void main() {
  vec4 w = uModel * vec4(aPos, 1.0);
  vWorld = w.xyz;
  vec3 n = normalize(uNormalMat * aNormal);
  vNormal = n;
  // The view is mirrored (left-handed), so pictures are laid on with u reversed to read the right way.
  vUv = vec2(1.0 - aUv.x, aUv.y) * uMainST.xy + uMainST.zw;
  vUv2 = vec2(1.0 - aUv2.x, aUv2.y);
  // The ambient and the lamps' diffuse light change slowly over a surface: worked out per vertex
  // (large surfaces are finely tessellated), which keeps the per-pixel work small.
  vec3 light = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
  for (int i = 0; i < 4; ++i) {
    vec3 d = uLampPos[i] - w.xyz;
    float dist = length(d);
    float att = clamp(1.0 - dist / max(uLampRange[i], 0.001), 0.0, 1.0);
    light += uLampColor[i] * abs(dot(n, d / max(dist, 0.0001))) * att * att;
  }
  vLight = light;
  vFog = clamp(1.0 - exp(-uFogDensity * length(uCameraPos - w.xyz)), 0.0, 1.0);
  gl_Position = uViewProj * w;
}
