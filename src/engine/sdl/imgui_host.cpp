// The developer overlay drawn with Dear ImGui, the only file that includes it.
//   ImGuiWidgets   the engine's widget calls in ImGui terms (absolute rectangles
//                  in one borderless full-view window); scroll views follow a
//                  finger drag (TouchScroll), and a drag never runs the button it
//                  started on
//   ImGuiHost      frames, input (fed from the engine's events, one button change
//                  per frame so a quick click is never lost) and drawing of the draw
//                  lists through the back end's SDL renderer with the font atlas
//                  as a texture (GPU windows, the software window and off-screen
//                  frames all have one)
#include <imgui.h>
#include <imgui_internal.h>  // SetNextWindowScroll, ClearActiveID: touch drags on lists
#include <imgui_stdlib.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <vector>

#include "engine/input.h"
#include "engine/log.h"
#include "engine/sdl/imgui_host.h"
#include "engine/sdl/sdl_backend.h"
#include "engine/sdl/sdl_native.h"
#include "engine/touch_scroll.h"

namespace Engine::Sdl {
namespace {

ImU32 ToImColor(Color c) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a));
}

class ImGuiWidgets final : public ImmediateGui {
public:
    Vector2 size;
    float baseFont = 16.0f;
    float fontPx = 16.0f;
    std::vector<std::pair<float*, float*>> scrollTargets;  // the caller's, and what it was told
    std::map<std::string, float> lastScroll;               // by scroll view id
    std::map<std::string, TouchScroll> touch;              // by scroll view id

    Vector2 ScreenSize() const override { return size; }
    void SetFontSize(float pixels) override {
        fontPx = std::max(4.0f, pixels);
        ImGui::SetWindowFontScale(fontPx / baseFont);
    }
    float TextWidth(const std::string& text) override {
        return ImGui::GetFont()->CalcTextSizeA(fontPx, 1e9f, 0.0f, text.c_str()).x;
    }
    ImVec2 Origin() const {
        ImVec2 pos = ImGui::GetWindowPos();
        return {pos.x - ImGui::GetScrollX(), pos.y - ImGui::GetScrollY()};
    }
    void Box(const GuiRect& r, Color color) override {
        ImVec2 o = Origin();
        ImGui::GetWindowDrawList()->AddRectFilled(
            {o.x + r.x, o.y + r.y}, {o.x + r.x + r.width, o.y + r.y + r.height}, ToImColor(color));
    }
    void Label(const GuiRect& r, const std::string& text, Color color, TextAlign align) override {
        ImVec2 o = Origin();
        ImVec2 extent = ImGui::GetFont()->CalcTextSizeA(fontPx, 1e9f, 0.0f, text.c_str());
        float x = o.x + r.x;
        if (align == TextAlign::Center) x += (r.width - extent.x) * 0.5f;
        if (align == TextAlign::Right) x += r.width - extent.x;
        float y = o.y + r.y + (r.height - extent.y) * 0.5f;
        ImDrawList* list = ImGui::GetWindowDrawList();
        list->PushClipRect({o.x + r.x, o.y + r.y}, {o.x + r.x + r.width, o.y + r.y + r.height},
                           true);
        list->AddText(ImGui::GetFont(), fontPx, {x, y}, ToImColor(color), text.c_str());
        list->PopClipRect();
    }
    bool Button(const GuiRect& r, const std::string& text, const std::string& id, bool invisible,
                Color textColor) override {
        ImGui::SetCursorPos({r.x, r.y});
        const std::string key = id.empty() ? text : id;
        ImVec2 extent{std::max(1.0f, r.width), std::max(1.0f, r.height)};
        if (invisible) return ImGui::InvisibleButton(("##" + key).c_str(), extent);
        ImGui::PushStyleColor(ImGuiCol_Text,
                              ImVec4(textColor.r, textColor.g, textColor.b, textColor.a));
        bool clicked = ImGui::Button((text + "##" + key).c_str(), extent);
        ImGui::PopStyleColor();
        return clicked;
    }
    bool TextField(const GuiRect& r, const std::string& id, std::string& text) override {
        ImGui::SetCursorPos({r.x, r.y});
        ImGui::PushStyleVar(ImGuiStyleVar_FramePadding,
                            ImVec2(fontPx * 0.3f, std::max(1.0f, (r.height - fontPx) * 0.5f)));
        ImGui::SetNextItemWidth(std::max(1.0f, r.width));
        bool changed = ImGui::InputText(("##" + id).c_str(), &text);
        ImGui::PopStyleVar();
        return changed;
    }
    bool IntField(const GuiRect& r, const std::string& id, int& value, int min, int max,
                  bool typed) override {
        const float step = r.height;  // square - and + buttons
        const int before = value;
        ImGui::PushID(id.c_str());
        ImGui::SetCursorPos({r.x, r.y});
        if (ImGui::Button("-", {step, r.height})) --value;
        const GuiRect middle{r.x + step, r.y, std::max(1.0f, r.width - 2 * step), r.height};
        if (typed) {
            ImGui::SetCursorPos({middle.x, middle.y});
            PushFramePadding(r.height);
            ImGui::SetNextItemWidth(middle.width);
            ImGui::InputInt("##value", &value, 0, 0);
            ImGui::PopStyleVar();
        } else {
            Box(middle, Color{0.16f, 0.29f, 0.48f, 0.54f});
            Label(middle, std::to_string(value), Color{1, 1, 1, 1}, TextAlign::Center);
        }
        ImGui::SetCursorPos({r.x + r.width - step, r.y});
        if (ImGui::Button("+", {step, r.height})) ++value;
        ImGui::PopID();
        value = std::clamp(value, min, max);
        return value != before;
    }
    bool FloatField(const GuiRect& r, const std::string& id, float& value, float min,
                    float max) override {
        const float before = value;
        ImGui::SetCursorPos({r.x, r.y});
        PushFramePadding(r.height);
        ImGui::SetNextItemWidth(std::max(1.0f, r.width));
        ImGui::InputFloat(("##" + id).c_str(), &value, 0.0f, 0.0f, "%g");
        ImGui::PopStyleVar();
        if (!std::isfinite(value)) value = before;
        value = std::clamp(value, min, max);
        return value != before;
    }
    bool Choice(const GuiRect& r, const std::string& id, const std::vector<std::string>& options,
                int& selected) override {
        const int before = selected;
        ImGui::SetCursorPos({r.x, r.y});
        PushFramePadding(r.height);
        ImGui::SetNextItemWidth(std::max(1.0f, r.width));
        const char* preview = selected >= 0 && selected < static_cast<int>(options.size())
                                  ? options[selected].c_str()
                                  : "";
        if (ImGui::BeginCombo(("##" + id).c_str(), preview)) {
            ImGui::SetWindowFontScale(fontPx / baseFont);
            for (int i = 0; i < static_cast<int>(options.size()); ++i)
                if (ImGui::Selectable((options[i] + "##" + std::to_string(i)).c_str(),
                                      i == selected))
                    selected = i;
            ImGui::EndCombo();
        }
        ImGui::PopStyleVar();
        return selected != before;
    }
    bool Swatch(const GuiRect& r, const std::string& id, Color color, bool selected) override {
        ImGui::SetCursorPos({r.x, r.y});
        const bool clicked = ImGui::InvisibleButton(
            ("##" + id).c_str(), {std::max(1.0f, r.width), std::max(1.0f, r.height)});
        ImVec2 o = Origin();
        ImDrawList* list = ImGui::GetWindowDrawList();
        const ImVec2 a{o.x + r.x, o.y + r.y}, b{o.x + r.x + r.width, o.y + r.y + r.height};
        list->AddRectFilled(a, b, ToImColor(color), 4.0f);
        if (selected)
            list->AddRect(a, b, ToImColor(Color{1, 1, 1, 1}), 4.0f, 0,
                          std::max(2.0f, r.height * 0.08f));
        else if (ImGui::IsItemHovered())
            list->AddRect(a, b, ToImColor(Color{1, 1, 1, 0.5f}), 4.0f);
        return clicked;
    }
    void PushFramePadding(float height) {
        ImGui::PushStyleVar(ImGuiStyleVar_FramePadding,
                            ImVec2(fontPx * 0.3f, std::max(1.0f, (height - fontPx) * 0.5f)));
    }
    void BeginScrollView(const GuiRect& r, const std::string& id, float contentHeight,
                         float& scrollY, float scrollBarWidth) override {
        const float barWidth = std::max(4.0f, scrollBarWidth);
        const float scroll = FollowTouch(r, id, contentHeight, scrollY);
        ImGui::SetCursorPos({r.x, r.y});
        ImGui::PushStyleVar(ImGuiStyleVar_ScrollbarSize, barWidth);
        ImGui::SetNextWindowContentSize({0.0f, contentHeight});
        // Moved only when the caller or a drag moved it since the view last said where
        // it stands: the wheel and the scroll bar move it inside ImGui, and the
        // caller's copy only follows at EndScrollView.
        float& told = lastScroll.try_emplace(id, -1.0f).first->second;
        if (std::fabs(scroll - told) > 0.5f) ImGui::SetNextWindowScroll({-1.0f, scroll});
        ImGui::BeginChild(id.c_str(), {r.width, r.height}, false,
                          ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBackground);
        ImGui::PopStyleVar();
        ImGui::SetWindowFontScale(fontPx / baseFont);
        TakePress(id, contentHeight, barWidth);
        scrollTargets.push_back({&scrollY, &told});
    }
    void EndScrollView() override {
        if (scrollTargets.empty()) return;
        *scrollTargets.back().first = *scrollTargets.back().second = ImGui::GetScrollY();
        scrollTargets.pop_back();
        ImGui::EndChild();
        ImGui::SetWindowFontScale(fontPx / baseFont);
    }

    // Where the scroll view `id` stands this frame after the pointer: a press that
    // took the list and moved past the slop drags it, let go it glides on. A drag
    // lets go of the widget it started on, so its release runs nothing.
    float FollowTouch(const GuiRect& r, const std::string& id, float contentHeight, float scrollY) {
        const ImGuiIO& io = ImGui::GetIO();
        TouchScroll& t = touch[id];
        t.slop = std::max(6.0f, size.x * 0.02f);
        t.SetExtent(contentHeight, r.height);
        float scroll = TouchScroll::Clamp(scrollY, contentHeight, r.height);
        if (io.MouseClicked[0]) return scroll;  // TakePress decides, once the view is begun
        if (io.MouseDown[0] || io.MouseReleased[0])
            scroll = t.Move(io.MousePos.y, io.DeltaTime, scroll);
        else
            scroll = t.Advance(io.DeltaTime, scroll);
        if (io.MouseReleased[0]) t.Release();
        if (t.swallowsTap() && ImGui::GetActiveID() != 0) ImGui::ClearActiveID();
        return scroll;
    }

    // Inside the view just begun: a press on it takes its list when the view is the
    // window under the pointer (not an inner view, a popup or another window over
    // it) and the press is not on its scroll bar.
    void TakePress(const std::string& id, float contentHeight, float barWidth) {
        const ImGuiIO& io = ImGui::GetIO();
        if (!io.MouseClicked[0]) return;
        const ImVec2 pos = ImGui::GetWindowPos(), extent = ImGui::GetWindowSize();
        const float bar = contentHeight > extent.y ? barWidth : 0.0f;
        const ImVec2 p = io.MousePos;
        const bool onList =
            ImGui::IsWindowHovered(ImGuiHoveredFlags_AllowWhenBlockedByActiveItem) &&
            p.x >= pos.x && p.x < pos.x + extent.x - bar && p.y >= pos.y && p.y < pos.y + extent.y;
        touch[id].Press(p.y, onList, ImGui::GetScrollY());
    }

    void NewFrame() { scrollTargets.clear(); }
};

class ImGuiHost final : public ImmediateGuiHost {
public:
    ImGuiHost() {
        m_context = ImGui::CreateContext();
        ImGui::SetCurrentContext(m_context);
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.LogFilename = nullptr;
        const std::pair<ImGuiKey_, KeyCode> keys[] = {
            {ImGuiKey_Tab, KeyCode::Tab},
            {ImGuiKey_LeftArrow, KeyCode::LeftArrow},
            {ImGuiKey_RightArrow, KeyCode::RightArrow},
            {ImGuiKey_UpArrow, KeyCode::UpArrow},
            {ImGuiKey_DownArrow, KeyCode::DownArrow},
            {ImGuiKey_Home, KeyCode::Home},
            {ImGuiKey_End, KeyCode::End},
            {ImGuiKey_Delete, KeyCode::Delete},
            {ImGuiKey_Backspace, KeyCode::Backspace},
            {ImGuiKey_Space, KeyCode::Space},
            {ImGuiKey_Enter, KeyCode::Return},
            {ImGuiKey_Escape, KeyCode::Escape},
            {ImGuiKey_A, KeyCode::A},
            {ImGuiKey_C, KeyCode::C},
            {ImGuiKey_V, KeyCode::V},
            {ImGuiKey_X, KeyCode::X},
            {ImGuiKey_Y, KeyCode::Y},
            {ImGuiKey_Z, KeyCode::Z},
        };
        for (const auto& [imgui, ours] : keys)
            io.KeyMap[imgui] = static_cast<int>(ours);
        ImGuiStyle& style = ImGui::GetStyle();
        style.WindowPadding = {0, 0};
        style.WindowBorderSize = 0;
        style.ChildBorderSize = 0;
        style.WindowRounding = 0;
        style.FrameRounding = 4;
    }
    ~ImGuiHost() override { ImGui::DestroyContext(m_context); }

    ImmediateGui& BeginFrame(Vector2Int view, float deltaTime) override {
        ImGui::SetCurrentContext(m_context);
        ImGuiIO& io = ImGui::GetIO();
        // The panel's type size follows the view's width; the atlas is made at it.
        float base = std::max(8.0f, std::floor(static_cast<float>(view.x) / 27.0f));
        if (base != m_widgets.baseFont || !m_atlasBuilt) BuildAtlas(base);
        io.DisplaySize = {static_cast<float>(std::max(1, view.x)),
                          static_cast<float>(std::max(1, view.y))};
        io.DeltaTime = std::max(deltaTime, 1.0f / 1000.0f);
        ApplyInput(io);
        ImGui::NewFrame();
        ImGui::SetNextWindowPos({0, 0});
        ImGui::SetNextWindowSize(io.DisplaySize);
        ImGui::Begin("##overlay", nullptr,
                     ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground |
                         ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                         ImGuiWindowFlags_NoBringToFrontOnFocus |
                         ImGuiWindowFlags_NoScrollWithMouse);
        m_widgets.size = {io.DisplaySize.x, io.DisplaySize.y};
        m_widgets.SetFontSize(m_widgets.baseFont);
        m_widgets.NewFrame();
        return m_widgets;
    }

    void EndFrame(RenderBackend& backend, Vector2Int origin) override {
        while (!m_widgets.scrollTargets.empty())
            m_widgets.EndScrollView();
        ImGui::End();
        ImGui::Render();
        Draw(backend, ImGui::GetDrawData(), origin);
    }

    void Feed(const RawInputEvent& event) override {
        // Moves only matter for where the pointer ends up: keep the latest of a run
        // (the queue also hears moves while no overlay shows).
        if (event.type == RawInputType::PointerMove && !m_queue.empty() &&
            m_queue.back().type == RawInputType::PointerMove) {
            m_queue.back() = event;
            return;
        }
        m_queue.push_back(event);
    }
    bool WantsKeyboard() const override {
        ImGui::SetCurrentContext(m_context);
        return ImGui::GetIO().WantTextInput;
    }

private:
    void BuildAtlas(float base) {
        ImGuiIO& io = ImGui::GetIO();
        io.Fonts->Clear();
        const std::string font = FindFont(false);
        ImFontConfig config;
        config.OversampleH = 2;
        if (font.empty() || !io.Fonts->AddFontFromFileTTF(font.c_str(), base, &config)) {
            config.SizePixels = base;
            io.Fonts->AddFontDefault(&config);
        }
        io.Fonts->Build();
        m_widgets.baseFont = base;
        m_atlasBuilt = true;
        ++m_atlasVersion;
        m_textures.clear();  // made again for the new atlas (the old ones stay with
                             // their renderers, which free them)
    }

    // At most one change of the button, and of each key, per frame: a press and its
    // release that arrive together are seen as a click over two frames. Moves after
    // a press wait for the next frame, so a quick drag is pressed where it started.
    void ApplyInput(ImGuiIO& io) {
        bool buttonChanged = false;
        std::vector<int> keysChanged;
        while (!m_queue.empty()) {
            const RawInputEvent& e = m_queue.front();
            if (e.type == RawInputType::PointerDown || e.type == RawInputType::PointerUp) {
                if (buttonChanged) break;
                buttonChanged = true;
                io.MousePos = {e.position.x, e.position.y};
                io.MouseDown[0] = e.type == RawInputType::PointerDown;
            } else if (e.type == RawInputType::PointerMove) {
                if (buttonChanged && io.MouseDown[0]) break;
                io.MousePos = {e.position.x, e.position.y};
            } else if (e.type == RawInputType::KeyDown || e.type == RawInputType::KeyUp) {
                // A key pressed and released in one frame is seen over two, like a click.
                if (std::find(keysChanged.begin(), keysChanged.end(), e.key) != keysChanged.end())
                    break;
                keysChanged.push_back(e.key);
                if (e.key > 0 && e.key < 512) io.KeysDown[e.key] = e.type == RawInputType::KeyDown;
            } else if (e.type == RawInputType::TextInput) {
                io.AddInputCharactersUTF8(e.text.c_str());
            } else if (e.type == RawInputType::Wheel) {
                io.MouseWheel += e.position.y;
                io.MouseWheelH += e.position.x;
            }
            m_queue.pop_front();
        }
        auto down = [&](KeyCode k) { return io.KeysDown[static_cast<int>(k)]; };
        io.KeyCtrl = down(KeyCode::LeftControl) || down(KeyCode::RightControl);
        io.KeyShift = down(KeyCode::LeftShift) || down(KeyCode::RightShift);
    }

    SDL_Texture* FontTexture(const NativeRenderer& native) {
        auto it = m_textures.find(native.generation);
        if (it != m_textures.end()) return it->second;
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        ImGui::GetIO().Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
        SDL_Texture* texture = SDL_CreateTexture(native.renderer, SDL_PIXELFORMAT_RGBA32,
                                                 SDL_TEXTUREACCESS_STATIC, w, h);
        if (!texture) {
            Debug::LogError(std::string("Developer overlay: no font texture (") + SDL_GetError() +
                            ")");
            return nullptr;
        }
        SDL_UpdateTexture(texture, nullptr, pixels, w * 4);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        m_textures[native.generation] = texture;
        return texture;
    }

    void Draw(RenderBackend& backend, const ImDrawData* data, Vector2Int origin) {
        NativeRenderer native = NativeRendererOf(backend);
        if (!native.renderer || !data) return;
        SDL_Texture* font = FontTexture(native);
        const float ox = static_cast<float>(origin.x), oy = static_cast<float>(origin.y);
        for (int n = 0; n < data->CmdListsCount; ++n) {
            const ImDrawList* list = data->CmdLists[n];
            m_vertices.resize(static_cast<size_t>(list->VtxBuffer.Size));
            for (int i = 0; i < list->VtxBuffer.Size; ++i) {
                const ImDrawVert& v = list->VtxBuffer[i];
                m_vertices[i] = v;
                m_vertices[i].pos = {v.pos.x + ox, v.pos.y + oy};
            }
            for (const ImDrawCmd& cmd : list->CmdBuffer) {
                if (cmd.UserCallback || cmd.ElemCount == 0) continue;
                SDL_Rect clip{static_cast<int>(cmd.ClipRect.x + ox),
                              static_cast<int>(cmd.ClipRect.y + oy),
                              static_cast<int>(cmd.ClipRect.z - cmd.ClipRect.x),
                              static_cast<int>(cmd.ClipRect.w - cmd.ClipRect.y)};
                if (clip.w <= 0 || clip.h <= 0) continue;
                SDL_RenderSetClipRect(native.renderer, &clip);
                const ImDrawVert* base = m_vertices.data() + cmd.VtxOffset;
                const int stride = static_cast<int>(sizeof(ImDrawVert));
                SDL_RenderGeometryRaw(
                    native.renderer, font, &base->pos.x, stride,
                    reinterpret_cast<const SDL_Color*>(&base->col), stride, &base->uv.x, stride,
                    static_cast<int>(m_vertices.size()) - static_cast<int>(cmd.VtxOffset),
                    list->IdxBuffer.Data + cmd.IdxOffset, static_cast<int>(cmd.ElemCount),
                    static_cast<int>(sizeof(ImDrawIdx)));
            }
        }
        SDL_RenderSetClipRect(native.renderer, nullptr);
    }

    ImGuiContext* m_context = nullptr;
    ImGuiWidgets m_widgets;
    bool m_atlasBuilt = false;
    int m_atlasVersion = 0;
    std::deque<RawInputEvent> m_queue;
    std::map<std::uint64_t, SDL_Texture*> m_textures;  // font texture per renderer
    std::vector<ImDrawVert> m_vertices;
};

}  // namespace

std::unique_ptr<ImmediateGuiHost> CreateImGuiHost() {
    return std::make_unique<ImGuiHost>();
}

}  // namespace Engine::Sdl
