// The renderer's shaders, written once: GlShader puts "#version 330 core" or "#version 300 es"
// (with default precisions) in front of each, as the context asks.
#pragma once

namespace platform::shader_sources {

// Lit, instanced primitive meshes: one directional light plus ambient, colour per instance and
// an optional atlas texture repeated by the material's tiling.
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
out vec4 vColor;
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  vNormal = mat3(aNormal0.xyz, aNormal1.xyz, aNormal2.xyz) * aNormal;
  vUv = aUv * aTilingOffset.xy + aTilingOffset.zw;
  vColor = aColor;
  gl_Position = uViewProjection * model * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kMeshFragment = R"(
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uAtlas;
uniform vec4 uRect;
uniform int uTextured;
uniform vec3 uToLight;
uniform float uAmbient;
out vec4 fragColor;
void main() {
  vec4 base = vColor;
  if (uTextured != 0) base *= texture(uAtlas, mix(uRect.xy, uRect.zw, fract(vUv)));
  float diffuse = max(dot(normalize(vNormal), uToLight), 0.0);
  fragColor = vec4(base.rgb * (uAmbient + (1.0 - uAmbient) * diffuse), base.a);
}
)";

// Textured quads: sprites, particles, labels and the interface. A quad's fill hides part of a
// filled image (the same test as DrawList::Fill::Shows); tiles repeat its sprite.
inline constexpr const char* kQuadVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aLocal;
layout(location = 2) in vec4 aRect;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aFill0;
layout(location = 5) in vec4 aFill1;
layout(location = 6) in vec2 aTiles;
uniform mat4 uTransform;
out vec2 vLocal;
out vec4 vRect;
out vec4 vColor;
out vec4 vFill0;
out vec4 vFill1;
out vec2 vTiles;
void main() {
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
}
)";

}  // namespace platform::shader_sources
