#pragma once
// The level generator: from one design slot (board size, colours, mechanic mix,
// start layout, objective sizes and the human-like win rate wanted) it proposes
// documents, plays each with the human-like bot, sets the move budget so that the
// win rate lands in the wanted band, and keeps the candidate nearest the band's
// middle. Only documents that lint clean (no error, no warning) are kept.
//
// The budget is found in one pass: the bot never looks at the moves left, so a
// game played with a generous budget makes the same drops as with any smaller one;
// the moves each winning game took give the win rate of every budget at once.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "level_data/custom_level_config.h"
#include "level_data/game_config.h"

namespace WobbleLevels {

struct SlotSpec {
    int level = 2;  // place on the path (the move budget rule depends on it)
    int width = 6;
    int height = 9;  // the hidden top row included
    int colours = 3;
    std::string layout = "rows";  // rows towers stairs cup pyramid gap checker walls
    int startRows = 2;
    int jellies = 30;    // any-colour jelly objective (0: none)
    bool candy = false;  // candies generated and placed
    int candies = 0;     // candy objective
    int ice = 0;         // iced start containers, all of level iceLevel
    int iceLevel = 1;
    int wood = 0;  // wooden boxes of level woodLevel
    int woodLevel = 1;
    int tie = 0;            // 3 to 5: a tie square over that many start containers
    int colourTargets = 0;  // colour objectives (1 or 2) of colourAmount each
    int colourAmount = 0;
    int rainbow = 0;   // rainbow quarters in the start layout
    int moves = 0;     // about how many moves a win should take (0: any)
    double low = 0.6;  // wanted human-like win rate band
    double high = 0.85;
    std::uint32_t seed = 1;
    bool keep = false;  // ship the current catalogue level unchanged
};

struct GeneratedLevel {
    std::string document;  // the level document's text
    std::optional<Tavo::Features::LevelV2::CustomLevelModel> override;
    double winRate = 0.0;  // human-like, on the generator's own seeds
    int budget = 0;
    int candidatesTried = 0;
    std::string note;  // what happened, for the designer
};

struct GeneratorSettings {
    int candidates = 4;
    int seeds = 40;
    std::uint32_t firstSeed = 1001;  // apart from the report's seeds
};

// Why a slot to generate cannot be built (board size, colours, tie, band...); empty
// when it can.
std::string WhySlotUnusable(const SlotSpec& s);
// Reads a plan: a JSON list of slots with the SlotSpec field names.
std::optional<std::vector<SlotSpec>> ReadPlan(const std::string& text, std::string* error);

// Generates one slot; nullopt with the reason in `note` when no candidate could be
// brought into the band. Needs a configured headless runtime (see RunGenerator).
std::optional<GeneratedLevel> GenerateSlot(const SlotSpec& slot, const GeneratorSettings& settings,
                                           const Tavo::GameConfig& shipped, std::string* note);

}  // namespace WobbleLevels
