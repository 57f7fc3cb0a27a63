/*
 * Keeps the highest and lowest score of each board under separate keys in the data store, and
 * sends the kept value, not the latest one, to the leaderboard.
 */
#include "services/score_service.h"

namespace Tavo {

int ScoreModule::GetBestHighScore(const std::string& boardId, int defaultScore) {
    return m_Data.GetInt(HighKey(boardId), defaultScore);
}

int ScoreModule::GetBestLowScore(const std::string& boardId, int defaultScore) {
    return m_Data.GetInt(LowKey(boardId), defaultScore);
}

bool ScoreModule::SetNewBestHighScore(const std::string& boardId, int score) {
    const std::string key = HighKey(boardId);
    // HasKey lets a first score in whatever its value, even a negative one. A tie is no new best:
    // with 50 kept, 50 returns false and 51 is stored.
    if (m_Data.HasKey(key) && m_Data.GetInt(key, score) >= score) return false;
    m_Data.SetInt(key, score);
    return true;
}

bool ScoreModule::SetNewBestLowScore(const std::string& boardId, int score) {
    const std::string key = LowKey(boardId);
    if (m_Data.HasKey(key) && m_Data.GetInt(key, score) <= score) return false;
    m_Data.SetInt(key, score);
    return true;
}

void ScoreModule::Submit(const std::string& key, const std::string& boardId) {
    if (!m_Data.HasKey(key)) return;
    m_LeaderBoard.SubmitPlayerScore(boardId, m_Data.GetInt(key, 0), nullptr);
}

void ScoreModule::SubmitBestHighScore(const std::string& boardId) {
    Submit(HighKey(boardId), boardId);
}

void ScoreModule::SubmitBestLowScore(const std::string& boardId) {
    Submit(LowKey(boardId), boardId);
}

void ScoreModule::SubmitBestHighScore2(const std::string& boardId, int score) {
    // The result is ignored on purpose of the contract: with 100 kept, a score of 80 still submits
    // 100.
    SetNewBestHighScore(boardId, score);
    SubmitBestHighScore(boardId);
}

}  // namespace Tavo
