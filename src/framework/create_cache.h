#pragma once
// CreateCache: the "create if not exist" cache shared by BaseBehaviour and
// BaseConfig. Keys are a custom name or, when that is empty, the type's full name.
// A factory may return a plain pointer (the object is owned elsewhere, e.g. a scene
// object) or a shared or unique pointer (the cache keeps the object alive). The
// factory runs only the first time for a key, unless the engine object it made has
// been destroyed since.

#include <concepts>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "framework/cached_ref.h"
#include "framework/string_table.h"
#include "framework/type_name.h"

namespace Tavo {

class CreateCache {
public:
    template <class T, std::invocable Factory>
    T* SingleCreateIfNotExist(std::string_view customName, Factory&& factory) {
        const std::string key = KeyFor<T>(customName);
        auto it = m_entries.find(key);
        if (it != m_entries.end() && !it->second.IsStale()) return it->second.template As<T>();
        CachedRef entry = Wrap<T>(std::forward<Factory>(factory)());
        T* result = entry.template As<T>();
        m_entries.insert_or_assign(key, std::move(entry));
        return result;
    }
    template <class T, std::invocable Factory>
    T* SingleCreateIfNotExist(Factory&& factory, std::string_view customName = {}) {
        return SingleCreateIfNotExist<T>(customName, std::forward<Factory>(factory));
    }

    template <class T>
    void SetSingleCreateIfNotExist(T* obj, std::string_view customName = {}) {
        m_entries.insert_or_assign(KeyFor<T>(customName), CachedRef::Borrow(obj));
    }
    template <class T>
    void SetSingleCreateIfNotExist(std::shared_ptr<T> obj, std::string_view customName = {}) {
        m_entries.insert_or_assign(KeyFor<T>(customName), CachedRef::Own(std::move(obj)));
    }

    // The stored object for the key, or null.
    template <class T>
    T* GetSingleCreate(std::string_view customName = {}) const {
        auto it = m_entries.find(KeyFor<T>(customName));
        return it == m_entries.end() ? nullptr : it->second.template As<T>();
    }

    // Removes the key of T's full name.
    template <class T>
    void SingleClear() {
        SingleClear(TypeName<T>());
    }
    void SingleClear(std::string_view customName) {
        auto it = m_entries.find(customName);
        if (it != m_entries.end()) m_entries.erase(it);
    }
    void SingleClearCreateIfNotExist() { m_entries.clear(); }
    size_t size() const { return m_entries.size(); }

private:
    template <class T>
    static std::string KeyFor(std::string_view customName) {
        return customName.empty() ? TypeName<T>() : std::string(customName);
    }

    template <class T, class Made>
    static CachedRef Wrap(Made made) {
        using M = std::remove_cvref_t<Made>;
        if constexpr (std::is_pointer_v<M>) {
            return CachedRef::Borrow<T>(made);
        } else if constexpr (std::is_same_v<M, std::nullptr_t>) {
            return CachedRef::Borrow<T>(nullptr);
        } else {
            // shared_ptr or unique_ptr of T (or of a type derived from it).
            return CachedRef::Own<T>(std::shared_ptr<T>(std::move(made)));
        }
    }

    StringTable<CachedRef> m_entries;
};

// The create-cache operations of a class that owns one (BaseBehaviour, BaseConfig),
// forwarded to its CreateIfNotExistDictionary.
class WithCreateCache {
public:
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

protected:
    CreateCache CreateIfNotExistDictionary;
};

}  // namespace Tavo
