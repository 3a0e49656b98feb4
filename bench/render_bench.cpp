// The frame as the window draws it: real levels drawn by the frontend's
// renderer with SDL's software renderer into a 1280x720 surface, the queued
// drawing flushed inside the timing. Rows: a level as it starts, the same
// level with 500 extra zombies and 500 shots on screen (also in windows of
// other sizes, drawn at their size and copied onto them as the window does),
// a level of 200 objects, and the shop. Prints a table of the figures
// against their goals.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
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
#include "frontend/screen_output.h"
#include "frontend/sprite_bank.h"
#include "game/classes.h"

namespace horde::frontend {
namespace {

constexpr int kLevel = 1;  // "Level": the first level of the game
constexpr int kShop = 3;

// A software renderer drawing into a frame the window's size, copied onto the
// window's surface, the sprites and fonts, and a world.
struct Stage {
  SDL_Surface* surface = nullptr;
  SDL_Surface* pixels = nullptr;  // the frame
  SDL_Renderer* sdl = nullptr;
  std::unique_ptr<SpriteBank> sprites;
  std::unique_ptr<Fonts> fonts;
  std::unique_ptr<Renderer> renderer;
  std::unique_ptr<PrefStore> prefs;
  std::unique_ptr<BuildOrder> order;
  std::unique_ptr<World> world;

  std::unique_ptr<ScreenOutput> output;

  // Drawn into an output of `width` x `height` pixels (the window's surface)
  // at its size, the logical screen letterboxed in it as the window does.
  explicit Stage(int scene, int width = kLogicalWidth, int height = kLogicalHeight) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    SDL_Init(SDL_INIT_VIDEO);
    surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
    pixels = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
    sdl = SDL_CreateSoftwareRenderer(pixels);
    output = std::make_unique<ScreenOutput>(sdl, pixels, nullptr, surface);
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
    output.reset();
    renderer.reset();
    fonts.reset();
    sprites.reset();
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(pixels);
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
  // A frame as the window draws it, its final copy (if any) included.
  void frame() {
    renderer->draw(*world, output->begin(), output->pixels());
    output->end();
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

// The busy level in a window of width x height pixels, its final copy onto
// the window included: under Xvfb's usual 1280x1024 screen the window is
// 1152x648; 1920x1080 is a full-HD screen's.
void BM_RenderBusyAt(benchmark::State& state) {
  Stage stage(kLevel, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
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

// The window's pictures made ready for drawing, as at its start: parsed from
// their text and packed (a start with no cache, or after the pictures
// changed), or read from the atlas cache.
void spriteBank(benchmark::State& state, bool cached) {
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  SDL_Init(SDL_INIT_VIDEO);
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, kLogicalWidth, kLogicalHeight, 32, SDL_PIXELFORMAT_RGB888);
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
  std::filesystem::path cache =
      std::filesystem::temp_directory_path() / ("horde-bench-cache-" + std::to_string(getpid()));
  if (cached) SpriteBank warm(sdl, defaultDataDir() / "sprites", cache);
  for (auto _ : state)
    SpriteBank bank(sdl, defaultDataDir() / "sprites", cached ? cache : std::filesystem::path());
  std::error_code ec;
  std::filesystem::remove_all(cache, ec);
  SDL_DestroyRenderer(sdl);
  SDL_FreeSurface(surface);
  SDL_Quit();
}
void BM_SpritesFromText(benchmark::State& state) { spriteBank(state, false); }
void BM_SpritesFromCache(benchmark::State& state) { spriteBank(state, true); }
BENCHMARK(BM_SpritesFromText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpritesFromCache)->Unit(benchmark::kMillisecond);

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
BENCHMARK(BM_RenderBusyAt)->Unit(benchmark::kMillisecond)->Args({1152, 648})->Args({1920, 1080});
BENCHMARK(BM_RenderTwoHundred)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderShop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlayedFrames)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// The least time of a benchmark's runs (repetitions included), the most (the
// spread on a loaded machine) and its counters.
struct Figure {
  double ms = 0, most = 0;
  std::map<std::string, double> counters;
};

class Collector : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.error_occurred || r.run_type == Run::RT_Aggregate) continue;
      double ms = r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit) * 1e3;
      std::string key = r.run_name.function_name;
      if (!r.run_name.args.empty()) key += "/" + r.run_name.args;
      auto [it, fresh] = figures.try_emplace(key);
      it->second.most = std::max(it->second.most, ms);
      if (!fresh && it->second.ms <= ms) continue;
      it->second.ms = ms;
      for (const auto& [name, c] : r.counters) it->second.counters[name] = c.value;
    }
  }
  std::map<std::string, Figure> figures;
};

struct Row {
  const char* name;
  const char* key;
  double goalMs;
};
constexpr Row kRows[] = {
    {"level as it starts, 1280x720", "BM_RenderLevel", 2},
    {"level+500 zombies+500 shots, 1280x720", "BM_RenderBusy", 5},
    {"the same, 1152x648 window", "BM_RenderBusyAt/1152/648", 5},
    {"the same, 1920x1080 window", "BM_RenderBusyAt/1920/1080", 5},
    {"level of 200 objects, 1280x720", "BM_RenderTwoHundred", 2},
    {"shop, 1280x720", "BM_RenderShop", 8},
};

void printTable(const Collector& c) {
  std::printf(
      "\nRender frame, software renderer, final copy included (ms a frame: the least and the most "
      "of the runs)\n");
  std::printf("%-40s %7s %7s %6s %7s %7s %6s  %s\n", "scene", "objects", "sprites", "calls", "ms",
              "most", "goal", "met");
  for (const Row& row : kRows) {
    auto it = c.figures.find(row.key);
    if (it == c.figures.end()) continue;
    const Figure& f = it->second;
    auto counter = [&](const char* n) {
      auto ct = f.counters.find(n);
      return ct == f.counters.end() ? 0.0 : ct->second;
    };
    std::printf("%-40s %7.0f %7.0f %6.0f %7.2f %7.2f %6.1f  %s\n", row.name, counter("objects"),
                counter("sprites"), counter("calls"), f.ms, f.most, row.goalMs,
                f.ms <= row.goalMs ? "yes" : "NO");
  }
  std::fflush(stdout);
}

// The rows for horde_bench's goals table (bench/goals.h: figure, ours, anchor,
// ratio, goal, met), the anchor being the limit.
bool writeGoalRows(const Collector& c, const std::string& path) {
  std::FILE* out = std::fopen(path.c_str(), "w");
  if (!out) return false;
  auto text = c.figures.find("BM_SpritesFromText"), cached = c.figures.find("BM_SpritesFromCache");
  if (text != c.figures.end() && cached != c.figures.end()) {
    double ratio = cached->second.ms / text->second.ms;
    std::fprintf(
        out, "window start: pictures from the cache vs their text, ms\t%.3f\t%.3f\t%.3f\t0.5\t%s\n",
        cached->second.ms, text->second.ms, ratio, ratio <= 0.5 ? "yes" : "no");
  }
  for (const Row& row : kRows) {
    auto it = c.figures.find(row.key);
    if (it == c.figures.end()) continue;
    double ms = it->second.ms;
    std::fprintf(out, "render, ms: %s\t%.3f\t%.3f\t%.3f\t1\t%s\n", row.name, ms, row.goalMs,
                 ms / row.goalMs, ms <= row.goalMs ? "yes" : "no");
  }
  return std::fclose(out) == 0;
}

}  // namespace
}  // namespace horde::frontend

// Besides Google Benchmark's options: --goal-rows-out=FILE writes the rows
// for horde_bench's goals table (each the least of the repetitions).
int main(int argc, char** argv) {
  std::string rowsOut;
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], "--goal-rows-out=", 16) == 0) {
      rowsOut = argv[i] + 16;
      for (int k = i; k + 1 < argc; ++k) argv[k] = argv[k + 1];
      --argc;
      --i;
    }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  horde::frontend::Collector collector;
  benchmark::RunSpecifiedBenchmarks(&collector);
  horde::frontend::printTable(collector);
  if (!rowsOut.empty() && !horde::frontend::writeGoalRows(collector, rowsOut)) {
    std::fprintf(stderr, "horde_render_bench: %s: cannot write the goal rows\n", rowsOut.c_str());
    return 2;
  }
  benchmark::Shutdown();
  return 0;
}
