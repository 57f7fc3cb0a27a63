/*
 * Answers whether an identifier is on a downloaded list, with a copy in the preferences to go by
 * until the download has run. A check looks in memory first; a miss is queued, and one coroutine
 * fetches the text, replaces the list and answers the queue from it. Later checks in the same run
 * use the memory list without a new download. The list, queue and flags are shared static state
 * without locks, so checks and the coroutine have to run on one thread.
 */
#include "devtools/idfa_online_for_cheat_code.h"

#include <algorithm>
#include <regex>

#include "engine/component.h"
#include "engine/coroutine.h"
#include "engine/json_record.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "engine/runtime.h"
#include "engine/web_request.h"
#include "framework/controllers.h"
#include "services/services_controller.h"

namespace Tavo::Modules {
namespace {
struct Waiting {
    std::string identifier;
    std::function<void(bool)> onComplete;
};
std::vector<Waiting>& WaitingChecks() {
    static std::vector<Waiting> waiting;
    return waiting;
}
bool& Fetching() {
    static bool fetching = false;
    return fetching;
}
bool Contains(const std::string& identifier) {
    const auto& list = IdfaOnlineForCheatCode::cachedListIdfa;
    return std::find(list.begin(), list.end(), identifier) != list.end();
}
void LoadCached() {
    // A list already in memory is not overwritten by the stored one, which may be older.
    if (!IdfaOnlineForCheatCode::cachedListIdfa.empty()) return;
    const std::string text =
        Engine::PlayerPrefs::GetString(IdfaOnlineForCheatCode::LOCAL_IDFA_KEY, "");
    if (text.empty()) return;
    Engine::Json::ReadReport report;
    auto tree = Engine::Json::Parse(text, &report);
    if (!tree || !tree->is_array()) return;
    for (const auto& item : *tree)
        if (item.is_string())
            IdfaOnlineForCheatCode::cachedListIdfa.push_back(item.get<std::string>());
}
const bool kResetHook = [] {
    Engine::Runtime::AddResetHook([] { IdfaOnlineForCheatCode::ResetForRun(); });
    return true;
}();
}  // namespace

// Leaves the stored preference alone, so the next check loads the list from there again. Queued
// callbacks are dropped without an answer.
void IdfaOnlineForCheatCode::ResetForRun() {
    isFetchOnlineSheet = false;
    cachedListIdfa.clear();
    WaitingChecks().clear();
    Fetching() = false;
}

std::vector<std::string> IdfaOnlineForCheatCode::ExtractIdfa(const std::string& text) {
    // A group is one or more letters, digits or underscores of any length, so "a-b-c-d-e" matches;
    // commas and line ends separate matches.
    static const std::regex shape(R"(\w+\-\w+\-\w+\-\w+\-\w+)");
    std::vector<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), shape);
         it != std::sregex_iterator(); ++it)
        found.push_back(it->str());
    return found;
}

void IdfaOnlineForCheatCode::CheckContainInOnlineIDFA(const std::string& identifier,
                                                      std::function<void(bool)> onComplete) {
    (void)kResetHook;
    LoadCached();
    if (Contains(identifier)) {
        if (onComplete) onComplete(true);
        return;
    }
    if (isFetchOnlineSheet) {
        if (!cachedListIdfa.empty() && onComplete) onComplete(false);
        return;
    }
    WaitingChecks().push_back({identifier, std::move(onComplete)});
    if (Fetching()) return;
    Engine::Behaviour* runner = Services ? Services : Controllers::Get<ServicesController>();
    if (!runner) {
        Engine::Debug::LogWarning("Fail to get Google Sheet IDFA: no services to run the download");
        WaitingChecks().clear();
        return;
    }
    // Set before the start, because without a sheet address the routine never suspends: if it runs
    // at once, it has already cleared the flag on return, and setting it afterwards would leave it
    // true.
    Fetching() = true;
    runner->StartCoroutine(IEFetch());
}

Engine::Routine IdfaOnlineForCheatCode::IEFetch() {
    std::string text;
    if (GOOGLE_SHEET_IDFA.empty()) {
        Engine::Debug::Log("Fail to get Google Sheet IDFA: no sheet address is set");
    } else {
        auto request = Engine::WebRequest::Get(GOOGLE_SHEET_IDFA);
        request.Send();
        co_await Engine::WaitUntil([&request] { return request.IsDone(); });
        if (request.Succeeded())
            text = request.Text();
        else
            Engine::Debug::Log("Fail to get Google Sheet IDFA: " + request.Error());
    }
    Fetching() = false;
    // Also set after a failed download, so it is not tried again until ResetForRun.
    isFetchOnlineSheet = true;
    // The queue is taken over first, so a callback that checks again or resets the state cannot
    // alter the vector being walked.
    std::vector<Waiting> waiting;
    waiting.swap(WaitingChecks());
    std::vector<std::string> found = ExtractIdfa(text);
    if (found.empty()) co_return;
    cachedListIdfa = std::move(found);
    Engine::Json::Tree list = Engine::Json::Tree::array();
    for (const auto& id : cachedListIdfa)
        list.push_back(id);
    Engine::PlayerPrefs::SetString(LOCAL_IDFA_KEY, list.dump());
    Engine::PlayerPrefs::Save();
    for (auto& check : waiting)
        if (check.onComplete) check.onComplete(Contains(check.identifier));
}

}  // namespace Tavo::Modules
