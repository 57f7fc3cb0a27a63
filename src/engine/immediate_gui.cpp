/*
 * Keeps the registered drawers and the installed host, and runs one overlay frame: BeginFrame, the
 * drawers that want it, then EndFrame.
 */
#include "engine/immediate_gui.h"

#include <map>

namespace Engine {
namespace {
struct Entry {
    ImmediateGuiDrawers::Drawer drawer;
    std::function<bool()> wantsFrame;
};
struct GuiState {
    std::map<int, Entry> drawers;
    int nextId = 1;
    std::unique_ptr<ImmediateGuiHost> host;
};
GuiState& S() {
    static GuiState s;
    return s;
}
}  // namespace

int ImmediateGuiDrawers::Add(Drawer drawer, std::function<bool()> wantsFrame) {
    // Ids count up from 1 and are not handed out again, so a stale id cannot remove a newer
    // drawer. The map's order makes drawers run in the order they were added.
    int id = S().nextId++;
    S().drawers[id] = {std::move(drawer), std::move(wantsFrame)};
    return id;
}

void ImmediateGuiDrawers::Remove(int id) {
    S().drawers.erase(id);
}

void ImmediateGuiDrawers::InstallHost(std::unique_ptr<ImmediateGuiHost> host) {
    S().host = std::move(host);
}

ImmediateGuiHost* ImmediateGuiDrawers::host() {
    return S().host.get();
}

bool ImmediateGuiDrawers::Internal::Active() {
    GuiState& s = S();
    if (!s.host) return false;
    for (const auto& [id, entry] : s.drawers)
        if (!entry.wantsFrame || entry.wantsFrame()) return true;
    return false;
}

void ImmediateGuiDrawers::Internal::Draw(RenderBackend& backend, Vector2Int view,
                                         Vector2Int viewOrigin, float deltaTime) {
    if (!Active()) return;
    GuiState& s = S();
    ImmediateGui& gui = s.host->BeginFrame(view, deltaTime);
    // Copy: a drawer may add or remove drawers.
    std::vector<Entry> entries;
    // Asked again for each drawer, since Active() stops at the first that agrees.
    for (const auto& [id, entry] : s.drawers)
        if (!entry.wantsFrame || entry.wantsFrame()) entries.push_back(entry);
    // A drawer removed during this loop still runs this frame; one added waits for the next.
    for (const Entry& entry : entries)
        entry.drawer(gui);
    s.host->EndFrame(backend, viewOrigin);
}

}  // namespace Engine
