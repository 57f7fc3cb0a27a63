/*
 * Answers questions about the event table in `listData`, mostly by reading numbers out of event
 * names. Between cuts out the text after a prefix and ParseInt accepts it only when the whole of
 * it is an integer; the two list scanners put the rows through that, and the named getters call
 * them with fixed prefixes. Nothing is cached, so each call scans the table again, and the lists
 * follow row order, duplicates included.
 */
#include "services/adjust_analytic_event_config.h"

#include <charconv>

#include "engine/log.h"
#include "services/service_data.h"

namespace Tavo {
namespace {
std::optional<int> ParseInt(std::string_view text) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Trailing characters make the parse fail, which keeps longer names out of a shorter prefix's
    // list: after "play_level_", the name "play_level_first_time_3" leaves "first_time_3", which
    // is no number. A leading minus sign is accepted.
    if (ec != std::errc{} || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}
// The text between the first `prefix` and the next `end` after it (to the end of
// the name when `end` is empty or absent).
std::optional<int> Between(const std::string& name, const std::string& prefix,
                           const std::string& end) {
    // The prefix may sit anywhere in the name, so "inter_" is also found in "rev_inter_5"; a
    // caller that doesn't want such names has to exclude them.
    std::size_t at = name.find(prefix);
    if (at == std::string::npos) return std::nullopt;
    std::size_t from = at + prefix.size();
    std::size_t to = end.empty() ? std::string::npos : name.find(end, from);
    return ParseInt(std::string_view(name).substr(
        from, to == std::string::npos ? std::string::npos : to - from));
}
}  // namespace

// The pointer refers into listData, so it must not be kept across a change of that vector.
const Param* AdjustAnalyticEventConfig::GetEventParam(const std::string& name) const {
    for (const Param& p : listData)
        if (p.gameEvent == name) return &p;
    return nullptr;
}

Engine::OrderedMap<std::string, std::string> AdjustAnalyticEventConfig::GetDictEvent() const {
    Engine::OrderedMap<std::string, std::string> out;
    for (const Param& p : listData)
        if (!p.gameEvent.empty() && !p.param.adjustEventId.empty())
            out.Set(p.gameEvent, p.param.adjustEventId);
    return out;
}

std::vector<int> AdjustAnalyticEventConfig::GetListValueEvent(const std::string& prefix,
                                                              const std::string& end,
                                                              const std::string& ignore) const {
    std::vector<int> out;
    for (const Param& p : listData) {
        if (!ignore.empty() && p.gameEvent.find(ignore) != std::string::npos) continue;
        if (auto v = Between(p.gameEvent, prefix, end)) out.push_back(*v);
    }
    return out;
}

std::vector<std::pair<int, std::string>> AdjustAnalyticEventConfig::GetListValueEventWithEvent(
    const std::string& prefix, const std::string& end) const {
    std::vector<std::pair<int, std::string>> out;
    for (const Param& p : listData)
        if (auto v = Between(p.gameEvent, prefix, end)) out.emplace_back(*v, p.gameEvent);
    return out;
}

std::vector<int> AdjustAnalyticEventConfig::GetListPlayLevel() const {
    return GetListValueEvent("play_level_", "", "");
}
std::vector<int> AdjustAnalyticEventConfig::GetListPlayLevelFirstTime() const {
    return GetListValueEvent("play_level_first_time_", "", "");
}
std::vector<int> AdjustAnalyticEventConfig::GetListInter() const {
    // Without the ignored text, "rev_inter_5" would be listed here as 5.
    return GetListValueEvent("inter_", "", "rev_inter");
}

// All four types get an entry, with an empty list when no event name matches.
// "rev_inter_n_reward_5" doesn't land under INTER, because "n_reward_5" fails to parse.
std::map<RevAdType, std::vector<int>> AdjustAnalyticEventConfig::GetListMilestone() const {
    std::map<RevAdType, std::vector<int>> out;
    out[RevAdType::INTER] = GetListValueEvent("rev_inter_", "", "");
    out[RevAdType::BANNER] = GetListValueEvent("rev_banner_", "", "");
    out[RevAdType::REWARD] = GetListValueEvent("rev_reward_", "", "");
    out[RevAdType::INTER_N_REWARD] = GetListValueEvent("rev_inter_n_reward_", "", "");
    for (const auto& [type, values] : out) {
        std::string joined;
        for (int v : values)
            joined += (joined.empty() ? "" : ",") + std::to_string(v);
        Engine::Debug::LogWarning(std::string(RevAdTypeName(type)) + ":" + joined);
    }
    return out;
}

std::vector<RevMilestone> AdjustAnalyticEventConfig::GetListRevAllAdCentMilestone() const {
    std::vector<RevMilestone> out;
    for (const auto& [cents, name] : GetListValueEventWithEvent("rev_all_ad_", "_cent")) {
        if (cents <= 0) continue;  // a step must be positive
        // "rev_all_ad_25_cent" gives 25 cents, passed on as 0.25.
        out.emplace_back(name, static_cast<float>(cents) / 100.0f);
        Engine::Debug::LogWarning(name + ":" + Engine::Json::FloatToTree(out.back().step).dump());
    }
    return out;
}

}  // namespace Tavo
