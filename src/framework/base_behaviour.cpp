#include "framework/base_behaviour.h"

#include "engine/runtime.h"

namespace Tavo {

BaseBehaviour::TypeCache& BaseBehaviour::FindDictionary() {
    static TypeCache cache;
    // A static initialiser runs once, so the reset hook is added a single time however often
    // lookups come here.
    static const bool resetHook = [] {
        Engine::Runtime::AddResetHook([] { FindDictionary().clear(); });
        return true;
    }();
    (void)resetHook;
    return cache;
}

}  // namespace Tavo
