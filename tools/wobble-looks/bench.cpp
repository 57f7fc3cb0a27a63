// Drawing cost at a fixed size: CPU time per frame of a full board mid-cascade
// (merge animations, particle bursts, wobbling bodies) against a blank frame on
// the same back end; time from process start to the first presented frame; peak
// resident memory.
#include "bench.h"

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <string>

#include "board/base_block_container.h"
#include "board/board_effects.h"
#include "board/grid.h"
#include "board/grid_node.h"
#include "board/jelly_block.h"
#include "board/looks/board_looks.h"
#include "devtools/board_showcase.h"
#include "engine/game_object.h"
#include "engine/rendering.h"
#include "engine/runtime.h"
#include "engine/sdl/sdl_backend.h"
#include "engine/transform.h"
#include "framework/pool.h"
#include "level_data/game_config.h"

namespace WobbleLooks {
namespace {
using namespace Tavo::Features::GamePlay;

double CpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec * 1e-9;
}

// Seconds since the process started (the kernel counts in clock ticks).
double SecondsSinceProcessStart() {
    std::ifstream stat("/proc/self/stat");
    std::string content((std::istreambuf_iterator<char>(stat)), {});
    size_t close = content.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream rest(content.substr(close + 2));
    std::string field;
    for (int i = 3; i <= 22 && rest >> field; ++i)
        if (i == 22) {
            double start = std::stod(field) / static_cast<double>(sysconf(_SC_CLK_TCK));
            timespec now{};
            clock_gettime(CLOCK_BOOTTIME, &now);
            return now.tv_sec + now.tv_nsec * 1e-9 - start;
        }
    return -1;
}

bool OpenBackend(int width, int height, bool window) {
    Engine::RuntimeSettings settings;
    settings.headless = true;  // fixed frame time, no sleeping: pure cost
    Engine::Runtime::Configure(settings);
    Engine::Rendering::SetBackend(window ? Engine::Sdl::CreateWindowBackend()
                                         : Engine::Sdl::CreateOffscreenBackend(width, height));
    Engine::WindowConfig config;
    config.width = width;
    config.height = height;
    std::string error;
    if (!Engine::Rendering::OpenWindow(config, error)) {
        std::cerr << "Cannot draw: " << error << "\n";
        return false;
    }
    return true;
}

double FrameCost(int frames, const std::function<void(int)>& perFrame) {
    for (int i = 0; i < 10; ++i) {  // warm caches, fonts, pools
        perFrame(i);
        Engine::Runtime::Step();
    }
    double start = CpuSeconds();
    for (int i = 0; i < frames; ++i) {
        perFrame(i);
        Engine::Runtime::Step();
    }
    return (CpuSeconds() - start) / frames;
}

// Keeps a cascade going: every few frames some containers merge away (blocks
// squash and fly, a splash bursts) and are refilled once their animation is over.
class CascadeDriver {
public:
    explicit CascadeDriver(Grid* grid) : m_grid(grid) {}
    void operator()(int frame) {
        if (frame % 12 != 0) return;
        for (auto& [container, content] : m_refill)
            if (container) {
                container->LoadData(content);
                container->Resolve();
                container->ForceAllBlockUpdateScale();
            }
        m_refill.clear();
        for (int k = 0; k < 3; ++k) {
            GridNode* node =
                m_grid->GetGridNode(static_cast<int>(m_rng() % m_grid->GetWidth()),
                                    static_cast<int>(m_rng() % (m_grid->GetHeight() - 1)));
            auto* c = node && node->g ? node->g->GetComponent<BaseBlockContainer>() : nullptr;
            if (!c || c->blocks.empty()) continue;
            m_refill.emplace_back(c, c->GetData());
            Engine::Vector3 centre = c->transform()->position();
            int dir = -1;
            for (BaseBlock* b : c->blocks)
                if (auto* j = dynamic_cast<JellyBlock*>(b))
                    j->PlayMergingAnimation(centre, dir = -dir, 1.0f);
            SpawnBoardEffect({BoardEffect::JellyExplosion, centre, 1.5f,
                              Tavo::Features::Common::JellyType::Color3});
        }
    }

private:
    Grid* m_grid;
    std::mt19937 m_rng{7};
    std::vector<std::pair<BaseBlockContainer*, Tavo::Features::GamePlay::LevelItemContainer>>
        m_refill;
};
}  // namespace

void RunCascade(Grid* grid, int frames) {
    InstallBoardEffectParticles(Tavo::Pool::Get<Tavo::GameConfig>()->particleConfig);
    CascadeDriver cascade(grid);
    for (int i = 0; i < frames; ++i) {
        cascade(i);
        Engine::Runtime::Step();
    }
}

int RunBench(int width, int height, bool window, int frames) {
    if (!OpenBackend(width, height, window)) return 1;
    Tavo::DevTools::ShowcaseOptions options;
    options.width = 7;
    options.height = 11;  // ten rows in play plus the hidden one
    options.filledRows = 10;
    Tavo::DevTools::Showcase showcase = Tavo::DevTools::BuildBoardShowcase(options);
    InstallBoardEffectParticles(Tavo::Pool::Get<Tavo::GameConfig>()->particleConfig);
    Engine::Runtime::Step();
    double firstFrame = SecondsSinceProcessStart();

    CascadeDriver cascade(showcase.grid);
    double board = FrameCost(frames, std::ref(cascade));
    Engine::FrameStats stats = Engine::Rendering::lastFrameStats();

    // The same back end and size with nothing but the camera's background.
    Engine::Runtime::ResetForTests();
    if (!OpenBackend(width, height, window)) return 1;
    Engine::GameObject::Create("camera")->AddComponent<Engine::Camera>();
    double blank = FrameCost(frames, [](int) {});

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("drawing at %d x %d (%s), %d frames each\n", width, height,
                window ? "window" : "off-screen software", frames);
    std::printf(
        "  full 7x10 board mid-cascade : %8.3f ms CPU per frame (%d renderers, %d triangles, %d "
        "batches)\n",
        board * 1e3, stats.renderers, stats.triangles, stats.drawCalls);
    std::printf("  blank frame                 : %8.3f ms CPU per frame\n", blank * 1e3);
    std::printf("  ratio                       : %8.2f x   (aim <= 1.5 x)\n",
                blank > 0 ? board / blank : 0.0);
    std::printf("  process start -> first frame: %8.1f ms  (aim <= 200 ms; 10 ms clock)\n",
                firstFrame * 1e3);
    std::printf("  peak resident memory        : %8.1f MB  (aim <= 80 MB)\n",
                usage.ru_maxrss / 1024.0);
    Engine::Runtime::Shutdown();
    return 0;
}

}  // namespace WobbleLooks
