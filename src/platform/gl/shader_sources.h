// The renderer's shaders, written once: GlShader puts "#version 330 core" or "#version 300 es"
// (with default precisions) in front of each, as the context asks.
#pragma once

namespace platform::shader_sources {

// Lit, instanced primitive meshes: a soft toon ramp of one directional light over a sky-tinted
// ambient, a rim light on the sides that face away from the camera's view, colour per instance,
// an optional atlas texture repeated by the material's tiling, and distance fog that blends into
// the sky's horizon colour.
inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aColor;
layout(location = 8) in vec4 aNormal0;  // per instance: the normal matrix, found on the CPU
layout(location = 9) in vec4 aNormal1;
layout(location = 10) in vec4 aNormal2;
layout(location = 11) in vec4 aTilingOffset;  // per instance: gates animate their tiling
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec2 vUv;
flat out vec4 vColor;
out vec3 vWorld;
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  vNormal = mat3(aNormal0.xyz, aNormal1.xyz, aNormal2.xyz) * aNormal;
  vUv = aUv * aTilingOffset.xy + aTilingOffset.zw;
  vColor = aColor;
  vec4 world = model * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  gl_Position = uViewProjection * world;
}
)";

inline constexpr const char* kMeshFragment = R"(
in vec3 vNormal;
in vec2 vUv;
flat in vec4 vColor;
in vec3 vWorld;
uniform sampler2D uAtlas;
uniform vec4 uRect;
uniform int uTextured;
uniform vec3 uToLight;
uniform float uAmbient;
uniform vec3 uCameraPosition;
uniform vec3 uSkyColor;  // overhead: tints what faces up
uniform vec3 uFogColor;
uniform vec2 uFog;       // start, 1 / (end - start); 0 for none
out vec4 fragColor;
void main() {
  vec4 base = vColor;
  if (uTextured != 0) base *= texture(uAtlas, mix(uRect.xy, uRect.zw, fract(vUv)));
  vec3 n = normalize(vNormal);
  // Two soft steps: shade, half light, full light.
  float d = dot(n, uToLight);
  float ramp = 0.55 * clamp(d * 5.0 + 0.5, 0.0, 1.0) + 0.45 * clamp((d - 0.35) * 4.0, 0.0, 1.0);
  vec3 ambient = uAmbient * mix(vec3(0.85, 0.8, 0.9), 0.6 + 0.4 * uSkyColor, 0.5 + 0.5 * n.y);
  vec3 lit = base.rgb * (ambient + (1.0 - uAmbient) * ramp);
  vec3 toEye = uCameraPosition - vWorld;
  float away = inversesqrt(max(dot(toEye, toEye), 1e-6));
  // The rim: edges seen side-on catch the light; tops (the ground) have none, and skip it.
  float side = 1.0 - max(n.y, 0.0);
  if (side > 0.01) {
    float edge = 1.0 - max(dot(n, toEye) * away, 0.0);
    lit += vec3(0.35) * (edge * edge * edge * side);
  }
  float f = clamp((1.0 / away - uFog.x) * uFog.y, 0.0, 1.0);
  fragColor = vec4(mix(lit, uFogColor, f * f * (3.0 - 2.0 * f)), base.a);
}
)";

// Textured quads: sprites, particles, labels and the interface. A quad's fill hides part of a
// filled image (the same test as DrawList::Fill::Shows); tiles repeat its sprite. Quads in the
// world take the meshes' distance fog, so a far label fades into the horizon with what it
// stands on (and a mesh the fog hides wholly hides nothing that would show).
inline constexpr const char* kQuadVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aLocal;
layout(location = 2) in vec4 aRect;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aFill0;
layout(location = 5) in vec4 aFill1;
layout(location = 6) in vec2 aTiles;
uniform mat4 uTransform;
uniform vec3 uCameraPosition;
uniform vec2 uFog;  // start, 1 / (end - start); 0 for none (the screen's quads)
out vec2 vLocal;
out vec4 vRect;
out vec4 vColor;
out vec4 vFill0;
out vec4 vFill1;
out vec2 vTiles;
out float vFog;
void main() {
  float f = clamp((distance(aPosition, uCameraPosition) - uFog.x) * uFog.y, 0.0, 1.0);
  vFog = f * f * (3.0 - 2.0 * f);
  vLocal = aLocal;
  vTiles = aTiles;
  vRect = aRect;
  vColor = aColor;
  vFill0 = aFill0;
  vFill1 = aFill1;
  gl_Position = uTransform * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kQuadFragment = R"(
in vec2 vLocal;
in vec4 vRect;
in vec4 vColor;
in vec4 vFill0;  // mode, amount, centre
in vec4 vFill1;  // direction, span, which texture (1: labels)
in vec2 vTiles;
in float vFog;
uniform vec3 uFogColor;
uniform sampler2D uTexture;  // the sprite atlas
uniform sampler2D uLabels;   // the run's label texture
out vec4 fragColor;
void main() {
  int mode = int(vFill0.x + 0.5);
  vec2 d = vLocal - vFill0.zw;
  if (mode == 1) {
    if (dot(d, vFill1.xy) > vFill0.y + 1e-6) discard;
  } else if (mode == 2 && vFill0.y < 1.0) {
    float a = -atan(vFill1.x * d.y - vFill1.y * d.x, dot(vFill1.xy, d));
    if (a < 0.0) a += 6.28318531;
    if (a > vFill0.y * vFill1.z + 1e-6) discard;
  }
  vec2 t = (vTiles.x != 1.0 || vTiles.y != 1.0) ? fract(vLocal * vTiles) : vLocal;
  vec2 uv = mix(vRect.xy, vRect.zw, t);
  // Both sampled outside any branch, so the labels' mipmap level stays well defined.
  vec4 sprite = texture(uTexture, uv);
  vec4 text = texture(uLabels, uv);
  fragColor = mix(sprite, text, vFill1.w) * vColor;
  if (fragColor.a <= 0.0) discard;
  fragColor.rgb = mix(fragColor.rgb, uFogColor, vFog);
}
)";

}  // namespace platform::shader_sources
