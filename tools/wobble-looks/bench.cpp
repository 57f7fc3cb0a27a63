// Drawing cost, side by side in one run, each case in a child process of its own
// (so peak memory is per case):
//   cases            off-screen (our rasteriser), window software path, window GPU
//                    path: a full board mid-cascade, the same board idle, and a
//                    blank frame, interleaved in rounds; heap allocations per
//                    warm frame; process start to first frame
//   game runs        the game itself under autoplay: headless (a short run and two
//                    long ones of many levels in a row), and a window on
//                    each path (CPU per frame, peak memory)
//   report           figures as median and min-max over the rounds, against aims
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "allocation_count.h"
#include "app/display.h"
#include "bench.h"
#include "devtools/board_showcase.h"
#include "devtools/showcase_cascade.h"
#include "engine/camera.h"
#include "engine/log.h"
#include "engine/render_backend.h"
#include "engine/rendering.h"
#include "engine/runtime.h"
#include "engine/scene.h"

namespace WobbleLooks {
namespace {
using namespace Tavo::Features::GamePlay;

// CPU time of all threads of this process, user and system together. Measure takes the difference
// of two readings, so time spent waiting or descheduled does not count.
double CpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec * 1e-9;
}

// The monotonic clock does not jump when the system time is set, so the difference of two readings
// is a real duration. Measure uses it for frames and RunChild for whole programs.
double WallSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec + ts.tv_nsec * 1e-9;
}

// Seconds since the process started (the kernel counts in clock ticks).
double SecondsSinceProcessStart() {
    std::ifstream stat("/proc/self/stat");
    std::string content((std::istreambuf_iterator<char>(stat)), {});
    // The second field of the stat line is the program name in parentheses, and the name may
    // itself hold spaces or brackets. Searching for the last bracket and skipping two characters
    // lands on field 3 whatever the name is.
    size_t close = content.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream rest(content.substr(close + 2));
    std::string field;
    // Counting starts at 3 because the first word after the name is field 3. Field 22 is the start
    // time in ticks after boot: 12345 ticks at 100 per second is 123.45 s.
    for (int i = 3; i <= 22 && rest >> field; ++i)
        if (i == 22) {
            double start = std::stod(field) / static_cast<double>(sysconf(_SC_CLK_TCK));
            timespec now{};
            // The start time is counted from boot with suspended time included, so it has to be
            // compared with the boot-time clock. CLOCK_MONOTONIC leaves out suspended time on
            // Linux and would give too small a result on a machine that has slept.
            clock_gettime(CLOCK_BOOTTIME, &now);
            return now.tv_sec + now.tv_nsec * 1e-9 - start;
        }
    // Reached when the line has fewer than 22 fields. Minus one marks an unknown time, as no real
    // result is negative.
    return -1;
}

// Frames of cascade run before anything is recorded; at the 60 frames per second the next line
// reckons with, that is ten seconds of play.
constexpr int kWarmUpFrames = 600;
constexpr int kSettleFrames = 100;  // a splash lives 1.5 s (90 frames)

// Averages over one call of Measure, not totals. Times stay in seconds until RunBench prints them
// in milliseconds.
struct Sample {
    double cpu = 0;   // seconds per frame
    double wall = 0;  // seconds per frame
    double allocations = 0;
    double redrawn = 0;  // pixels drawn again per frame
    double draw = 0;     // seconds per frame spent drawing (wall)
};

// Runs frames one after another and divides the totals by their number, so frames must be above
// zero. The work of perFrame is part of the cost, allocations included. frameNumber is advanced in
// the caller: after 100 settling frames the cascade goes on at frame 100 and does not begin again
// at 0.
Sample Measure(int frames, const std::function<void(int)>& perFrame, int& frameNumber) {
    unsigned long allocations = AllocationCount();
    double cpu = CpuSeconds(), wall = WallSeconds();
    long redrawn = 0;
    double draw = 0;
    for (int i = 0; i < frames; ++i) {
        perFrame(frameNumber++);
        Engine::Runtime::Step();
        // The statistics describe just the latest frame, so they are added up after each step;
        // reading them once after the loop would give one frame's figures.
        redrawn += Engine::Rendering::lastFrameStats().redrawnPixels;
        draw += Engine::Rendering::lastFrameStats().drawSeconds;
    }
    Sample s;
    s.draw = draw / frames;
    s.redrawn = static_cast<double>(redrawn) / frames;
    s.cpu = (CpuSeconds() - cpu) / frames;
    s.wall = (WallSeconds() - wall) / frames;
    s.allocations = static_cast<double>(AllocationCount() - allocations) / frames;
    return s;
}

// The middle, smallest and largest of one figure over the rounds. The median keeps a single
// disturbed round from shifting the result, while the ends still show it.
struct Spread {
    double median = 0, low = 0, high = 0;
};

// Takes a copy, so sorting leaves the caller's rounds in order. With an even count the upper of
// the two middle values is taken: 1, 2, 3, 4 gives 3. No values give three zeros.
Spread SpreadOf(std::vector<double> v) {
    if (v.empty()) return {};
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v.front(), v.back()};
}

// Scale turns the stored unit into the printed one. A median of 0.002 s with ends 0.0018 and
// 0.0025 at scale 1e3 becomes "2.000 (1.800-2.500)". fmt must hold exactly one conversion for a
// double.
std::string Format(const Spread& s, double scale, const char* fmt = "%.3f") {
    char a[32], b[32], c[32];
    std::snprintf(a, sizeof a, fmt, s.median * scale);
    std::snprintf(b, sizeof b, fmt, s.low * scale);
    std::snprintf(c, sizeof c, fmt, s.high * scale);
    return std::string(a) + " (" + b + "-" + c + ")";
}

// Sets the runtime, the backend and the window up in that order, and says on stderr why it failed.
// A name other than "offscreen" or "window-gpu" takes the software window path.
bool OpenBackend(const std::string& name, int width, int height) {
    Engine::RuntimeSettings settings;
    settings.headless = true;  // fixed frame time, no sleeping: pure cost
    Engine::Runtime::Configure(settings);
    std::string why;
    std::unique_ptr<Engine::RenderBackend> backend =
        name == "offscreen"
            ? Tavo::App::CreateOffscreenDisplay(width, height, why)
            : Tavo::App::CreateWindowDisplay(name == "window-gpu" ? "gpu" : "software", why);
    if (!backend) {
        std::cerr << "Cannot draw (" << name << "): " << why << "\n";
        return false;
    }
    // Ownership of the backend passes to the renderer here; the local pointer is empty afterwards
    // and must not be used.
    Engine::Rendering::SetBackend(std::move(backend));
    Engine::WindowConfig config;
    config.width = width;
    config.height = height;
    std::string error;
    if (!Engine::Rendering::OpenWindow(config, error)) {
        std::cerr << "Cannot draw (" << name << "): " << error << "\n";
        return false;
    }
    return true;
}

// Shows or hides everything but the cameras: hidden, a frame is blank.
void ShowBoard(bool show) {
    Engine::Scene* scene = Engine::SceneManager::GetActiveScene();
    if (!scene) return;
    // Only root objects are looked at. A camera has to sit on a root of its own to stay active,
    // since a root without one is switched off.
    for (const auto& root : scene->roots())
        if (!root->GetComponent<Engine::Camera>()) root->SetActive(show);
}

// A child process's figures, one "key=value" per word.
using Figures = std::map<std::string, double>;

// Reads the line printed by RunBenchCase: "board=0.002 idle=0.001" gives two entries. Words
// without an equals sign are skipped, a value that is no number becomes 0, and a repeated key
// keeps its last value.
Figures ParseFigures(const std::string& line) {
    Figures f;
    std::istringstream in(line);
    std::string word;
    while (in >> word) {
        size_t eq = word.find('=');
        if (eq != std::string::npos) f[word.substr(0, eq)] = std::atof(word.c_str() + eq + 1);
    }
    return f;
}

// What RunChild learned about one finished program. ok needs a normal exit with code 0; a crash, a
// signal or another code leaves it false, though the other fields may be filled in.
struct ChildResult {
    bool ok = false;
    std::string lastLine;
    double peakMb = 0;
    double cpuSeconds = 0;
    double wallSeconds = 0;
};

// Runs a program to its end; its last output line, peak memory and CPU time.
ChildResult RunChild(const std::vector<std::string>& args) {
    ChildResult r;
    int out[2];
    if (pipe(out) != 0) return r;
    double start = WallSeconds();
    pid_t pid = fork();
    if (pid < 0) return r;
    if (pid == 0) {
        // The child's standard output goes into the pipe, and its error output is dropped so that
        // it does not mix with the printed report.
        dup2(out[1], STDOUT_FILENO);
        int devnull = open("/dev/null", O_WRONLY);
        if (devnull >= 0) dup2(devnull, STDERR_FILENO);
        close(out[0]);
        // execv wants a null-terminated array of plain pointers. They point into the strings of
        // args, which stay alive until execv replaces the process.
        std::vector<char*> argv;
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // Reached only if execv failed. _exit leaves without flushing the output buffers copied
        // from the parent by fork; a normal exit could print the parent's pending text a second
        // time.
        _exit(127);
    }
    // The parent has to close its own writing end. While it stays open the read loop below never
    // sees the end of the output and would wait for good.
    close(out[1]);
    std::string text;
    char buf[4096];
    ssize_t n;
    // The output is drained before waiting for the exit. In the other order, a child that writes
    // more than the pipe holds would block, and the parent would wait for it without end.
    while ((n = read(out[0], buf, sizeof buf)) > 0)
        text.append(buf, static_cast<size_t>(n));
    close(out[0]);
    int status = 0;
    rusage usage{};
    // wait4 reports the usage of this one child. getrusage for children would give the highest
    // peak of all those run so far, so a small case after a big one would show the wrong memory.
    wait4(pid, &status, 0, &usage);
    r.wallSeconds = WallSeconds() - start;
    r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    // Linux gives the peak in kilobytes, so 51200 becomes 50 MB.
    r.peakMb = usage.ru_maxrss / 1024.0;
    r.cpuSeconds = usage.ru_utime.tv_sec + usage.ru_utime.tv_usec * 1e-6 + usage.ru_stime.tv_sec +
                   usage.ru_stime.tv_usec * 1e-6;
    // Keeps the last line that is not empty, so a program may print other things before its line
    // of figures.
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty()) r.lastLine = line;
    return r;
}

const char* Verdict(bool met) {
    return met ? "met" : "NOT met";
}
}  // namespace

// The cascade is told the frame number before each step, counted from 0, and lives only as long as
// this call.
void RunCascade(Grid* grid, int frames) {
    Tavo::DevTools::ShowcaseCascade cascade(grid);
    for (int i = 0; i < frames; ++i) {
        cascade(i);
        Engine::Runtime::Step();
    }
}

int RunBenchCase(const std::string& name, const BenchOptions& options) {
    Engine::Debug::SetStderrEnabled(false);
    if (!OpenBackend(name, options.width, options.height)) return 1;
    Tavo::DevTools::ShowcaseOptions showcase;
    showcase.width = 7;
    showcase.height = 11;  // ten rows in play plus the hidden one
    showcase.filledRows = 10;
    Tavo::DevTools::Showcase built = Tavo::DevTools::BuildBoardShowcase(showcase);
    Tavo::DevTools::ShowcaseCascade cascade(built.grid);
    // The first frame is stepped right after the board is built, and the time is read at once. The
    // figure therefore covers loading, opening the backend and building the board, but none of the
    // warm-up.
    Engine::Runtime::Step();
    double firstFrame = SecondsSinceProcessStart();

    auto idle = [](int) {};
    int frame = 0;
    // The frames are shared out over the rounds: 300 frames in 5 rounds are 60 each. Both limits
    // of 1 matter: 3 frames in 5 rounds would give 0, and Measure divides by this number.
    const int perRound = std::max(1, options.frames / std::max(1, options.rounds));
    // Warm up: pools, caches, fonts, every buffer at its working size. Every
    // container merges once (more splashes at once than the cascade ever keeps,
    // every drawing through its merge), then the cascade runs a while.
    cascade.MergeEverything();
    Measure(kSettleFrames, idle, frame);
    // std::ref matters: std::function would otherwise copy the cascade, and each call of Measure
    // would advance a copy instead of the one object used through all rounds.
    Measure(kWarmUpFrames, std::ref(cascade), frame);
    std::vector<double> board, boardWall, still, blank, blankWall, allocations, idleAllocations,
        blankWhole;
    std::vector<double> boardRedrawn, idleRedrawnAll, boardDraw, idleDraw;
    int idleRebuilt = 0;
    long idleRedrawn = 0;
    Engine::FrameStats stats;
    for (int round = 0; round < options.rounds; ++round) {
        Sample s = Measure(perRound, std::ref(cascade), frame);
        // Has to be read before the idle frames that follow, which overwrite the statistics. After
        // the loop it holds the last cascade frame of the last round.
        stats = Engine::Rendering::lastFrameStats();
        board.push_back(s.cpu);
        boardDraw.push_back(s.draw);
        boardRedrawn.push_back(s.redrawn);
        boardWall.push_back(s.wall);
        allocations.push_back(s.allocations);
        Measure(90, idle, frame);  // merges and splashes run out
        Sample quiet = Measure(perRound, idle, frame);
        still.push_back(quiet.cpu);
        idleDraw.push_back(quiet.draw);
        idleRedrawnAll.push_back(quiet.redrawn);
        idleAllocations.push_back(quiet.allocations);
        Engine::FrameStats idleStats = Engine::Rendering::lastFrameStats();
        idleRebuilt = idleStats.rebuilt;
        idleRedrawn = idleStats.redrawnPixels;
        ShowBoard(false);
        // Five frames that are not recorded keep the change from the board to an empty view out of
        // the blank figures.
        Measure(5, idle, frame);
        Sample b = Measure(perRound, idle, frame);
        blank.push_back(b.cpu);
        blankWall.push_back(b.wall);
        // The reference of the aims: a blank frame drawn whole, as every frame
        // was before drawing kept what did not change.
        Engine::Rendering::SetRetainedDrawing(false);
        blankWhole.push_back(Measure(perRound, idle, frame).cpu);
        Engine::Rendering::SetRetainedDrawing(true);
        ShowBoard(true);
        // Lets the board come back and settle before the next round starts its cascade; the result
        // is thrown away.
        Measure(30, idle, frame);
    }
    // Despite its name this returns the whole spread, which is why the calls in the printf below
    // still pick out .median.
    auto median = [](const std::vector<double>& v) { return SpreadOf(v); };
    Spread sb = median(board), ss = median(still), sk = median(blank), sa = median(allocations);
    Spread bw = median(boardWall), kw = median(blankWall), ia = median(idleAllocations);
    Spread whole = median(blankWhole);
    // These keys are the agreement with RunBench, which looks them up by name and finds the ends
    // of a spread under _lo and _hi. A key renamed on one side only reads as 0 there. It must stay
    // one line and the last one printed, as RunChild keeps no other.
    std::printf(
        "board=%g board_lo=%g board_hi=%g board_wall=%g board_wall_lo=%g board_wall_hi=%g "
        "idle=%g idle_lo=%g idle_hi=%g blank=%g blank_lo=%g blank_hi=%g blank_wall=%g "
        "allocs=%g allocs_lo=%g allocs_hi=%g idle_allocs=%g idle_allocs_lo=%g idle_allocs_hi=%g "
        "renderers=%d triangles=%d batches=%d "
        "first_frame=%g whole=%g whole_lo=%g whole_hi=%g idle_rebuilt=%d idle_redrawn=%ld "
        "board_rebuilt=%d board_redrawn=%ld board_area=%g idle_area=%g board_draw=%g "
        "idle_draw=%g\n",
        sb.median, sb.low, sb.high, bw.median, bw.low, bw.high, ss.median, ss.low, ss.high,
        sk.median, sk.low, sk.high, kw.median, sa.median, sa.low, sa.high, ia.median, ia.low,
        ia.high, stats.renderers, stats.triangles, stats.drawCalls, firstFrame, whole.median,
        whole.low, whole.high, idleRebuilt, idleRedrawn, stats.rebuilt, stats.redrawnPixels,
        median(boardRedrawn).median, median(idleRedrawnAll).median, median(boardDraw).median,
        median(idleDraw).median);
    // Under RunBench the output is a pipe and so is buffered in blocks; flushing hands the figures
    // over before the shutdown begins.
    std::fflush(stdout);
    Engine::Runtime::Shutdown();
    return 0;
}

// Starts each case as a new process of this same program, then the game itself. A missed aim or a
// case that could not run shows in the text only; the returned code is 0 on each path.
int RunBench(const BenchOptions& options) {
    bool display = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
    std::vector<std::string> cases = {"offscreen"};
    if (display) {
        cases.push_back("window-software");
        cases.push_back("window-gpu");
    }
    std::printf(
        "drawing at %d x %d, %d frames per figure in %d rounds; figures are the median "
        "(min-max) over the rounds\n",
        options.width, options.height, options.frames, options.rounds);
    for (const std::string& name : cases) {
        // The number of rounds is not passed on, so the child works with the default of
        // BenchOptions. An option added for it has to be handed over here too.
        ChildResult r = RunChild(
            {options.self, "--bench-case", name, "--bench-frames", std::to_string(options.frames),
             "--width", std::to_string(options.width), "--height", std::to_string(options.height)});
        if (!r.ok) {
            std::printf("%s: could not run\n", name.c_str());
            continue;
        }
        Figures f = ParseFigures(r.lastLine);
        // Collects the three values of one figure under their shared name: "idle" reads idle,
        // idle_lo and idle_hi. Looking up a missing key yields 0.
        auto spread = [&](const char* key) {
            std::string k = key;
            return Spread{f[k], f[k + "_lo"], f[k + "_hi"]};
        };
        // The reference for the ratios is the blank frame drawn whole, not the cheaper figure
        // printed under the key "blank".
        double blank = f["whole"];
        std::printf("%s\n", name == "offscreen"         ? "off-screen, our rasteriser"
                            : name == "window-software" ? "window, software path (our rasteriser "
                                                          "through the window surface)"
                                                        : "window, GPU path (SDL_Renderer)");
        std::printf(
            "  full 7x10 board mid-cascade : %s ms CPU per frame, %s ms wall (%d "
            "renderers, %d triangles, %d batches)\n",
            Format(spread("board"), 1e3).c_str(), Format(spread("board_wall"), 1e3).c_str(),
            static_cast<int>(f["renderers"]), static_cast<int>(f["triangles"]),
            static_cast<int>(f["batches"]));
        std::printf("  the same board idle         : %s ms CPU per frame\n",
                    Format(spread("idle"), 1e3).c_str());
        std::printf(
            "  of which drawing (wall)     : %.3f ms mid-cascade, %.3f ms idle (the rest is the "
            "frame's other work)\n",
            f["board_draw"] * 1e3, f["idle_draw"] * 1e3);
        std::printf(
            "  blank frame, drawn whole    : %s ms CPU per frame (the reference of the "
            "aims)\n",
            Format(spread("whole"), 1e3).c_str());
        std::printf("  blank frame, nothing changed: %s ms CPU per frame\n",
                    Format(spread("blank"), 1e3).c_str());
        // Turns pixels into a share of the view. At 540 x 1170 the view has 631,800 pixels, so
        // 315,900 drawn again are 50%.
        std::printf(
            "  pixels drawn again per frame: %.0f%% of the view mid-cascade, %.0f%% idle "
            "(last frame: %d and %d renderers drawn afresh)\n",
            100.0 * f["board_area"] / (options.width * options.height),
            100.0 * f["idle_area"] / (options.width * options.height),
            static_cast<int>(f["board_rebuilt"]), static_cast<int>(f["idle_rebuilt"]));
        // Guards the divisions against a reference of zero. With a reference of 2 ms, a board at 3
        // ms gives 1.50 and just meets its aim. The range divides both ends by the same median, so
        // it shows the spread of the board alone.
        if (blank > 0) {
            double mid = f["board"] / blank, idle = f["idle"] / blank;
            std::printf("  mid-cascade / blank         : %8.2f x (%.2f-%.2f)   aim <= 1.5 x: %s\n",
                        mid, f["board_lo"] / blank, f["board_hi"] / blank, Verdict(mid <= 1.5));
            std::printf("  idle / blank                : %8.2f x (%.2f-%.2f)   aim <= 1.1 x: %s\n",
                        idle, f["idle_lo"] / blank, f["idle_hi"] / blank, Verdict(idle <= 1.1));
        }
        // Judged by the worst round, not the median: a single allocation in one round of either
        // kind misses the aim.
        std::printf("  heap allocations per frame  : %s mid-cascade, %s idle (warm)   aim 0: %s\n",
                    Format(spread("allocs"), 1.0, "%.2f").c_str(),
                    Format(spread("idle_allocs"), 1.0, "%.2f").c_str(),
                    Verdict(f["allocs_hi"] == 0 && f["idle_allocs_hi"] == 0));
        std::printf("  process start -> first frame: %8.1f ms\n", f["first_frame"] * 1e3);
        std::printf("  peak resident memory        : %8.1f MB\n", r.peakMb);
    }

    // The game itself under autoplay, headless and in a window on each path.
    std::filesystem::path game = std::filesystem::path(options.self).parent_path() / "wobbledrop";
    if (!std::filesystem::exists(game)) {
        std::printf("game runs: %s not found\n", game.string().c_str());
        return 0;
    }
    // mkdtemp writes the chosen name over the X characters, so this has to be a writable array and
    // not a pointer to a literal.
    char dataDir[] = "/tmp/wobble-looks-bench-XXXXXX";
    if (!mkdtemp(dataDir)) return 0;
    std::printf("the game under --autoplay\n");
    struct Run {
        const char* label;
        std::vector<std::string> extra;
        int frames;
        bool window;
        // Each round from a new player: a long run plays the same levels every round.
        bool newPlayer = false;
    };
    const Run runs[] = {
        {"headless, 600 frames", {"--headless"}, 600, false},
        {"window, software path, 300 frames", {"--renderer", "software"}, 300, true},
        {"window, GPU path, 300 frames", {"--renderer", "gpu"}, 300, true},
        // Many levels in a row: pools, caches and logs reach what a long session keeps.
        // Last, since the runs share a data folder: a window run after them would start
        // on a level tens of levels on, with bigger boards, and not measure a start.
        {"headless, 20,000 frames", {"--headless"}, 20000, false, true},
        {"headless, 80,000 frames", {"--headless"}, 80000, false, true},
    };
    for (const Run& run : runs) {
        if (run.window && !display) continue;
        std::vector<double> cpu, peak;
        // Each round is a whole process with the same seed. Unless newPlayer is set, it finds the
        // data folder as the round before left it.
        for (int round = 0; round < 3; ++round) {
            if (run.newPlayer) {
                // Empties the folder but keeps the folder itself, as the next run is given the
                // same path. The error code keeps a failed removal from throwing.
                std::error_code ec;
                for (const auto& entry : std::filesystem::directory_iterator(dataDir, ec))
                    std::filesystem::remove_all(entry.path(), ec);
            }
            std::vector<std::string> args = {
                game.string(), "--autoplay", "--seed", "5", "--frames", std::to_string(run.frames),
                "--data-dir",  dataDir};
            args.insert(args.end(), run.extra.begin(), run.extra.end());
            ChildResult r = RunChild(args);
            // A failure ends the rounds of this run, but those already done still count; "could
            // not run" appears only if the first one failed.
            if (!r.ok) break;
            // The CPU time of the whole process is spread over its frames, start-up included: 0.6
            // s over 300 frames is 2 ms each.
            cpu.push_back(r.cpuSeconds / run.frames);
            peak.push_back(r.peakMb);
        }
        if (cpu.empty()) {
            std::printf("  %-34s: could not run\n", run.label);
            continue;
        }
        Spread c = SpreadOf(cpu), p = SpreadOf(peak);
        // Windowed runs are judged on CPU time and memory; headless runs have an aim for memory
        // only.
        if (run.window)
            std::printf(
                "  %-34s: %s ms CPU per frame, start-up included (aim <= 8 ms: %s), peak %s MB "
                "(aim <= 40 MB: "
                "%s)\n",
                run.label, Format(c, 1e3).c_str(), Verdict(c.median <= 0.008),
                Format(p, 1.0, "%.1f").c_str(), Verdict(p.median <= 40.0));
        else
            std::printf("  %-34s: %s ms CPU per frame, peak %s MB (aim <= 16 MB: %s)\n", run.label,
                        Format(c, 1e3).c_str(), Format(p, 1.0, "%.1f").c_str(),
                        Verdict(p.median <= 16.0));
    }
    std::filesystem::remove_all(dataDir);
    return 0;
}

}  // namespace WobbleLooks
