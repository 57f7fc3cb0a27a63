#pragma once
// The level catalogue: level numbers to catalogue ids and documents, the loop past
// the last level, and the lookup that skips a level that cannot be built.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/json_record.h"
#include "level_data/level_check.h"

namespace Tavo::Features::GamePlay {

class LevelConfigModel {
public:
    std::int32_t id = 0;    // level id, from 1
    std::string textAsset;  // the document's file, relative to the catalogue's dataFolder

    // The document's text. A catalogue keeps only the texts of levels asked for:
    // the others are read from their file when first asked for (see
    // OriginalLevelConfig::LoadTexts); a file gone since reads as "" (logged).
    // The catalogue's own readers (the check, the loader) release the text once
    // parsed, so the reference lasts until the next check or load of this level.
    const std::string& GetText() const;
    void SetText(std::string text);
    // Where the text is read from when asked for (set by LoadTexts).
    void SetSource(std::filesystem::path path);
    // Drops a text that can be read again from its file.
    void ReleaseText() const;

    static void DescribeJson(Engine::Json::Shape<LevelConfigModel>& s) {
        s.Field("id", &LevelConfigModel::id).Field("textAsset", &LevelConfigModel::textAsset);
    }

private:
    mutable std::string m_Text;
    mutable bool m_Loaded = true;
    std::filesystem::path m_Source;
};

class OriginalLevelConfig {
public:
    // Past the last entry, play loops over the ids from this one to the last.
    static constexpr std::int32_t kFirstLoopedLevelID = 10;

    std::string dataFolder;                       // folder of the documents, under the assets
    std::vector<std::string> listLevelDataFiles;  // the documents, in level order
    std::vector<LevelConfigModel> levelData;      // the entries

    // The document text for a level number ("" when the catalogue has no entry).
    std::string GetLevelDataInString(int levelNumber) const;
    // The catalogue id for a level number: the number itself up to the last entry,
    // then ids 10…count in a loop. A catalogue of nine entries or fewer loops over
    // all of them.
    std::int32_t GetLevelID(int levelNumber) const;
    // The first entry with that id, or nullptr.
    const LevelConfigModel* GetLevelConfigModel(std::int32_t id) const;
    // Rebuilds levelData from listLevelDataFiles (entry i gets id i + 1).
    void ConvertToLevelConfigModel();
    // level when level <= last, else first + (level - last - 1) mod (last + 1 - first).
    static int GetCurrentLevel(int level, int lastLevel, int firstLoopedLevel);

    // Reads every entry's document from assetsRoot/dataFolder. A missing file is
    // logged and leaves that entry's text empty (the level then cannot be built).
    // Returns whether every document was read. Texts are not kept: each is read
    // again when its level is asked for.
    bool LoadTexts(const std::filesystem::path& assetsRoot);

    // The level check of one entry (cached; the issues are logged once as errors).
    const std::vector<LevelIssue>& CheckLevel(std::int32_t id) const;
    bool IsLevelPlayable(std::int32_t id) const;
    // The id to play for a level number: its own id when that level can be built,
    // otherwise the next catalogue id that can (after the last entry the search goes
    // on from the first looped id), logged as an error. nullopt when no level can.
    std::optional<std::int32_t> GetPlayableLevelID(int levelNumber) const;

    // Plays `text` for entry `id` from now on (kept in memory, checked again when
    // next asked for). False when the catalogue has no such entry.
    bool ReplaceLevelText(std::int32_t id, std::string text);
    // Edited documents saved in `folder` (a data folder's "levels"), under the
    // entry's file name, play in place of the shipped ones. One that cannot be read
    // or does not pass the level check is logged and the shipped one plays. Returns
    // the ids of the entries now read from `folder`.
    std::vector<std::int32_t> UseDocumentOverrides(const std::filesystem::path& folder);

    // How an entry is named in messages: "level 12 (level_012.json)".
    std::string DescribeLevel(std::int32_t id) const;

    static void DescribeJson(Engine::Json::Shape<OriginalLevelConfig>& s) {
        s.Field("dataFolder", &OriginalLevelConfig::dataFolder)
            .Field("listLevelDataFiles", &OriginalLevelConfig::listLevelDataFiles)
            .Field("levelData", &OriginalLevelConfig::levelData);
    }

private:
    mutable std::map<std::int32_t, std::vector<LevelIssue>> m_CheckCache;
};

}  // namespace Tavo::Features::GamePlay
