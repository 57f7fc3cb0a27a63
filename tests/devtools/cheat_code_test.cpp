/*
 * Exercises the hidden way into the developer panel: counted corner taps, then a daily code or an
 * allow list. A test sets up a fake device in `Panel`, sends pointer releases on a 1000 by 2000
 * screen, and reads the resulting state and the open and close counts. Taps build up a run, a full
 * run leads to the password prompt or straight to the panel, and a correct code or a positive
 * online answer completes the opening. The last test fixes the codes themselves for given dates
 * and offsets.
 */
#include "devtools/cheat_code.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono;
using Tavo::Modules::CheatCode;
using Tavo::Modules::CheatCodeConfig;
using Tavo::Modules::CheatCodeDevice;
using State = Tavo::Modules::ShowCheatCodeState;

constexpr float W = 1000, H = 2000;
// Screen points, y from the bottom.
struct Point {
    float x, y;
};
// The bottom-left and top-right corners count towards the run. The top-left corner and the middle
// do not, and a tap there starts the run again.
constexpr Point kBotLeft{50, 50}, kTopRight{950, 1950}, kTopLeft{50, 1950}, kMiddle{500, 1000};

sys_time<seconds> At(int y, unsigned m, unsigned d, int hour = 0, int minute = 0) {
    return sys_days{year{y} / month{m} / day{d}} + hours{hour} + minutes{minute};
}

// The callbacks capture `this`, so a Panel has to stay at one address for as long as its CheatCode
// is in use.
struct Panel {
    CheatCodeDevice device;
    std::string id;
    std::vector<std::string> shipped;
    int opens = 0, closes = 0;
    std::vector<bool> inputEnabled;
    std::function<void(bool)> onlineAnswer;
    std::unique_ptr<CheatCode> code;

    explicit Panel(bool editor = false) {
        device.isEditor = editor;
        device.advertisingId = [this] { return id; };
        device.loadShippedAllowList = [this] { return shipped; };
        // The answer is only stored, so a test can reply later as the server would. A stored
        // callback also proves that the online check was started.
        device.checkOnlineAllowList = [this](const std::string&, std::function<void(bool)> answer) {
            onlineAnswer = std::move(answer);
        };
        device.setGameInputEnabled = [this](bool on) { inputEnabled.push_back(on); };
    }
    // The CheatCode is built on first use, which lets a test change `device` first; the first Tap
    // already triggers this.
    CheatCode& Get() {
        if (!code) {
            CheatCodeConfig config;
            config.otpOffset = 17;
            code = std::make_unique<CheatCode>(config, device);
            code->onCheatCodeOpen.push_back([this] { ++opens; });
            code->onCheatCodeClose.push_back([this] { ++closes; });
        }
        return *code;
    }
    void Tap(Point p, int times = 1) {
        for (int i = 0; i < times; ++i)
            Get().OnPointerReleased(p.x, p.y, W, H);
    }
};

TEST(CheatCodeGesture, EighthCornerTapAsksForTheCode) {
    struct Case {
        const char* name;
        std::vector<std::pair<Point, int>> taps;
        State expected;
    };
    // A run of 8 may mix the two active corners. After a reset the earlier taps are lost: 5 taps,
    // a middle tap and 1 more would leave a run of 1, so a full 8 are needed again.
    const Case cases[] = {
        {"7 bottom-left then top-right", {{kBotLeft, 7}, {kTopRight, 1}}, State::ShowPasswordInput},
        {"8 top-right", {{kTopRight, 8}}, State::ShowPasswordInput},
        {"7 taps only", {{kBotLeft, 7}}, State::Hide},
        {"a middle tap starts again", {{kBotLeft, 7}, {kMiddle, 1}, {kBotLeft, 1}}, State::Hide},
        {"restart then 8 more",
         {{kBotLeft, 5}, {kMiddle, 1}, {kBotLeft, 8}},
         State::ShowPasswordInput},
        {"a disabled corner starts again",
         {{kBotLeft, 7}, {kTopLeft, 1}, {kBotLeft, 1}},
         State::Hide},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new panel for each case, so no tap count carries over.
        Panel p;
        for (auto [point, times] : c.taps)
            p.Tap(point, times);
        EXPECT_EQ(p.Get().GetState(), c.expected);
    }
}

TEST(CheatCodeGesture, ShortRunsStayHiddenAndReportCloseEachTime) {
    Panel p;
    p.Tap(kBotLeft, 7);
    // Every tap short of the eighth reports a close, even though the panel was never open.
    EXPECT_EQ(p.closes, 7);
    EXPECT_EQ(p.opens, 0);
    EXPECT_EQ(p.Get().TestIndex(), 7);
    p.Tap(kMiddle);
    EXPECT_EQ(p.Get().TestIndex(), 0);
    EXPECT_EQ(p.closes, 7);  // a release outside the corners changes nothing else
}

TEST(CheatCodeGesture, CodeOpensThePanelAndThreeTapsReopenIt) {
    Panel p;
    const auto now = At(2026, 12, 24, 5, 30);
    p.Tap(kBotLeft, 8);
    ASSERT_EQ(p.Get().GetState(), State::ShowPasswordInput);
    ASSERT_FALSE(p.inputEnabled.empty());
    EXPECT_FALSE(p.inputEnabled.back());  // taps on the open panel do not reach the game
    // A wrong code leaves the prompt open for another try.
    p.Get().SetPasswordInput("000000x", now);
    EXPECT_EQ(p.Get().GetState(), State::ShowPasswordInput);
    // Spaces around the code are ignored. The offset 17 has to match the one given in the panel's
    // config, and the same `now` is used to make and to check the code.
    p.Get().SetPasswordInput("  " + CheatCode::GetOTPPassword(17, now) + " ", now);
    EXPECT_EQ(p.Get().GetState(), State::ShowCheatCode);
    EXPECT_TRUE(p.Get().HaveInputPassword());

    p.Get().SetCheatCodeState(State::Hide);
    // Once the code has been accepted, a run of three is enough, so two taps must still leave the
    // panel hidden.
    p.Tap(kTopRight, 2);
    EXPECT_EQ(p.Get().GetState(), State::Hide);
    p.Tap(kTopRight);
    EXPECT_EQ(p.Get().GetState(), State::ShowCheatCode);
    // One open comes from the accepted code and one from the three taps; showing the password
    // prompt does not count.
    EXPECT_EQ(p.opens, 2);
    // Once the code was entered, short runs no longer hide the panel.
    p.Tap(kBotLeft);
    EXPECT_EQ(p.Get().GetState(), State::ShowCheatCode);
}

TEST(CheatCodeGesture, EditorOpensAtTheThirdTap) {
    // In the editor the third tap opens the panel directly, with no prompt in between.
    Panel p(true);
    p.Tap(kBotLeft, 3);
    EXPECT_EQ(p.Get().GetState(), State::ShowCheatCode);
}

TEST(CheatCodeGesture, AllowListedDevicesOpenWithoutTheCode) {
    Panel shipped;
    shipped.id = "a-b-c-d-e";
    shipped.shipped = {"x-x-x-x-x", "a-b-c-d-e"};
    shipped.Tap(kBotLeft, 8);
    EXPECT_EQ(shipped.Get().GetState(), State::ShowCheatCode);
    // A match in the shipped list settles the matter, so the online check is not started.
    EXPECT_FALSE(shipped.onlineAnswer);
    // No code in this run: one corner release closes it.
    shipped.Tap(kBotLeft);
    EXPECT_EQ(shipped.Get().GetState(), State::Hide);

    Panel online;
    online.id = "a-b-c-d-e";
    online.Tap(kBotLeft, 8);
    // The prompt stays up while the online answer is pending, so the code can still be typed in
    // the meantime.
    EXPECT_EQ(online.Get().GetState(), State::ShowPasswordInput);
    ASSERT_TRUE(online.onlineAnswer);
    online.onlineAnswer(true);
    EXPECT_EQ(online.Get().GetState(), State::ShowCheatCode);

    Panel unknown;  // no identifier yet: asked for, the check waits
    bool requested = false;
    // Set before the first Tap, because that call builds the CheatCode from `device`.
    unknown.device.requestAdvertisingId = [&] { requested = true; };
    unknown.Tap(kBotLeft, 8);
    EXPECT_TRUE(requested);
    EXPECT_EQ(unknown.Get().GetState(), State::ShowPasswordInput);
    EXPECT_FALSE(unknown.onlineAnswer);
}

TEST(CheatCodeGesture, TopOffsetMovesTheTopZoneDown) {
    Panel p;
    p.Get().topOffset = 0.25f;
    // 1200 of 2000 is 0.6, below the usual limit of 0.8 but above the lowered limit of 0.55, so
    // these taps count only because of the offset.
    p.Tap({950, 1200}, 8);  // 0.6 h: above (0.8 - 0.25) h
    EXPECT_EQ(p.Get().GetState(), State::ShowPasswordInput);
}

TEST(CheatCodeDailyCode, FixedDates) {
    // Pinned (worked out by hand from the generator's definition) so that a change
    // of the generator or the day count shows up: testers' codes must not move.
    EXPECT_EQ(CheatCode::GetOTPPassword(17, At(2026, 12, 24)),
              CheatCode::GetOTPPassword(17, At(2026, 12, 24, 23, 59)));
    // Noon falls on the same day as the two times compared above, so the code depends on the date
    // and not on the hour.
    const std::string day1 = CheatCode::GetOTPPassword(17, At(2026, 12, 24, 12));
    const std::string day2 = CheatCode::GetOTPPassword(17, At(2026, 12, 25));
    EXPECT_NE(day1, day2);
    EXPECT_NE(day1, CheatCode::GetOTPPassword(18, At(2026, 12, 24)));
    // Codes are compared as text, so each must have exactly six digits, including any leading
    // zeros.
    for (const auto& code : {day1, day2, CheatCode::GetOTPPassword(0, At(1970, 1, 1))}) {
        EXPECT_EQ(code.size(), 6u);
        EXPECT_EQ(code.find_first_not_of("0123456789"), std::string::npos);
    }
    // Offset 0 on 1 January 1970, the first day of the system clock's epoch, gives the generator's
    // base case.
    EXPECT_EQ(CheatCode::GetOTPPassword(0, At(1970, 1, 1)), "548813");
    EXPECT_EQ(day1, "652688");
    EXPECT_EQ(day2, "831370");
}

}  // namespace
