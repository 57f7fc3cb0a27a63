#pragma once
// BaseConfig: base of configuration assets. Has its own create cache (the same
// operations as BaseBehaviour's) and SetDirtyAndSave, which writes an edited asset
// back while running as the editor and does nothing in the shipped game.

#include <concepts>
#include <string_view>
#include <utility>

#include "framework/create_cache.h"

namespace Tavo {

class BaseConfig {
public:
    virtual ~BaseConfig() = default;

    template <class T, std::invocable Factory>
    T* SingleCreateIfNotExist(std::string_view customName, Factory&& factory) {
        return CreateIfNotExistDictionary.SingleCreateIfNotExist<T>(customName,
                                                                    std::forward<Factory>(factory));
    }
    template <class T, std::invocable Factory>
    T* SingleCreateIfNotExist(Factory&& factory, std::string_view customName = {}) {
        return CreateIfNotExistDictionary.SingleCreateIfNotExist<T>(customName,
                                                                    std::forward<Factory>(factory));
    }
    template <class T, class Obj>
    void SetSingleCreateIfNotExist(Obj&& obj, std::string_view customName = {}) {
        CreateIfNotExistDictionary.SetSingleCreateIfNotExist<T>(std::forward<Obj>(obj), customName);
    }
    template <class T>
    T* GetSingleCreate(std::string_view customName = {}) const {
        return CreateIfNotExistDictionary.GetSingleCreate<T>(customName);
    }
    template <class T>
    void SingleClear() {
        CreateIfNotExistDictionary.SingleClear<T>();
    }
    void SingleClear(std::string_view customName) {
        CreateIfNotExistDictionary.SingleClear(customName);
    }
    void SingleClearCreateIfNotExist() { CreateIfNotExistDictionary.SingleClearCreateIfNotExist(); }

    // In the editor: marks the asset changed and saves it. In the game: nothing.
    void SetDirtyAndSave();
    // Changed in the editor and not saved yet (the last save failed).
    bool IsDirty() const { return m_IsDirty; }

protected:
    // Writes the asset back to its file; called only in the editor. Answers whether
    // it was saved. An asset without a file keeps the default, which saves nothing.
    virtual bool SaveAsset() { return true; }

    CreateCache CreateIfNotExistDictionary;

private:
    bool m_IsDirty = false;
};

}  // namespace Tavo
