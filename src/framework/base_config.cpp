/*
 * Saves an edited asset in the editor, leaving it marked dirty when the save fails.
 */
#include "framework/base_config.h"

#include "engine/application.h"

namespace Tavo {

void BaseConfig::SetDirtyAndSave() {
    if (!Engine::Application::isEditor()) return;
    m_IsDirty = true;
    if (SaveAsset()) m_IsDirty = false;
}

}  // namespace Tavo
