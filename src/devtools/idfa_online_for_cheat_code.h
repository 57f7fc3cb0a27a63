#pragma once
// IdfaOnlineForCheatCode: the online allow-list of test devices. The published sheet
// (CSV) is downloaded once per run; every advertising identifier found in it
// (five word groups joined by hyphens) becomes the cached list, stored as JSON under
// "cheatcode_idfa_list" so later runs know it before the download. Neither the list
// nor the identifiers are ever logged.

#include <functional>
#include <string>
#include <vector>

#include "engine/routine.h"

namespace Engine {
class Behaviour;
}

namespace Tavo::Modules {

class IdfaOnlineForCheatCode {
public:
    static constexpr const char* LOCAL_IDFA_KEY = "cheatcode_idfa_list";
    // Address of the published allow-list sheet in CSV form (a setting).
    static inline std::string GOOGLE_SHEET_IDFA;
    // The behaviour that runs the download (null: the services hub).
    static inline Engine::Behaviour* Services = nullptr;
    static inline bool isFetchOnlineSheet = false;
    static inline std::vector<std::string> cachedListIdfa;

    // Answers whether `identifier` is allow-listed: at once from the cached list,
    // else after the sheet's download. No answer when the sheet holds no identifier
    // at all (or cannot be fetched and nothing is cached).
    static void CheckContainInOnlineIDFA(const std::string& identifier,
                                         std::function<void(bool)> onComplete);
    // Every identifier-shaped text in `text`, in order.
    static std::vector<std::string> ExtractIdfa(const std::string& text);
    // Forgets what this run fetched and cached in memory.
    static void ResetForRun();

private:
    static Engine::Routine IEFetch();
};

}  // namespace Tavo::Modules
