#pragma once
// Services the hub declares that nothing in the game uses yet: leaderboard and login,
// with their mocks.

#include <functional>
#include <map>
#include <string>

namespace Tavo {

class ILeaderBoardService {
public:
    virtual ~ILeaderBoardService() = default;
    // Connects to the platform's leaderboards; the callback gets success.
    virtual void ConnectService(std::function<void(bool)> callback) = 0;
    // The last known score on a board, or the default.
    virtual long long GetPlayerScore(const std::string& boardId, long long defaultScore) = 0;
    // Submits a score; the callback gets success.
    virtual void SubmitPlayerScore(const std::string& boardId, long long score,
                                   std::function<void(bool)> callback) = 0;
    // Shows a board (or all boards for an empty id).
    virtual void ShowLeaderBoard(const std::string& boardId) = 0;
    // Whether results are cached.
    virtual void SetIsCache(bool isCache) = 0;
};

class LeaderBoardMock : public ILeaderBoardService {
public:
    void ConnectService(std::function<void(bool)> cb) override {
        if (cb) cb(true);
    }
    long long GetPlayerScore(const std::string& boardId, long long defaultScore) override {
        auto it = m_Scores.find(boardId);
        return it == m_Scores.end() ? defaultScore : it->second;
    }
    void SubmitPlayerScore(const std::string& boardId, long long score,
                           std::function<void(bool)> cb) override {
        m_Scores[boardId] = score;
        if (cb) cb(true);
    }
    void ShowLeaderBoard(const std::string&) override {}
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
    virtual std::string GetUserId() = 0;
    virtual bool IsLoggedIn() = 0;
    virtual std::string GetUserName() = 0;
    virtual void SubmitName(const std::string& name, std::function<void(bool)> callback) = 0;
    virtual void SubmitCountry(const std::string& countryCode) = 0;
    virtual bool IsSubmitCountry() = 0;
    virtual std::string GetCountry() = 0;
    virtual void LogOut() = 0;
};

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
