#pragma once
// AnalyticABTestModule: assigns each player of an active A/B test one variant, drawn
// by weight, once (stored in the plain store under the test's key name, with 1 under
// "Ver" + key name), and answers the stored variant afterwards. New-install-only
// tests assign only on the first run. An invalid test is logged and skipped.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "flow/storage/data_service.h"
#include "services/ab_test_config.h"

namespace Tavo {

class IAnalyticABTestService {
public:
    virtual ~IAnalyticABTestService() = default;
    // Validates the test and assigns a variant when the player takes part; `log`
    // receives the assigned variant's event name.
    virtual void SetUpTest(const ABTestConfig& test, bool isNewInstall,
                           const std::function<void(const std::string&)>& log) = 0;
    // The test is configured and active.
    virtual bool IsActive(const std::string& keyName) const = 0;
    // A value is stored under the key.
    virtual bool HasValue(const std::string& keyName) = 0;
    // The variant of a test (forced, stored or default), or the stored int of any key.
    virtual int GetValue(const std::string& keyName, int defaultValue) = 0;
    // Stores a value under the key.
    virtual void SetValue(const std::string& keyName, int value) = 0;
    // The configured test, or null.
    virtual const ABTestConfig* GetConfig(const std::string& keyName) const = 0;
};

class AnalyticABTestModule : public IAnalyticABTestService {
public:
    AnalyticABTestModule(IDataService& data, const std::vector<ABTestConfig>& configs);

    void SetUpTest(const ABTestConfig& test, bool isNewInstall,
                   const std::function<void(const std::string&)>& log) override;
    bool IsActive(const std::string& keyName) const override;
    bool HasValue(const std::string& keyName) override { return m_Data->HasKey(keyName); }
    int GetValue(const std::string& keyName, int defaultValue) override;
    void SetValue(const std::string& keyName, int value) override {
        m_Data->SetInt(keyName, value);
    }
    const ABTestConfig* GetConfig(const std::string& keyName) const override;

    // Validation alone: false (errors logged) when the test cannot run.
    static bool Validate(const ABTestConfig& test);
    // The weighted draw: an index into the weights (uniform when none can be chosen).
    static int DrawIndex(const std::vector<int>& weights, int variantCount);

private:
    IDataService* m_Data;
    std::map<std::string, ABTestConfig> m_Configs;
};

}  // namespace Tavo
