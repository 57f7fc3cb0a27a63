#pragma once
// AdjustAnalyticEventConfig: the event configuration table. Each row names a game
// event and says whether it goes to the attribution SDK (and with which token),
// whether the analytics SDK gets it, whether its value is revenue and whether it is
// sent only once per install. The event names also declare the ad-count milestones
// ("rev_inter_5"), the cent milestones ("rev_all_ad_1_cent") and the level and
// interstitial counts the game controller reports ("play_level_10", "inter_3").

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/json_record.h"
#include "engine/ordered_map.h"

namespace Tavo {

class RevMilestone;
enum class RevAdType : int;

struct PlatformParam {
    std::string adjustEventId;  // attribution token; empty = not sent there
    bool isPushEventFirebase = true;
    bool isAdjustRev = false;
    bool isUnique = false;
    static void DescribeJson(Engine::Json::Shape<PlatformParam>& s) {
        s.Field("adjustEventId", &PlatformParam::adjustEventId)
            .Field("isPushEventFirebase", &PlatformParam::isPushEventFirebase)
            .Field("isAdjustRev", &PlatformParam::isAdjustRev)
            .Field("isUnique", &PlatformParam::isUnique);
    }
};

struct Param {
    std::string gameEvent;
    PlatformParam param;
    const PlatformParam& GetPlatformParam() const { return param; }
    static void DescribeJson(Engine::Json::Shape<Param>& s) {
        s.Field("gameEvent", &Param::gameEvent).Field("param", &Param::param);
    }
};

struct PlatformConfigUrl {
    std::string defaultEventUrl;
    std::string appVersion;
    std::string marketingEventUrl;
    static void DescribeJson(Engine::Json::Shape<PlatformConfigUrl>& s) {
        s.Field("defaultEventUrl", &PlatformConfigUrl::defaultEventUrl)
            .Field("appVersion", &PlatformConfigUrl::appVersion)
            .Field("marketingEventUrl", &PlatformConfigUrl::marketingEventUrl);
    }
};

class AdjustAnalyticEventConfig {
public:
    PlatformConfigUrl configUrl;
    std::vector<Param> listData;

    // The first row of the event, or null.
    const Param* GetEventParam(const std::string& name) const;
    // gameEvent -> token for rows where both are set (a later row wins).
    Engine::OrderedMap<std::string, std::string> GetDictEvent() const;
    // Integers between `prefix` and `end` in the event names (see the .cpp).
    std::vector<int> GetListValueEvent(const std::string& prefix, const std::string& end,
                                       const std::string& ignore) const;
    std::vector<std::pair<int, std::string>> GetListValueEventWithEvent(
        const std::string& prefix, const std::string& end) const;
    std::vector<int> GetListPlayLevel() const;
    std::vector<int> GetListPlayLevelFirstTime() const;
    std::vector<int> GetListInter() const;
    // RevAdType -> ad-count milestones.
    std::map<RevAdType, std::vector<int>> GetListMilestone() const;
    std::vector<RevMilestone> GetListRevAllAdCentMilestone() const;

    static void DescribeJson(Engine::Json::Shape<AdjustAnalyticEventConfig>& s) {
        s.Field("configUrl", &AdjustAnalyticEventConfig::configUrl)
            .Field("listData", &AdjustAnalyticEventConfig::listData);
    }
};

}  // namespace Tavo
