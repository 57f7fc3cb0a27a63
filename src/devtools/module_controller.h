#pragma once
// ModuleController: the persistent root of the developer tools. The first one made
// becomes the instance and survives scene changes (a later one destroys itself at
// once); it finds the panel among its children, sets the frame rate to 60 and the
// log filter from the log switch preference (every message when it is 1 or in the
// editor, else warnings and errors only).

#include <memory>

#include "devtools/cheat_code.h"
#include "engine/component.h"

namespace Tavo::Modules {

class CheatCodeView;
class ShowFPS;
class LevelEditorView;

class ModuleController : public Engine::Behaviour {
public:
    static inline ModuleController* instance = nullptr;
    CheatCodeView* cheatCode = nullptr;
    ShowFPS* showFps = nullptr;
    LevelEditorView* levelEditor = nullptr;

    // The panel's settings: from the loaded configuration, else read from the assets.
    static CheatCodeConfig LoadSettings();
    // The preference key of the log switch.
    static std::string LOG_ENABLED_KEY();
    // Applies the log switch preference to the engine's log filter.
    static void ApplyLogFilter();

    // Contract: once, when first active; see the file comment.
    void Awake() override;
    // Contract: the instance goes; a later one may take its place.
    void OnDestroy() override;

    // Builds the tools' objects (panel, frame-time read-out, level editor) under `parent`.
    static void Build(Engine::GameObject& root);
};

}  // namespace Tavo::Modules
