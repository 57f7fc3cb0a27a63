#pragma once
// Services the hub declares that nothing in the game uses yet: leaderboard and login,
// with the mocks the hub binds.

#include <functional>
#include <map>
#include <string>

namespace Tavo {

// Which period a shown board covers.
enum class LeaderBoardTimeScope { AllTime = 0, Week = 1, Today = 2 };

class ILeaderBoardService {
public:
    using Callback = std::function<void(bool)>;
    // The player's score on a board as the platform answered it; success false when
    // the request failed (the score is then the default).
    using ScoreCallback = std::function<void(bool success, long long score)>;
    virtual ~ILeaderBoardService() = default;
    // Connects to the platform's leaderboards; the callback gets success.
    virtual void ConnectService(Callback callback) = 0;
    // The last known score on a board (submitted or requested), or the default.
    virtual long long GetPlayerScore(const std::string& boardId, long long defaultScore) = 0;
    // Asks the platform for the player's score on a board; the answer also becomes
    // the last known score.
    virtual void RequestPlayerScore(const std::string& boardId) = 0;
    virtual void RequestPlayerScore(const std::string& boardId, ScoreCallback callback) = 0;
    // As RequestPlayerScore, the answer announced on the controller bus instead of a
    // callback.
    virtual void RequestPlayerScoreEvent(const std::string& boardId) = 0;
    // Submits a score (to the board, optionally telling success, optionally kept for
    // a later retry when the platform cannot be reached).
    virtual void SubmitPlayerScore(const std::string& boardId, long long score) = 0;
    virtual void SubmitPlayerScore(const std::string& boardId, long long score,
                                   Callback callback) = 0;
    virtual void SubmitPlayerScore(const std::string& boardId, long long score, Callback callback,
                                   bool keepWhenOffline) = 0;
    // Shows every board, one board, one board over a period, or one board over a
    // period telling whether it could be shown.
    virtual void ShowLeaderBoard() = 0;
    virtual void ShowLeaderBoard(const std::string& boardId) = 0;
    virtual void ShowLeaderBoard(const std::string& boardId, LeaderBoardTimeScope scope) = 0;
    virtual void ShowLeaderBoard(const std::string& boardId, LeaderBoardTimeScope scope,
                                 Callback callback) = 0;
    // Whether the last connect, request or submit succeeded.
    virtual bool GetLastResult() = 0;
    // Shows every board, or one, from the scores kept while caching is on.
    virtual void ShowLeaderBoardCache() = 0;
    virtual void ShowLeaderBoardCache(const std::string& boardId) = 0;
    // Whether scores are kept on the device between connects.
    virtual void SetIsCache(bool isCache) = 0;
};

// Keeps submitted scores in memory, answers connects and submits with success, returns
// the kept score or the default, and ignores the rest.
class LeaderBoardMock : public ILeaderBoardService {
public:
    void ConnectService(Callback cb) override {
        if (cb) cb(true);
    }
    long long GetPlayerScore(const std::string& boardId, long long defaultScore) override {
        auto it = m_Scores.find(boardId);
        return it == m_Scores.end() ? defaultScore : it->second;
    }
    void RequestPlayerScore(const std::string&) override {}
    void RequestPlayerScore(const std::string&, ScoreCallback) override {}
    void RequestPlayerScoreEvent(const std::string&) override {}
    void SubmitPlayerScore(const std::string& boardId, long long score) override {
        SubmitPlayerScore(boardId, score, nullptr);
    }
    void SubmitPlayerScore(const std::string& boardId, long long score, Callback cb) override {
        m_Scores[boardId] = score;
        if (cb) cb(true);
    }
    void SubmitPlayerScore(const std::string& boardId, long long score, Callback cb,
                           bool) override {
        SubmitPlayerScore(boardId, score, std::move(cb));
    }
    void ShowLeaderBoard() override {}
    void ShowLeaderBoard(const std::string&) override {}
    void ShowLeaderBoard(const std::string&, LeaderBoardTimeScope) override {}
    void ShowLeaderBoard(const std::string&, LeaderBoardTimeScope, Callback) override {}
    bool GetLastResult() override { return true; }
    void ShowLeaderBoardCache() override {}
    void ShowLeaderBoardCache(const std::string&) override {}
    void SetIsCache(bool) override {}

private:
    std::map<std::string, long long> m_Scores;
};

class ILoginService {
public:
    virtual ~ILoginService() = default;
    // Logs in under a name; the callback gets success.
    virtual void Login(const std::string& name, std::function<void(bool)> callback,
                       bool oldNick) = 0;
    // Whether the server knows a name for this player.
    virtual void IsHaveServerName(std::function<void(bool)> callback) = 0;
    // The player's id on the server (empty while logged out).
    virtual std::string GetUserId() = 0;
    virtual bool IsLoggedIn() = 0;
    // The name the player is known by on the server.
    virtual std::string GetUserName() = 0;
    // Renames the player on the server; the callback gets success.
    virtual void SubmitName(const std::string& name, std::function<void(bool)> callback) = 0;
    // Tells the server the player's country (a two-letter code).
    virtual void SubmitCountry(const std::string& countryCode) = 0;
    // Whether a country was submitted.
    virtual bool IsSubmitCountry() = 0;
    // The submitted country code (empty when none).
    virtual std::string GetCountry() = 0;
    virtual void LogOut() = 0;
};

// Always logged in as "Cheater" with no country; every callback answers true except
// IsHaveServerName (false).
class LoginMock : public ILoginService {
public:
    void Login(const std::string&, std::function<void(bool)> cb, bool) override {
        if (cb) cb(true);
    }
    void IsHaveServerName(std::function<void(bool)> cb) override {
        if (cb) cb(false);
    }
    std::string GetUserId() override { return "Cheater"; }
    bool IsLoggedIn() override { return true; }
    std::string GetUserName() override { return "Cheater"; }
    void SubmitName(const std::string&, std::function<void(bool)> cb) override {
        if (cb) cb(true);
    }
    void SubmitCountry(const std::string&) override {}
    bool IsSubmitCountry() override { return true; }
    std::string GetCountry() override { return ""; }
    void LogOut() override {}
};

}  // namespace Tavo
