// A window on the software path shows exactly what the off-screen renderer draws
// (the same rasteriser into a memory frame, shown through the window surface), and
// the game's --renderer switch picks either path or refuses a bad value. The tests
// start a virtual display of their own (Xvfb) and skip when there is none.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "devtools/board_showcase.h"
#include "engine/random.h"
#include "engine/rendering.h"
#include "engine/runtime.h"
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
        int fds[2];
        if (pipe(fds) != 0) return;
        m_pid = fork();
        if (m_pid == 0) {
            close(fds[0]);
            std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1400x24",
                   "-nolisten", "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        char buf[32] = {};
        ssize_t n = read(fds[0], buf, sizeof buf - 1);
        close(fds[0]);
        if (m_pid > 0 && n > 0) m_name = ":" + std::string(buf, buf + n - (buf[n - 1] == '\n'));
    }
    ~VirtualDisplay() {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }
    const std::string& name() const { return m_name; }

private:
    pid_t m_pid = -1;
    std::string m_name;
};

#ifdef WOBBLE_HAS_SDL
Engine::Image DrawShowcase(std::unique_ptr<Engine::RenderBackend> backend) {
    Engine::Runtime::ResetForTests();
    Engine::RuntimeSettings settings;
    settings.headless = true;
    Engine::Runtime::Configure(settings);
    Engine::Random::InitState(1);  // the same blinks in both pictures
    Engine::Rendering::SetBackend(std::move(backend));
    Engine::WindowConfig config;
    config.width = 360;
    config.height = 780;
    std::string error;
    Engine::Image image;
    if (!Engine::Rendering::OpenWindow(config, error)) {
        ADD_FAILURE() << error;
        return image;
    }
    Tavo::DevTools::BuildBoardShowcase({});
    Engine::Runtime::RunFrames(20);
    EXPECT_TRUE(Engine::Rendering::CaptureImage(image));
    Engine::Runtime::ResetForTests();
    return image;
}
#endif
}  // namespace

#ifdef WOBBLE_HAS_SDL
TEST(WindowDrawingTest, SoftwareWindowShowsWhatTheOffscreenRendererDraws) {
    VirtualDisplay display;
    if (display.name().empty()) GTEST_SKIP() << "no Xvfb to open a window on";
    setenv("DISPLAY", display.name().c_str(), 1);
    Engine::Image offscreen = DrawShowcase(Engine::Sdl::CreateOffscreenBackend(360, 780));
    Engine::Sdl::SetWindowDrawing(Engine::Sdl::WindowDrawing::Software);
    Engine::Image window = DrawShowcase(Engine::Sdl::CreateWindowBackend());
    Engine::Sdl::SetWindowDrawing(Engine::Sdl::WindowDrawing::Auto);
    unsetenv("DISPLAY");
    ASSERT_EQ(window.width, offscreen.width);
    ASSERT_EQ(window.height, offscreen.height);
    // Faces blink at times drawn from their object ids, which differ between the
    // two scenes: a blink or two may differ, nothing else (a wrong pixel format or
    // a lost frame would differ nearly everywhere).
    size_t differing = 0, first = 0;
    for (size_t i = 0; i < window.pixels.size(); i += 4)
        if (std::memcmp(&window.pixels[i], &offscreen.pixels[i], 4) != 0 && differing++ == 0)
            first = i / 4;
    if (differing) {
        window.WritePng(::testing::TempDir() + "window_frame.png");
        offscreen.WritePng(::testing::TempDir() + "offscreen_frame.png");
    }
    EXPECT_LT(differing, window.pixels.size() / 4 / 500)
        << "pixels differing between the window frame and off-screen, the first at x "
        << first % window.width << ", y " << first / window.width;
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
