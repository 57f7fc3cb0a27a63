/*
 * Turns a player's level number into the id of an entry whose document passes the level check,
 * holding document texts only while they are needed. The number becomes an id, the id finds a
 * model, the model reads its file on demand, and the verdict is cached by id; an id with errors
 * sends the search on to others. A change to an entry's text or source must also drop its cached
 * verdict, or the old one still decides. Edited documents go in after LoadTexts, which sets every
 * entry's text again.
 */
#include "level_data/original_level_config.h"

#include "engine/log.h"
#include "level_data/asset_locator.h"

namespace Tavo::Features::GamePlay {

const std::string& LevelConfigModel::GetText() const {
    if (!m_Loaded) {
        // Marked before the read, so a failed read gives "" and is logged once, not on every call;
        // only ReleaseText makes the next call try again.
        m_Loaded = true;
        std::string why;
        if (auto text = AssetLocator::ReadText(m_Source, &why)) {
            m_Text = std::move(*text);
        } else {
            m_Text.clear();
            Engine::Debug::LogError("Level document for level " + std::to_string(id) +
                                    " cannot be read: " + m_Source.string() + ": " + why);
        }
    }
    return m_Text;
}

void LevelConfigModel::SetText(std::string text) {
    m_Text = std::move(text);
    m_Loaded = true;
    // With no source, ReleaseText does nothing, so a text held only in memory survives the check
    // and the load.
    m_Source.clear();
}

void LevelConfigModel::SetSource(std::filesystem::path path) {
    m_Source = std::move(path);
    // Comes after the source is set: with the old source still empty, ReleaseText would return
    // early and leave the old text in use.
    ReleaseText();
}

void LevelConfigModel::ReleaseText() const {
    if (m_Source.empty()) return;
    // Swapping with a temporary gives the buffer back, where clear() would normally keep its
    // capacity.
    std::string().swap(m_Text);
    m_Loaded = false;
}

std::string OriginalLevelConfig::GetLevelDataInString(int levelNumber) const {
    const auto* model = GetLevelConfigModel(GetLevelID(levelNumber));
    return model ? model->GetText() : std::string();
}

std::int32_t OriginalLevelConfig::GetLevelID(int levelNumber) const {
    const int count = static_cast<int>(levelData.size());
    // Numbers up to the count, zero and negatives included, pass through unchanged. Returning
    // early for an empty catalogue also avoids a zero divisor in GetCurrentLevel.
    if (levelNumber <= count || count == 0) return levelNumber;
    if (count > kFirstLoopedLevelID - 1)
        return GetCurrentLevel(levelNumber, count, kFirstLoopedLevelID);
    return GetCurrentLevel(levelNumber, count, 1);
}

const LevelConfigModel* OriginalLevelConfig::GetLevelConfigModel(std::int32_t id) const {
    for (const auto& model : levelData)
        if (model.id == id) return &model;
    return nullptr;
}

void OriginalLevelConfig::ConvertToLevelConfigModel() {
    levelData.clear();
    for (std::size_t i = 0; i < listLevelDataFiles.size(); ++i) {
        // A new model has no source and counts as loaded, so its text is "" until LoadTexts runs.
        LevelConfigModel model;
        model.id = static_cast<std::int32_t>(i + 1);
        model.textAsset = listLevelDataFiles[i];
        levelData.push_back(std::move(model));
    }
    m_CheckCache.clear();
}

int OriginalLevelConfig::GetCurrentLevel(int level, int lastLevel, int firstLoopedLevel) {
    if (level <= lastLevel) return level;
    // With 12 entries looping from 10, level 13 gives 10 + 0 % 3 = 10, level 15 gives 12 and level
    // 16 is back at 10. The first looped level must not be above the last, or the divisor is zero
    // or negative.
    return firstLoopedLevel + (level - lastLevel - 1) % (lastLevel + 1 - firstLoopedLevel);
}

bool OriginalLevelConfig::LoadTexts(const std::filesystem::path& assetsRoot) {
    bool all = true;
    for (auto& model : levelData) {
        // The catalogue is data: its paths may only name documents inside the assets.
        std::string why;
        const auto relative = std::filesystem::path(dataFolder) / model.textAsset;
        std::optional<std::string> text;
        auto path = AssetLocator::ConfinedPath(assetsRoot, relative, &why);
        if (path) text = AssetLocator::ReadText(*path, &why);
        if (text) {
            // Read once to report a bad catalogue at start; kept only when asked for.
            model.SetSource(*path);
        } else {
            Engine::Debug::LogError("Level document for level " + std::to_string(model.id) +
                                    " cannot be read: " + relative.string() + ": " + why);
            // This clears any earlier source too, so the entry stays empty instead of being read
            // again.
            model.SetText("");
            all = false;
        }
    }
    m_CheckCache.clear();
    return all;
}

bool OriginalLevelConfig::ReplaceLevelText(std::int32_t id, std::string text) {
    for (auto& model : levelData)
        if (model.id == id) {
            model.SetText(std::move(text));
            m_CheckCache.erase(id);
            return true;
        }
    return false;
}

std::vector<std::int32_t> OriginalLevelConfig::UseDocumentOverrides(
    const std::filesystem::path& folder) {
    std::vector<std::int32_t> used;
    std::error_code ec;
    if (folder.empty() || !std::filesystem::is_directory(folder, ec)) return used;
    for (auto& model : levelData) {
        std::string why;
        auto path = AssetLocator::ConfinedPath(folder, model.textAsset, &why);
        if (!path || !std::filesystem::exists(*path, ec)) continue;
        auto text = AssetLocator::ReadText(*path, &why);
        if (!text) {
            Engine::Debug::LogError("Edited document for " + DescribeLevel(model.id) +
                                    " cannot be read: " + path->string() + ": " + why);
            continue;
        }
        const auto issues = LevelDocumentCheck::Check(*text, path->string());
        // Tested before the source changes, so a rejected edit leaves the entry as it was.
        if (LevelDocumentCheck::HasErrors(issues)) {
            for (const auto& issue : issues)
                if (issue.severity == IssueSeverity::Error)
                    Engine::Debug::LogError(issue.ToString());
            Engine::Debug::LogError("Edited document for " + DescribeLevel(model.id) +
                                    " is not played: " + path->string());
            continue;
        }
        model.SetSource(*path);
        m_CheckCache.erase(model.id);
        used.push_back(model.id);
        Engine::Debug::Log(DescribeLevel(model.id) + " plays the edited document " +
                           path->string());
    }
    return used;
}

std::string OriginalLevelConfig::DescribeLevel(std::int32_t id) const {
    const auto* model = GetLevelConfigModel(id);
    std::string name = "level " + std::to_string(id);
    if (model && !model->textAsset.empty()) name += " (" + model->textAsset + ")";
    return name;
}

// The reference points into the map: it stays good while other ids are checked, but not after this
// id is erased or the cache is cleared.
const std::vector<LevelIssue>& OriginalLevelConfig::CheckLevel(std::int32_t id) const {
    if (auto it = m_CheckCache.find(id); it != m_CheckCache.end()) return it->second;
    std::vector<LevelIssue> issues;
    if (const auto* model = GetLevelConfigModel(id)) {
        issues = LevelDocumentCheck::Check(model->GetText(), DescribeLevel(id));
        // The verdict is kept; the text is read again by whoever builds the level.
        model->ReleaseText();
    } else {
        issues.push_back({IssueSeverity::Error, DescribeLevel(id), "$",
                          "expected a catalogue entry with this id"});
    }
    // Reached only when no verdict was cached, so each verdict logs its errors once; issues of
    // other severities stay in the list unlogged.
    for (const auto& issue : issues)
        if (issue.severity == IssueSeverity::Error) Engine::Debug::LogError(issue.ToString());
    return m_CheckCache.emplace(id, std::move(issues)).first->second;
}

bool OriginalLevelConfig::IsLevelPlayable(std::int32_t id) const {
    return !LevelDocumentCheck::HasErrors(CheckLevel(id));
}

std::optional<std::int32_t> OriginalLevelConfig::GetPlayableLevelID(int levelNumber) const {
    const std::int32_t id = GetLevelID(levelNumber);
    if (IsLevelPlayable(id)) return id;

    const auto count = static_cast<std::int32_t>(levelData.size());
    const std::int32_t loopStart = count >= kFirstLoopedLevelID ? kFirstLoopedLevelID : 1;
    std::vector<std::int32_t> candidates;
    for (std::int32_t next = id + 1; next <= count; ++next)
        candidates.push_back(next);
    // With 12 entries and id 11 the order is 12, then 10; ids 1 to 9 are not tried. For id 5 the
    // first loop gives 6 to 12 and this one adds nothing. The bound on count matters for an empty
    // catalogue, where it keeps out ids that have no entry.
    for (std::int32_t next = loopStart; next < id && next <= count; ++next)
        candidates.push_back(next);
    for (std::int32_t next : candidates) {
        if (!IsLevelPlayable(next)) continue;
        Engine::Debug::LogError(DescribeLevel(id) + " cannot be built; playing " +
                                DescribeLevel(next) + " in its place");
        return next;
    }
    Engine::Debug::LogError(DescribeLevel(id) + " cannot be built and no other level can");
    return std::nullopt;
}

}  // namespace Tavo::Features::GamePlay
