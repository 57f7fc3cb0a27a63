#pragma once
// IScoreService: best scores per board, kept on the device and submitted to the
// leaderboard; ScoreModule keeps them in a data store (the hub gives it the
// encrypted one) under "Score.High." / "Score.Low." + board id. Nothing in the game
// keeps scores yet; the hub binds it so a feature can.

#include <string>

#include "flow/storage/data_service.h"
#include "services/social_services.h"

namespace Tavo {

class IScoreService {
public:
    virtual ~IScoreService() = default;
    // The best (highest) score kept for the board, or the default (0) when none.
    virtual int GetBestHighScore(const std::string& boardId) = 0;
    virtual int GetBestHighScore(const std::string& boardId, int defaultScore) = 0;
    // The best (lowest) score kept for the board, or the default (0) when none.
    virtual int GetBestLowScore(const std::string& boardId) = 0;
    virtual int GetBestLowScore(const std::string& boardId, int defaultScore) = 0;
    // Keeps the score when it beats the kept one (or none is kept); true when kept.
    virtual bool SetNewBestHighScore(const std::string& boardId, int score) = 0;
    virtual bool SetNewBestLowScore(const std::string& boardId, int score) = 0;
    // Submits the kept best score of the board to the leaderboard (none kept: nothing).
    virtual void SubmitBestHighScore(const std::string& boardId) = 0;
    virtual void SubmitBestLowScore(const std::string& boardId) = 0;
    // Keeps the score when it is a new best, then submits the kept best.
    virtual void SubmitBestHighScore2(const std::string& boardId, int score) = 0;
    // The score kept on this device for the board (high scores), 0 when none.
    virtual int GetLocalScore(const std::string& boardId) = 0;
    // The leaderboard's last known score of the player on the board, 0 when none.
    virtual long long GetServerScore(const std::string& boardId) = 0;
};

class ScoreModule : public IScoreService {
public:
    // Both must outlive the module (the hub owns all three).
    ScoreModule(IDataService& data, ILeaderBoardService& leaderBoard)
        : m_Data(data), m_LeaderBoard(leaderBoard) {}

    int GetBestHighScore(const std::string& boardId) override {
        return GetBestHighScore(boardId, 0);
    }
    int GetBestHighScore(const std::string& boardId, int defaultScore) override;
    int GetBestLowScore(const std::string& boardId) override { return GetBestLowScore(boardId, 0); }
    int GetBestLowScore(const std::string& boardId, int defaultScore) override;
    bool SetNewBestHighScore(const std::string& boardId, int score) override;
    bool SetNewBestLowScore(const std::string& boardId, int score) override;
    void SubmitBestHighScore(const std::string& boardId) override;
    void SubmitBestLowScore(const std::string& boardId) override;
    void SubmitBestHighScore2(const std::string& boardId, int score) override;
    int GetLocalScore(const std::string& boardId) override { return GetBestHighScore(boardId); }
    long long GetServerScore(const std::string& boardId) override {
        return m_LeaderBoard.GetPlayerScore(boardId, 0);
    }

    static std::string HighKey(const std::string& boardId) { return "Score.High." + boardId; }
    static std::string LowKey(const std::string& boardId) { return "Score.Low." + boardId; }

private:
    void Submit(const std::string& key, const std::string& boardId);
    IDataService& m_Data;
    ILeaderBoardService& m_LeaderBoard;
};

}  // namespace Tavo
