#pragma once
// BaseBehaviour: base of most behaviours, with cached lookups. Every lookup caches
// its answer, a "nothing found" included, until cleared; a cached engine object
// that has since been destroyed is never returned (the lookup runs again).
//
//   SingleFind<T>()            first T in the loaded scenes (cache shared by all)
//   SingleGet<T>()             a T on this behaviour's own object
//   SingleGetChild<T>(inact.)  first T in this object or its descendants
//   SingleCreateIfNotExist / SetSingleCreateIfNotExist / GetSingleCreate
//                              the create cache (see CreateCache)
//   SingleClear<T>(), SingleClear(name), SingleClearCreateIfNotExist(),
//   SingleClearFind()          the clears

#include <string_view>
#include <typeindex>
#include <unordered_map>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/scene.h"
#include "framework/cached_ref.h"
#include "framework/create_cache.h"

namespace Tavo {

class BaseBehaviour : public Engine::Behaviour, public WithCreateCache {
public:
    using TypeCache = std::unordered_map<std::type_index, CachedRef>;

    template <class T>
    static T* SingleFind() {
        return Lookup<T>(FindDictionary(), [] { return Engine::FindObjectOfType<T>(); });
    }

    template <class T>
    T* SingleGet() {
        return Lookup<T>(GetDictionary, [this] { return GetComponent<T>(); });
    }

    template <class T>
    T* SingleGetChild(bool includeInactive = false) {
        return Lookup<T>(GetChildDictionary, [this, includeInactive] {
            return GetComponentInChildren<T>(includeInactive);
        });
    }

    // Removes the create-cache key of T's full name and the shared find entry of T.
    template <class T>
    void SingleClear() {
        CreateIfNotExistDictionary.SingleClear<T>();
        FindDictionary().erase(typeid(T));
    }
    using WithCreateCache::SingleClear;
    static void SingleClearFind() { FindDictionary().clear(); }

protected:
    TypeCache GetDictionary;
    TypeCache GetChildDictionary;
    // Shared by every behaviour; emptied by Runtime::Reset.
    static TypeCache& FindDictionary();

private:
    template <class T, class Find>
    static T* Lookup(TypeCache& cache, Find&& find) {
        auto it = cache.find(typeid(T));
        if (it != cache.end() && !it->second.IsStale()) return it->second.template As<T>();
        T* found = find();
        cache.insert_or_assign(typeid(T), CachedRef::Borrow<T>(found));
        return found;
    }
};

}  // namespace Tavo
