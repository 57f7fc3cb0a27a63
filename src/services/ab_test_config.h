#pragma once
// ABTestConfig: one A/B test (configuration asset). Its key name is "AB_" + the
// test date (yyyymmdd); its variants are event names KeyName + "_v" + number, each
// with a weight. ABTestDate pairs a test with one of its variants and answers which
// result and update actions apply against the newest test's override date.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json_record.h"

namespace Tavo {

struct ABTestDate;

class ABTestConfig {
public:
    static constexpr std::string_view RESULT_PREFIX = "ResultAb";
    static constexpr std::string_view UPDATE_PREFIX = "UpdateAb";

    std::string KeyName;
    bool IsActive = false;
    bool IsOnlyNewInstall = false;
    bool IsOverride = false;
    std::vector<std::string> ListEventsAB;
    std::vector<int> ListRandomRatio;
    int DefaultValue = 0;
    bool IsForceValue = false;
    int ForceValue = 0;
    std::string platform;
    std::string customResultAction;
    std::string customUpdateAction;
    bool isSemiOverride = false;
    float percentOverride = 0.0f;

    // The integer after the last "_" of the key name (0 when it is not one).
    int Date() const;
    // The integer after the last "v" of a variant's event name (0 when none).
    int GetVersion(int index) const;
    bool IsPlatform(const std::string& platformName) const;
    std::optional<std::string> GetLastAbName() const;
    // The test paired with a variant index.
    ABTestDate GetAbTestDate(int index) const;
    // The action names: the custom one when not blank, else the prefix + date.
    std::string GetUpdateAbTestAction() const;
    std::string GetResultAbTestAction() const;
    std::string GetAbTestAction(std::string_view prefix) const;
    // Whether this player's variant is overridden: a draw in [0, 100] against
    // percentOverride (never when it is 0 or less).
    bool CheckSemiOverride() const;
    // Editor aid: every weight 1, variant names renumbered from the first one's.
    void SetDefaultRatioAndAB();

    static void DescribeJson(Engine::Json::Shape<ABTestConfig>& s);
};

struct ABTestDate {
    const ABTestConfig* config = nullptr;
    int date = 0;
    int version = 0;

    // KeyName + "_v" + version.
    std::string FullVersion() const;
    struct OverrideEntry {
        int date = 0;
        // Answers whether a player of (test date, version) is exempt; empty = none is.
        std::function<bool(int, int)> isExempt;
    };
    // Finds the override date: the first entry of `table` (with its apply flag at the
    // same index) with date <= D <= active.date, flag set and no exemption for this
    // player. False with `overrideDate` = -1 when there is none.
    bool IsOverrideResult(const ABTestDate& active, const std::vector<OverrideEntry>& table,
                          const std::vector<bool>& applyFlags, int& overrideDate) const;
    // This (older or overriding) test's result action runs for a player of `current`.
    bool IsApplyResult(const ABTestDate& current, int overrideDate) const {
        return (overrideDate >= 0 && overrideDate >= date) || date < current.date;
    }
    // This test's update action runs under override date `overrideDate`.
    bool IsApplyUpdate(int overrideDate) const { return date >= overrideDate; }
};

}  // namespace Tavo
