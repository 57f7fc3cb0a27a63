#pragma once
// BaseConfig: base of configuration assets. Has its own create cache (the same
// operations as BaseBehaviour's) and SetDirtyAndSave, which writes an edited asset
// back while running as the editor and does nothing in the shipped game.

#include <concepts>
#include <string_view>
#include <utility>

#include "framework/create_cache.h"

namespace Tavo {

class BaseConfig : public WithCreateCache {
public:
    virtual ~BaseConfig() = default;

    // In the editor: marks the asset changed and saves it. In the game: nothing.
    void SetDirtyAndSave();
    // Changed in the editor and not saved yet (the last save failed).
    bool IsDirty() const { return m_IsDirty; }

protected:
    // Writes the asset back to its file; called only in the editor. Answers whether
    // it was saved. An asset without a file keeps the default, which saves nothing.
    virtual bool SaveAsset() { return true; }

private:
    bool m_IsDirty = false;
};

}  // namespace Tavo
