#pragma once
// EventList: every event name of the three buses. Names are compared exactly and
// case-sensitively; the values mix "GamePlay." and "Gameplay." on purpose and must
// be used as written here.
//
// Sections: controller bus, gameplay dispatcher, data-change observer, declared but
// unused names.

#include <string_view>

namespace Tavo::EventList {

// --- Controller bus (EventController) ---
inline constexpr std::string_view SAVE_DATA = "SAVE_DATA";
inline constexpr std::string_view NONE = "NONE";

namespace GamePlay {
// Controller bus.
inline constexpr std::string_view NEW_GAME = "GamePlay.NEW_GAME";  // p0: LevelType (optional)
inline constexpr std::string_view LEVEL_WIN = "GamePlay.LEVEL_WIN";
inline constexpr std::string_view LEVEL_LOSE = "GamePlay.LEVEL_LOSE";  // p0: LoseType
inline constexpr std::string_view LEVEL_SKIP = "GamePlay.LEVEL_SKIP";
inline constexpr std::string_view LEVEL_CONTINUE = "GamePlay.LEVEL_CONTINUE";
inline constexpr std::string_view APPLY_AB_TEST = "GamePlay.APPLY_AB_TEST";
inline constexpr std::string_view END_LEVEL_ADS = "GamePlay.END_LEVEL_ADS";

// Gameplay dispatcher (EventDispatcher); payloads are the gameplay event records.
inline constexpr std::string_view BLOCK_LANDING = "GamePlay.BLOCK_LANDING";
inline constexpr std::string_view UPDATE_GAMEPLAY_AREA = "GamePlay.UPDATE_GAMEPLAY_AREA";
inline constexpr std::string_view UPDATE_NEW_LEVEL_OBJECTIVES =
    "Gameplay.UPDATE_NEW_LEVEL_OBJECTIVES";
inline constexpr std::string_view UPDATE_MOVE_COUNT = "Gameplay.UpdateMoveCount";  // int
inline constexpr std::string_view DROP_A_BLOCK = "Gameplay.DROP_A_BLOCK";
inline constexpr std::string_view COMPLETE_TUTORIAL = "Gameplay.COMPLETE_TUTORIAL";
inline constexpr std::string_view MERGED_JELLY_BLOCKS = "Gameplay.MERGED_JELLY_BLOCKS";
inline constexpr std::string_view RESOLVED_CANDY_BLOCK = "Gameplay.RESOLVED_CANDY_BLOCK";
inline constexpr std::string_view RESOLVED_FROZEN_BLOCK = "Gameplay.RESOLVED_FROZEN_BLOCK";
inline constexpr std::string_view RESOLVED_WOODEN_BOX = "Gameplay.RESOLVED_WOODEN_BOX";
inline constexpr std::string_view COMPLETE_MERGE_ANIMATION = "Gameplay.COMPLETE_MERGE_ANIMATION";
inline constexpr std::string_view SPAWN_NEXT_BLOCK = "Gameplay.SPAWN_NEXT_BLOCK";
inline constexpr std::string_view GET_COMBO_JELLY_BLOCK = "Gameplay.GET_COMBO_JELLY_BLOCK";  // int
inline constexpr std::string_view USE_HELPER_BY_USER = "Gameplay.USE_HELPER_BY_USER";
inline constexpr std::string_view UPDATE_CURRENCY = "Gameplay.UPDATE_CURRENCY";
inline constexpr std::string_view UPDATE_BANNER_HEIGHT = "Gameplay.UPDATE_BANNER_HEIGHT";

// Data-change observer (Observer), always notified without data.
inline constexpr std::string_view GOLD_CHANGE = "GamePlay.GOLD_CHANGE";
inline constexpr std::string_view HELPER_RAINBOW_BLOCK_CHANGE =
    "GamePlay.HELPER_RAINBOW_BLOCK_CHANGE";
inline constexpr std::string_view HELPER_SHUFFLE_CHANGE = "GamePlay.HELPER_SHUFFLE_CHANGE";

// Declared, raised and heard by nothing in this game.
inline constexpr std::string_view SPAWN_ALLY = "GamePlay.SPAWN_ALLY";
inline constexpr std::string_view SPAWN_ENEMY = "GamePlay.SPAWN_ENEMY";
inline constexpr std::string_view LEVEL_CLEAR = "GamePlay.LEVEL_CLEAR";
}  // namespace GamePlay

namespace Service {
inline constexpr std::string_view INIT_AD_DONE = "Service.INIT_AD_DONE";  // sender: hub or none
inline constexpr std::string_view FIREBASE_LOADED = "Service.FIREBASE_LOADED";
inline constexpr std::string_view FACEBOOK_LOADED = "Service.FACEBOOK_LOADED";
inline constexpr std::string_view REMOTE_CONFIG_LOADED = "Service.REMOTE_CONFIG_LOADED";
inline constexpr std::string_view LOAD_SCENE = "Service.LOAD_SCENE";
inline constexpr std::string_view UPDATE_TIME_SERVER = "Service.UPDATE_TIME_SERVER";
inline constexpr std::string_view COUNT_ONE_SEC = "Service.COUNT_ONE_SEC";
// p0: 64-bit count of interstitials shown so far (1 to 99).
inline constexpr std::string_view PUSH_SHOW_INTER = "Service.PUSH_SHOW_INTER";
inline constexpr std::string_view ON_ADD_ANALYTIC_SAVE_DATA = "Service.ON_ADD_ANALYTIC_SAVE_DATA";

// Declared, raised and heard by nothing in this game.
inline constexpr std::string_view INIT_DONE = "Service.INIT_DONE";
inline constexpr std::string_view LOGIN_DONE = "Service.LOGIN_DONE";
inline constexpr std::string_view SHOW_INTER_DONE = "Service.SHOW_INTER_DONE";
inline constexpr std::string_view SHOW_REWARD = "Service.SHOW_REWARD";
}  // namespace Service

// Declared, raised and heard by nothing in this game.
namespace Leaderboard {
inline constexpr std::string_view SHOW_LEADERBOARD = "Leaderboard.SHOW_LEADERBOARD";
inline constexpr std::string_view LOAD_DATA_FROM_SERVER = "Leaderboard.LOAD_DATA_FROM_SERVER";
inline constexpr std::string_view PUSH_PLAYER_DATA = "Leaderboard.PUSH_PLAYER_DATA";
}  // namespace Leaderboard

}  // namespace Tavo::EventList
