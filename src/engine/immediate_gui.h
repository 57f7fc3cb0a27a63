#pragma once
// The engine's immediate-mode drawing facility: developer overlays (the cheat panel)
// redraw their widgets every frame on top of the game view, independent of the
// game's own UI toolkit. A platform installs a host (the SDL build draws with
// Dear ImGui); without one (headless, a build without SDL) no drawer is called and
// overlays stay data only.
//   GuiRect / ImmediateGui   the widget calls a drawer makes
//   ImmediateGuiHost         what a platform provides: frames, events, drawing
//   Internal                 the frame loop's calls

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/render_backend.h"

namespace Engine {

// A rectangle in game-view pixels, origin top-left, y down (inside a scroll view:
// relative to its content).
struct GuiRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

class ImmediateGui {
public:
    virtual ~ImmediateGui() = default;
    // Width and height of the game view in pixels.
    virtual Vector2 ScreenSize() const = 0;
    // Font height in pixels of the next widgets (kept until changed).
    virtual void SetFontSize(float pixels) = 0;
    // Width in pixels of `text` at the current font size.
    virtual float TextWidth(const std::string& text) = 0;
    // A filled rectangle.
    virtual void Box(const GuiRect& rect, Color color) = 0;
    // Text in the rectangle, vertically centred.
    virtual void Label(const GuiRect& rect, const std::string& text, Color color,
                       TextAlign align = TextAlign::Left) = 0;
    // A button; true in the frame it is clicked. `id` tells apart buttons of the
    // same caption (empty: the caption). Invisible buttons draw nothing.
    virtual bool Button(const GuiRect& rect, const std::string& text, const std::string& id = {},
                        bool invisible = false, Color textColor = Color{1, 1, 1, 1}) = 0;
    // A one-line text field editing `text`; true in the frame it changed.
    virtual bool TextField(const GuiRect& rect, const std::string& id, std::string& text) = 0;
    // A whole number with - and + buttons beside it (and, when `typed`, a box to type
    // it in); kept within [min, max]; true in the frame it changed.
    virtual bool IntField(const GuiRect& rect, const std::string& id, int& value, int min, int max,
                          bool typed = true) = 0;
    // A number typed in a box; kept within [min, max]; true in the frame it changed.
    virtual bool FloatField(const GuiRect& rect, const std::string& id, float& value, float min,
                            float max) = 0;
    // A folded list showing options[selected]; true in the frame another was picked.
    virtual bool Choice(const GuiRect& rect, const std::string& id,
                        const std::vector<std::string>& options, int& selected) = 0;
    // A button filled with one colour, framed while `selected`; true when clicked.
    virtual bool Swatch(const GuiRect& rect, const std::string& id, Color color, bool selected) = 0;
    // A vertically scrolling area; the widgets until EndScrollView are placed in
    // content coordinates. `scrollY` is read and written back.
    virtual void BeginScrollView(const GuiRect& rect, const std::string& id, float contentHeight,
                                 float& scrollY, float scrollBarWidth) = 0;
    virtual void EndScrollView() = 0;
};

class ImmediateGuiHost {
public:
    virtual ~ImmediateGuiHost() = default;
    // Contract: once per drawn frame, before any drawer; `view` is the game view
    // inside the drawable area, `deltaTime` unscaled seconds.
    virtual ImmediateGui& BeginFrame(Vector2Int view, float deltaTime) = 0;
    // Contract: after the drawers; draws what they made into `backend`, offset by
    // the view's origin (drawable pixels).
    virtual void EndFrame(RenderBackend& backend, Vector2Int viewOrigin) = 0;
    // A platform event in game-view pixels (pointer) or as reported (keys, text).
    virtual void Feed(const RawInputEvent& event) = 0;
    // True while a text field has the keyboard: keys then do not reach the game.
    virtual bool WantsKeyboard() const = 0;
};

class ImmediateGuiDrawers {
public:
    using Drawer = std::function<void(ImmediateGui&)>;
    // A drawer is called every drawn frame while `wantsFrame` (if given) answers true.
    static int Add(Drawer drawer, std::function<bool()> wantsFrame = {});
    static void Remove(int id);
    static void InstallHost(std::unique_ptr<ImmediateGuiHost> host);
    static ImmediateGuiHost* host();

    // Frame loop only.
    struct Internal {
        // True when a host is installed and some drawer wants this frame.
        static bool Active();
        // Runs the drawers into `backend` (nothing when not Active).
        static void Draw(RenderBackend& backend, Vector2Int view, Vector2Int viewOrigin,
                         float deltaTime);
    };
};

}  // namespace Engine
