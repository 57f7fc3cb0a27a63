// The eCPM waterfall: loads down the list best first and stops at the first ad good
// enough, shows the best loaded ad, and leaves kinds not switched on to the default
// service. The listed services are small recording doubles: the mediation stand-in
// is one SDK per process, so it cannot stand for several ad sources at once.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "services/ecpm_ads_module.h"

using namespace Tavo;

namespace {

struct Host : Engine::Behaviour {};

// One ad source: what it was asked, and what it answers.
struct Source : IAdsService {
    Source(std::string n, double e, std::vector<std::string>* log) : name(n), ecpm(e), calls(log) {}
    std::string name;
    double ecpm;
    std::vector<std::string>* calls;
    std::string id = "unit";
    std::map<AdsEnum, bool> loaded;
    bool fillOnLoad = false;  // a Load makes it loaded at once

    std::string GetInfo(AdsEnum) override { return id; }
    bool IsAcceptGDPR() override { return true; }
    void Load(AdsEnum kind, AdsCallback) override {
        calls->push_back("load " + name);
        if (fillOnLoad) loaded[kind] = true;
    }
    void Show(AdsEnum, AdsCallback) override { calls->push_back("show " + name); }
    void SetOnClick(AdsEnum, std::function<void()>) override {}
    bool IsLoaded(AdsEnum kind) override { return loaded[kind]; }
    void Hide(AdsEnum) override { calls->push_back("hide " + name); }
    double GetEcpm(AdsEnum) override { return ecpm; }
    float GetBannerHeight() override { return 0; }
};

class EcpmAdsModuleTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Runtime::Reset();
        Engine::Runtime::Configure({.headless = true, .frameTime = 0.5});  // 5 frames a step
        Engine::Debug::SetStderrEnabled(false);
        auto def = std::make_unique<Source>("default", 1.5, &calls);
        std::vector<std::unique_ptr<IAdsService>> list;
        for (auto [n, e] : {std::pair{"a", 3.0}, {"b", 2.0}, {"c", 1.0}}) {
            auto s = std::make_unique<Source>(n, e, &calls);
            listed.push_back(s.get());
            list.push_back(std::move(s));
        }
        fallback = def.get();
        host = Engine::GameObject::Create("Host")->AddComponent<Host>();
        module = std::make_unique<EcpmAdsModule>(std::move(def), std::move(list), host);
        module->SetUseEcpm(AdsEnum::INTERSTITIAL, true);
    }
    void TearDown() override {
        module.reset();
        Engine::Runtime::Reset();
        Engine::Debug::SetStderrEnabled(true);
    }
    void Steps(int n) { Engine::Runtime::RunFrames(n * 5 + 1); }

    std::vector<std::string> calls;
    std::vector<Source*> listed;
    Source* fallback = nullptr;
    Host* host = nullptr;
    std::unique_ptr<EcpmAdsModule> module;
};

constexpr AdsEnum kInter = AdsEnum::INTERSTITIAL;

TEST_F(EcpmAdsModuleTest, LoadsDownTheListOneStepApart) {
    module->Load(kInter, nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"load a"}));
    Steps(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"load a", "load b"}));
    Steps(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"load a", "load b", "load c"}));
}

// Where the waterfall stops, given which sources hold an ad.
TEST_F(EcpmAdsModuleTest, StopsAtTheFirstGoodEnoughAd) {
    struct Case {
        const char* what;
        std::vector<int> fills;  // listed sources that fill when asked
        bool defaultLoaded;
        std::vector<std::string> expected;
    } cases[] = {
        {"the best fills", {0}, false, {"load a"}},
        {"the second fills", {1}, false, {"load a", "load b"}},
        {"a better default is loaded", {}, true, {"load a", "load b"}},
        {"nothing fills", {}, false, {"load a", "load b", "load c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        calls.clear();
        for (Source* s : listed) {
            s->loaded.clear();
            s->fillOnLoad = false;
        }
        for (int i : c.fills)
            listed[i]->fillOnLoad = true;
        // The default's 1.5 beats c (1.0) only: the walk stops before c.
        fallback->loaded[kInter] = c.defaultLoaded;
        module->Load(kInter, nullptr);
        Steps(4);
        EXPECT_EQ(calls, c.expected);
    }
}

TEST_F(EcpmAdsModuleTest, SkipsSourcesWithoutAUnitAndRestartsOnANewLoad) {
    listed[0]->id = "";
    module->Load(kInter, nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"load b"}));
    module->Load(kInter, nullptr);  // the running walk is dropped, a new one starts
    Steps(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"load b", "load b", "load c"}));
}

TEST_F(EcpmAdsModuleTest, ShowsTheBestLoadedAd) {
    struct Case {
        const char* what;
        std::vector<int> loaded;
        bool defaultLoaded;
        std::string shown;
    } cases[] = {
        {"nothing loaded: the default tries", {}, false, "show default"},
        {"only the default", {}, true, "show default"},
        {"a listed one beats the default", {1}, true, "show b"},
        {"the default beats c", {2}, true, "show default"},
        {"the highest of several", {1, 2}, false, "show b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        calls.clear();
        for (Source* s : listed)
            s->loaded.clear();
        for (int i : c.loaded)
            listed[i]->loaded[kInter] = true;
        fallback->loaded[kInter] = c.defaultLoaded;
        EXPECT_EQ(module->IsLoaded(kInter), c.defaultLoaded || !c.loaded.empty());
        module->Show(kInter, nullptr);
        EXPECT_EQ(calls, (std::vector<std::string>{c.shown}));
    }
}

TEST_F(EcpmAdsModuleTest, KindsNotSwitchedOnGoToTheDefaultOnly) {
    listed[0]->loaded[AdsEnum::REWARD] = true;
    EXPECT_FALSE(module->IsLoaded(AdsEnum::REWARD));
    module->Load(AdsEnum::REWARD, nullptr);
    module->Show(AdsEnum::REWARD, nullptr);
    module->Hide(AdsEnum::BANNER_BOTTOM);
    EXPECT_EQ(calls, (std::vector<std::string>{"load default", "show default", "hide default"}));
    calls.clear();
    module->Hide(kInter);  // switched on: every source
    EXPECT_EQ(calls, (std::vector<std::string>{"hide a", "hide b", "hide c", "hide default"}));
}

}  // namespace
