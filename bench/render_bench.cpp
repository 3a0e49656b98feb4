// The frame as the window draws it: real levels drawn by the frontend's
// renderer with SDL's software renderer into a 1280x720 surface, the queued
// drawing flushed inside the timing. Rows: a level as it starts, the same
// level with 500 extra zombies and 500 shots on screen, a level of 200
// objects, and the shop. Prints a table of the figures against their goals.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/play_world.h"
#include "content/build_order.h"
#include "engine/pref_store.h"
#include "engine/world.h"
#include "frontend/fonts.h"
#include "frontend/play_session.h"
#include "frontend/renderer.h"
#include "frontend/sprite_bank.h"
#include "game/classes.h"

namespace horde::frontend {
namespace {

constexpr int kLevel = 1;  // "Level": the first level of the game
constexpr int kShop = 3;

// A software renderer drawing into a surface, the sprites and fonts, and a world.
struct Stage {
  SDL_Surface* surface = nullptr;
  SDL_Renderer* sdl = nullptr;
  std::unique_ptr<SpriteBank> sprites;
  std::unique_ptr<Fonts> fonts;
  std::unique_ptr<Renderer> renderer;
  std::unique_ptr<PrefStore> prefs;
  std::unique_ptr<BuildOrder> order;
  std::unique_ptr<World> world;

  explicit Stage(int scene) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    SDL_Init(SDL_INIT_VIDEO);
    surface = SDL_CreateRGBSurfaceWithFormat(0, kLogicalWidth, kLogicalHeight, 32,
                                             SDL_PIXELFORMAT_ARGB8888);
    sdl = SDL_CreateSoftwareRenderer(surface);
    sprites = std::make_unique<SpriteBank>(sdl, defaultDataDir() / "sprites");
    fonts = std::make_unique<Fonts>();
    renderer = std::make_unique<Renderer>(sdl, *sprites, *fonts);
    prefs = makeMemoryPrefStore();
    order = std::make_unique<BuildOrder>(defaultDataDir(), "build.json");
    world = std::make_unique<World>(*prefs, gameClasses());
    order->configure(*world);
    world->start(scene);
    for (int i = 0; i < 3; ++i) world->runFrame(1.0f / 60);
  }
  ~Stage() {
    world.reset();
    renderer.reset();
    fonts.reset();
    sprites.reset();
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
    SDL_Quit();
  }
  // `count` copies of a template spread over the view, in rows above the ground.
  void crowd(const std::string& templatePath, int count, float height) {
    SceneObject* t = world->findByPath(templatePath, false);
    if (!t) return;
    WorldView view = WorldView::of(*world);
    float halfW = kLogicalWidth / 2.0f / view.pixelsPerUnit();
    for (int i = 0; i < count; ++i) {
      float x = view.centre().x - halfW + 2 * halfW * static_cast<float>(i % 50) / 50;
      float y = height + 0.35f * static_cast<float>(i / 50);
      world->copy(ObjectRef(t), {x, y, 0});
    }
  }
  void frame() {
    renderer->draw(*world);
    SDL_RenderFlush(sdl);
    renderer->endFrame();
  }
};

void drawFrames(benchmark::State& state, Stage& stage) {
  for (auto _ : state) stage.frame();
  state.counters["objects"] = static_cast<double>(stage.world->objectCount());
  state.counters["sprites"] = stage.renderer->lastSprites();
  state.counters["calls"] = stage.renderer->lastBatchCalls();
}

void BM_RenderLevel(benchmark::State& state) {
  Stage stage(kLevel);
  drawFrames(state, stage);
}

void BM_RenderBusy(benchmark::State& state) {
  Stage stage(kLevel);
  stage.crowd("#Zombie", 500, 0.9f);
  stage.crowd("#Shot", 500, 1.2f);
  drawFrames(state, stage);
}

void BM_RenderTwoHundred(benchmark::State& state) {
  Stage stage(kLevel);
  stage.crowd("#Zombie", 20, 0.9f);  // four objects each, with their drop points
  stage.crowd("#Shot", 200 - static_cast<int>(stage.world->objectCount()), 1.2f);
  drawFrames(state, stage);
}

void BM_RenderShop(benchmark::State& state) {
  Stage stage(kShop);
  drawFrames(state, stage);
}

// A busy level played by its input script as the window plays it, off screen:
// each frame takes the events, runs the world frame and draws it. The same
// frames as the page's frame-time row (tools/web-bench), which times the
// page's own passes of `play --still --draw-every-frame`. Time a frame.
constexpr int kPlayedScene = 13;  // Winter: snow, a crowd of zombies
constexpr int kPlayedFrames = 600;

void BM_PlayedFrames(benchmark::State& state) {
  PlayOptions options;
  options.world.dataDir = defaultDataDir();
  options.world.scene = kPlayedScene;
  options.world.inputScript = (defaultDataDir() / "samples" / "winter.input.json").string();
  options.prefsPath = ":memory:";
  options.screenshot = "unused.png";  // off screen; nothing is saved
  for (auto _ : state) {
    PlaySession session(options, playWorldSetUp(options, SqliteJournal::Wal));
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kPlayedFrames && !session.finished(); ++i) {
      session.pump();
      session.step();
      session.render();
    }
    std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(took.count() / kPlayedFrames);
    state.counters["objects"] = static_cast<double>(session.world().objectCount());
  }
}

BENCHMARK(BM_RenderLevel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderBusy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderTwoHundred)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderShop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlayedFrames)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

struct Figure {
  double ms = 0;
  std::map<std::string, double> counters;
};

class Collector : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.error_occurred || r.run_type == Run::RT_Aggregate) continue;
      Figure& f = figures[r.run_name.function_name];
      f.ms = r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit) * 1e3;
      for (const auto& [name, c] : r.counters) f.counters[name] = c.value;
    }
  }
  std::map<std::string, Figure> figures;
};

void printTable(const Collector& c) {
  struct Row {
    const char* name;
    const char* key;
    double goalMs;
  } rows[] = {
      {"level as it starts", "BM_RenderLevel", 2},
      {"level + 500 zombies + 500 shots", "BM_RenderBusy", 8},
      {"level of 200 objects", "BM_RenderTwoHundred", 2},
      {"shop", "BM_RenderShop", 8},
  };
  std::printf("\nRender frame, software renderer, 1280x720 (ms a frame)\n");
  std::printf("%-34s %8s %8s %7s %7s %8s %9s  %s\n", "scene", "objects", "sprites", "calls", "ms",
              "goal ms", "ms/goal", "met");
  for (const Row& row : rows) {
    auto it = c.figures.find(row.key);
    if (it == c.figures.end()) continue;
    const Figure& f = it->second;
    auto counter = [&](const char* n) {
      auto ct = f.counters.find(n);
      return ct == f.counters.end() ? 0.0 : ct->second;
    };
    std::printf("%-34s %8.0f %8.0f %7.0f %7.2f %8.1f %9.2f  %s\n", row.name, counter("objects"),
                counter("sprites"), counter("calls"), f.ms, row.goalMs, f.ms / row.goalMs,
                f.ms <= row.goalMs ? "yes" : "NO");
  }
  std::fflush(stdout);
}

}  // namespace
}  // namespace horde::frontend

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  horde::frontend::Collector collector;
  benchmark::RunSpecifiedBenchmarks(&collector);
  horde::frontend::printTable(collector);
  benchmark::Shutdown();
  return 0;
}
