// A window on the software path shows exactly what the off-screen renderer draws
// (the same rasteriser into a memory frame, shown through the window surface), and
// the game's --renderer switch picks either path or refuses a bad value. The tests
// start a virtual display of their own (Xvfb) and skip when there is none.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "devtools/board_showcase.h"
#include "engine/random.h"
#include "engine/rendering.h"
#include "engine/runtime.h"
#include "support/frame_difference.h"
#include "support/run_command.h"
#include "support/test_env.h"
#ifdef WOBBLE_HAS_SDL
#include "engine/sdl/sdl_backend.h"
#endif

namespace {
// A private X display for the test process, gone with the fixture.
class VirtualDisplay {
public:
    VirtualDisplay() {
        // Try a few displays until one server takes connections.
        for (int attempt = 0; attempt < 4 && m_name.empty(); ++attempt)
            Start(":" + std::to_string(1000 + (getpid() % 5000) * 4 + attempt));
    }
    ~VirtualDisplay() { Stop(); }
    const std::string& name() const { return m_name; }

private:
    // Each test process asks for displays of its own (servers that search for a
    // free one side by side race for it).
    void Start(const std::string& wanted) {
        int fds[2];
        if (pipe(fds) != 0) return;
        m_pid = fork();
        if (m_pid == 0) {
            close(fds[0]);
            std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", wanted.c_str(), "-displayfd", fd.c_str(), "-screen", "0",
                   "1280x1400x24", "-nolisten", "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        // Xvfb writes the number and, in a write of its own, the newline, and quits
        // when that second write fails: closing the pipe after the first read would
        // kill a server that has just come up. So read to the newline (or the end:
        // the server did not start, e.g. the display was taken).
        std::string line;
        char buf[32];
        while (m_pid > 0 && line.find('\n') == std::string::npos) {
            ssize_t n = read(fds[0], buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            line.append(buf, static_cast<size_t>(n));
        }
        close(fds[0]);
        // The line comes once the server takes connections.
        if (!line.empty() && line.back() == '\n' && waitpid(m_pid, nullptr, WNOHANG) == 0) {
            line.pop_back();
            m_name = ":" + line;
            return;
        }
        Stop();
    }
    void Stop() {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
        m_pid = -1;
    }

    pid_t m_pid = -1;
    std::string m_name;
};

}  // namespace

#ifdef WOBBLE_HAS_SDL
// Frame after frame, the window's frame (kept from earlier frames, only what
// changed drawn again) and what the window is given to show (only what changed
// copied to it) equal the same scene drawn whole off-screen, also after the player
// resizes the window.
TEST(WindowDrawingTest, SoftwareWindowShowsWhatTheOffscreenRendererDraws) {
    VirtualDisplay display;
    if (display.name().empty()) GTEST_SKIP() << "no Xvfb to open a window on";
    setenv("DISPLAY", display.name().c_str(), 1);
    Engine::Runtime::Reset();
    Engine::RuntimeSettings settings;
    settings.headless = true;
    Engine::Runtime::Configure(settings);
    Engine::WindowConfig config;
    config.width = 360;
    config.height = 780;
    std::string error;
    Engine::Sdl::SetWindowDrawing(Engine::Sdl::WindowDrawing::Software);
    Engine::Rendering::SetBackend(Engine::Sdl::CreateWindowBackend());
    Engine::Sdl::SetWindowDrawing(Engine::Sdl::WindowDrawing::Auto);
    ASSERT_TRUE(Engine::Rendering::OpenWindow(config, error)) << error;
    Tavo::DevTools::BuildBoardShowcase({});
    Engine::Runtime::RunFrames(5);
    int checked = 0, checkedResized = 0;
    for (int frame = 0; frame < 16; ++frame) {
        if (frame == 6) {
            ASSERT_TRUE(Engine::Rendering::ResizeWindow(460, 760));
        }
        Engine::Runtime::Step();
        Engine::Image window, whole;
        ASSERT_TRUE(Engine::Rendering::backend().ReadPixels(window));
        Engine::Vector2Int size = Engine::Rendering::backend().DrawableSize();
        if (size.x != window.width || size.y != window.height) continue;  // resizing
        auto reference = Engine::Sdl::CreateOffscreenBackend(window.width, window.height);
        Engine::WindowConfig same;
        same.width = window.width;
        same.height = window.height;
        ASSERT_TRUE(reference->CreateWindow(same, error)) << error;
        ASSERT_TRUE(Engine::Rendering::DrawWholeInto(*reference, whole));
        ASSERT_EQ(window.pixels.size(), whole.pixels.size());
        std::string where;
        ASSERT_EQ(TestSupport::DifferingPixels(window, whole, "window", where), 0u)
            << "frame " << frame << ", " << where;
        // The window is given only what changed: what it shows must be the frame.
        Engine::Image shown;
        ASSERT_TRUE(Engine::Sdl::ReadShownWindow(shown));
        ASSERT_EQ(shown.width, window.width);
        ASSERT_EQ(TestSupport::DifferingPixels(shown, whole, "shown", where), 0u)
            << "frame " << frame << ", " << where;
        ++checked;
        if (window.width == 460 && window.height == 760) ++checkedResized;
    }
    EXPECT_GT(checked, 6);
    EXPECT_GT(checkedResized, 4) << "the window did not take its new size";
    Engine::Runtime::Reset();
    unsetenv("DISPLAY");
}

TEST(WindowDrawingTest, RendererSwitchPicksAPathOrRefusesABadValue) {
    VirtualDisplay display;
    if (display.name().empty()) GTEST_SKIP() << "no Xvfb to open a window on";
    std::string game = TestSupport::BinaryPath("wobbledrop");
    std::string dataDir = ::testing::TempDir() + "window_drawing_switch";
    std::string run = "DISPLAY=" + display.name() + " " + game + " --data-dir " + dataDir +
                      " --frames 3 --seed 1 --renderer ";
    auto software = TestSupport::RunCommand(run + "software 2>&1");
    EXPECT_EQ(software.exitCode, 0) << software.output;
    EXPECT_NE(software.output.find("Window drawing: software"), std::string::npos)
        << software.output;
    auto bad = TestSupport::RunCommand(run + "fast 2>&1");
    EXPECT_NE(bad.exitCode, 0) << bad.output;
    EXPECT_NE(bad.output.find("--renderer"), std::string::npos) << bad.output;
}

TEST(WindowDrawingTest, SoftwareGlRenderersAreKnownByName) {
    struct Case {
        const char* name;
        bool software;
    };
    const Case cases[] = {{"llvmpipe (LLVM 15.0.6, 256 bits)", true},
                          {"softpipe", true},
                          {"Software Rasterizer", true},
                          {"Google SwiftShader", true},
                          {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
                          {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
                          {"", false}};
    for (const Case& c : cases)
        EXPECT_EQ(Engine::Sdl::IsSoftwareGlRenderer(c.name), c.software) << c.name;
}
#endif
