// One frame of the GL renderer on Mesa's software device through SDL's offscreen driver, at the
// game's 540 × 960: an empty frame (a camera, nothing to draw) as the baseline, against a full one
// (2,000 mesh renderers, 200 text labels, an interface panel with sliced, filled and masked
// images), and each part of the full frame alone. Rows: Submit_* times GlRenderer::Render alone
// (CPU time to build and submit the frame; on the software device this includes its vertex and
// triangle set-up, done inside the draw calls), BuildDrawList_Full the renderer's own CPU work
// without the driver, Frame_* the whole frame through glFinish and the swap (its
// items_per_second is frames per second). Submit_* count the draw calls and the mesh instances
// and triangles submitted. Prints full ÷ empty ratios. With
// PUNCHLINE_BENCH_SCREENSHOT=FILE it also writes the full frame as a PNG to FILE, and the world
// without the panel to FILE.world.png, to look at.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "app/engine_wiring.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/gl/gl_renderer.h"
#include "platform/gl/screenshot.h"
#include "platform/null/in_memory_store.h"
#include "platform/render/camera.h"
#include "platform/render/frame/draw_list_builder.h"
#include "platform/render/mesh_renderer.h"
#include "platform/sdl/sdl_window.h"
#include "platform/services/log.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_label.h"

using namespace platform;

namespace {

constexpr int kMeshes = 2000;
constexpr int kWorldLabels = 100;
constexpr int kPanelLabels = 100;  // with the world ones, 200 labels
constexpr float kFrameSeconds = 1.0f / 60.0f;

SceneObject& Element(Scene& s, Transform& parent, glm::vec2 anchor, glm::vec2 at, glm::vec2 size) {
  SceneObject& o = s.CreateObject("Element", &parent);
  auto& rt = o.AddComponent<RectTransform>();
  rt.SetAnchorMin(anchor);
  rt.SetAnchorMax(anchor);
  rt.SetSizeDelta(size);
  rt.SetAnchoredPosition(at);
  return o;
}

enum Part : int { kMeshesPart = 1, kLabelsPart = 2, kPanelPart = 4, kAll = 7 };

void BuildScene(Scene& s, int parts) {
  const char* meshes[] = {"cube", "sphere", "cylinder", "capsule"};
  const Color colors[] = {{0.9f, 0.2f, 0.2f, 1}, {0.2f, 0.7f, 0.3f, 1}, {0.3f, 0.4f, 0.9f, 1}};
  for (int i = 0; i < kMeshes && (parts & kMeshesPart); ++i) {
    SceneObject& o = s.CreateObject("Mesh");
    // A corridor of props ahead of the camera, as a run shows it.
    o.transform().SetPosition({static_cast<float>(i % 10) - 4.5f, static_cast<float>(i % 3) * 0.8f,
                               static_cast<float>(i / 10) * 1.5f});
    o.transform().SetLocalScale(glm::vec3(0.6f));
    auto& r = o.AddComponent<MeshRenderer>();
    r.SetMesh(MeshRef(meshes[i % 4]));
    r.material().color = colors[i % 3];
    if (i % 7 == 0) r.material().mainTexture = "white";  // a second material look per mesh
  }
  for (int i = 0; i < kWorldLabels && (parts & kLabelsPart); ++i) {
    SceneObject& o = s.CreateObject("Floating");
    o.transform().SetPosition({static_cast<float>(i % 10) - 4.5f, 2.5f, static_cast<float>(i) * 3});
    auto& l = o.AddComponent<TextLabel>();
    l.SetText("+" + std::to_string(i) + " 金币");
    l.SetFontSize(5);
  }

  if (!(parts & kPanelPart)) return;
  SceneObject& canvasObj = s.CreateObject("Canvas");
  canvasObj.AddComponent<RectTransform>();
  canvasObj.AddComponent<Canvas>().SetReferenceResolution({540, 960});
  Transform& root = canvasObj.transform();
  SceneObject& panel = Element(s, root, {0.5f, 0.5f}, {0, 0}, {480, 760});
  auto& back = panel.AddComponent<Image>();
  back.SetSprite(SpriteRef("panel"));
  back.SetType(ImageType::Sliced);
  back.SetColor({0.1f, 0.1f, 0.15f, 0.9f});
  Element(s, panel.transform(), {0.5f, 1}, {0, -40}, {400, 60})
      .AddComponent<TextLabel>()
      .SetText("关卡 12 年份 5 等级 3");
  for (int i = 0; i < 2; ++i) {
    auto& bar = Element(s, panel.transform(), {0.5f, 1}, {0, -100.0f - 40 * i}, {400, 24})
                    .AddComponent<Image>();
    bar.SetType(ImageType::Filled);
    bar.SetFillMethod(i ? FillMethod::Radial360 : FillMethod::Horizontal);
    bar.SetFillAmount(0.6f);
    bar.SetColor({0.9f, 0.7f, 0.1f, 1});
  }
  SceneObject& view = Element(s, panel.transform(), {0.5f, 0.5f}, {0, -60}, {440, 520});
  view.AddComponent<RectMask>();
  view.AddComponent<Image>().SetColor({0, 0, 0, 0.3f});
  for (int i = 0; i < kPanelLabels - 1; ++i) {
    SceneObject& row = Element(s, view.transform(), {0.5f, 1}, {0, -20.0f - 44 * i}, {420, 40});
    auto& img = row.AddComponent<Image>();
    img.SetColor({0.3f, 0.3f, 0.4f, 1});
    auto& label =
        Element(s, row.transform(), {0.5f, 0.5f}, {0, 0}, {400, 36}).AddComponent<TextLabel>();
    label.SetText("卡片 " + std::to_string(i) + " Rare");
    label.SetFontSize(24);
  }
}

// One engine and window per scene kind, kept for the whole run; each row makes its own
// window's context current (GL objects belong to the context they were made in).
struct Bed {
  InMemoryStore store;
  std::unique_ptr<SdlWindow> window;
  std::unique_ptr<Engine> engine;
  GlRenderer* gl = nullptr;

  explicit Bed(int parts) {
    SettingsStore::SetCurrent(&store);
    window = std::make_unique<SdlWindow>(SdlWindow::Options{"bench", 540, 960, false});
    engine = std::make_unique<Engine>(PUNCHLINE_ASSETS_DIR);
    engine->SetScreenSize(540, 960);
    app::WireEngine(*engine, {.physics = false, .renderer = app::RendererBackend::Gl});
    gl = engine->GetSystem<GlRenderer>();
    SceneObject& cam = engine->scene().CreateObject("Camera");
    cam.transform().SetPosition({0, 4, -8});
    cam.transform().SetEulerAngles({15, 0, 0});
    cam.AddComponent<Camera>().SetFarClipPlane(400);
    BuildScene(engine->scene(), parts);
    window->MakeCurrent();
    for (int i = 0; i < 3; ++i) Frame();  // layout placed, label textures made
  }
  void Frame() {
    engine->Frame(kFrameSeconds);
    glFinish();
    window->Swap();
  }
};

Bed& BedFor(int parts) {
  static std::map<int, std::unique_ptr<Bed>> beds;
  auto& b = beds[parts];
  if (!b) b = std::make_unique<Bed>(parts);
  return *b;
}

void Submit(benchmark::State& state, int parts) {
  Bed& bed = BedFor(parts);
  bed.window->MakeCurrent();
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    bed.gl->Render();
    const auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    state.PauseTiming();
    glFinish();  // the software device's rasterising is not submission
    bed.window->Swap();
    state.ResumeTiming();
  }
  state.counters["draw_calls"] = bed.gl->drawCalls();
  state.counters["instances"] = static_cast<double>(bed.gl->meshInstances());
  state.counters["triangles"] = static_cast<double>(bed.gl->meshTriangles());
}

// The renderer's own CPU work without the driver: the frame's draw list from the scene.
void BM_BuildDrawList_Full(benchmark::State& state) {
  Bed& bed = BedFor(kAll);
  DrawListBuilder builder;
  DrawList list;
  for (auto _ : state) {
    builder.Build(*bed.engine, list);
    benchmark::DoNotOptimize(list.batches.data());
  }
  state.counters["meshes"] = static_cast<double>(list.meshCount());
  state.counters["labels"] = static_cast<double>(list.labels.size());
  state.counters["quads"] = static_cast<double>(list.interface.size());
}
BENCHMARK(BM_BuildDrawList_Full)->Unit(benchmark::kMillisecond);

void Frame(benchmark::State& state, int parts) {
  Bed& bed = BedFor(parts);
  bed.window->MakeCurrent();
  for (auto _ : state) bed.Frame();
  state.SetItemsProcessed(state.iterations());
}

// The full frame's parts alone show where its time goes.
void BM_Submit_Empty(benchmark::State& s) { Submit(s, 0); }
void BM_Submit_Full(benchmark::State& s) { Submit(s, kAll); }
void BM_Submit_MeshesOnly(benchmark::State& s) { Submit(s, kMeshesPart); }
void BM_Submit_WorldLabelsOnly(benchmark::State& s) { Submit(s, kLabelsPart); }
void BM_Submit_PanelOnly(benchmark::State& s) { Submit(s, kPanelPart); }
void BM_Frame_Empty(benchmark::State& s) { Frame(s, 0); }
void BM_Frame_Full(benchmark::State& s) { Frame(s, kAll); }
BENCHMARK(BM_Submit_Empty)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Submit_Full)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Submit_MeshesOnly)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Submit_WorldLabelsOnly)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Submit_PanelOnly)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frame_Empty)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frame_Full)->UseRealTime()->Unit(benchmark::kMillisecond);

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) times_[r.benchmark_name()] = r.GetAdjustedRealTime();
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    auto ratio = [&](const char* full, const char* empty) {
      const double f = times_[full], e = times_[empty];
      if (f > 0 && e > 0) {
        std::printf("%s: %.3f ms, %.1f x %s\n", full, f, f / e, empty);
      }
    };
    ratio("BM_Submit_Full/manual_time", "BM_Submit_Empty/manual_time");
    ratio("BM_Frame_Full/real_time", "BM_Frame_Empty/real_time");
    const double frame = times_["BM_Frame_Full/real_time"];
    if (frame > 0) std::printf("full frame: %.1f frames per second\n", 1000.0 / frame);
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  Log::SetConsoleEnabled(false);
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  if (const char* shot = std::getenv("PUNCHLINE_BENCH_SCREENSHOT")) {
    // The full frame, and the world without the panel in front of it.
    for (int parts : {int{kAll}, kMeshesPart | kLabelsPart}) {
      Bed& bed = BedFor(parts);
      bed.window->MakeCurrent();
      bed.engine->Frame(kFrameSeconds);
      Screenshot::ReadBackBuffer(540, 960).WritePng(
          parts == kAll ? std::string(shot) : std::string(shot) + ".world.png");
      bed.window->Swap();
    }
  }
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
