#pragma once
// The level path ("saga map"): a vertically scrolling list of path cells, each
// carrying a fixed number of level markers, level 1 at the bottom. It sits on the
// engine's recycling list view, so only the cells in view exist, whatever the
// number of levels.
//   Scrollers   BaseMapScroller (the list view's delegate: cells, sizes, count,
//               index mapping, delayed jump) → BaseSagaMapScroller (levels: paths
//               needed, marker states, the jump to the player's level) → HomeSagaMap
//               (the home screen's map: holds the current level above an anchor and
//               keeps the player from scrolling below it)
//   Cells       BaseMapBigItem → BaseSagaPath → HomeSagaPath
//   Markers     BaseSagaPathItem → HomeSagaItem

#include <functional>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/routine.h"
#include "engine/ui/scroll_rect.h"
#include "framework/base_game_behaviour.h"

namespace Engine {
class GameObject;
class Transform;
namespace UI {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace UI
}  // namespace Engine

namespace Tavo {

class BaseMapBigItem;
class BaseSagaPath;

// --- Cells and markers ---

class BaseMapBigItem : public Engine::Behaviour {
public:
    Engine::GameObject* header = nullptr;  // shown on the first big item
    Engine::GameObject* footer = nullptr;  // shown on the last big item
    Engine::UI::RecycledListView* Scroller = nullptr;
    std::vector<Engine::Color> m_TestColors{
        {1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 0.92156863f, 0.015686275f, 1}};

    // Contract: the true index (0 = the first big item) this cell shows.
    virtual int ScrollIndex() const { return m_ScrollIndex; }
    virtual void SetScrollIndex(int index) { m_ScrollIndex = index; }
    // Contract: the cell now shows big item `scrollIndex`; plain cells take a test tint.
    virtual void SetData(int scrollIndex);
    virtual void SetHeader(bool on);
    virtual void SetFooter(bool on);

private:
    int m_ScrollIndex = 0;
};

class BaseSagaPathItem : public BaseGameBehaviour {
public:
    Engine::UI::Text* textLevel = nullptr;
    Engine::UI::Button* button = nullptr;
    Engine::UI::Image* imageState = nullptr;

    virtual int Level() const { return m_Level; }
    virtual void SetLevel(int level) { m_Level = level; }
    // Contract: the fraction of its cell subtracted from the marker's jump point.
    virtual float JumpOffset() const { return 0.5f; }
    // Contract: the marker now stands for `level` (name, caption, click log).
    virtual void SetData(int level);
    // Contract: shows locked, current or passed.
    virtual void SetLevelState(bool isLock, bool isCurrentPlay);
    virtual void SetLevelState() {}
    // Contract: where the list must jump (fraction of the path's height at the top
    // of the view) to show this marker comfortably.
    virtual float GetJumpOffset() const;

private:
    int m_Level = 0;
};

class HomeSagaItem : public BaseSagaPathItem {
public:
    Engine::GameObject* groupPreviousLine = nullptr;
    Engine::GameObject* groupNextLine = nullptr;
    Engine::GameObject* groupCurrentLevel = nullptr;
    Engine::GameObject* groupNextLevel = nullptr;
    Engine::GameObject* groupPreviousLevel = nullptr;
    Engine::UI::Text* txtCurrentLevel = nullptr;
    Engine::UI::Text* txtNextLevel = nullptr;
    Engine::UI::Text* txtPreviousLevel = nullptr;

    // The markers on the home map are not buttons: Play starts the level.
    void SetData(int level) override;
    // Locked: the next-level look and line; current: the current look and line;
    // passed: the plain marker.
    void SetLevelState(bool isLock, bool isCurrentPlay) override;
    using BaseSagaPathItem::SetLevelState;
};

class BaseSagaPath : public BaseMapBigItem {
public:
    std::vector<BaseSagaPathItem*> listItem;  // markers in child order

    void UpdateListItem();
    virtual int MinLevel() const;
    virtual int MaxLevel() const;
    // Contract: names the cell and numbers its markers for path `scrollIndex`.
    void SetData(int scrollIndex) override;
    virtual void SetLevelProgress(int currentLevel, int maxUnlockLevel);
    virtual void SetLevelProgress() {}
    virtual float GetJumpOffset(int itemIndex) const;
};

class HomeSagaPath : public BaseSagaPath {
public:
    Engine::UI::Text* footerText = nullptr;  // the top box's caption
};

// --- Scrollers ---

class BaseMapScroller : public BaseGameBehaviour, public Engine::UI::IListViewDelegate {
public:
    static constexpr int DEFAULT_NUMBER_BIGITEM = 5;
    // Builds one cell under `parent` (the path template).
    std::function<BaseMapBigItem*(Engine::Transform* parent)> prefabBigItem;
    bool isAutoInit = false;
    bool isReverseScroll = true;
    int numberBigItem = DEFAULT_NUMBER_BIGITEM;
    Engine::UI::RecycledListView* listView = nullptr;

    int GetTrueIndex(int dataIndex) const { return ConvertIndex(dataIndex); }
    int GetScrollIndex(int trueIndex) const { return ConvertIndex(trueIndex); }
    int ConvertIndex(int index) const {
        return isReverseScroll ? numberBigItem - 1 - index : index;
    }
    int IndexLastData() const { return numberBigItem - 1; }

    // Contract: 5 big items, no jump.
    virtual void InitScroller();
    // Contract: `n` big items (5 for 0); becomes the list's delegate and reloads at the top.
    virtual void InitScroller(int n);
    // Contract: as InitScroller(n), then a jump to `jumpIndex` (logs an error for n = 0).
    virtual void InitScroller(int n, int jumpIndex, float cellOffset);
    // Contract: after one frame, jumps to the big item with that cell offset.
    virtual void JumpToIndex(int trueIndex, float cellOffset);
    virtual Engine::Routine IEnumDelayJump(int trueIndex, float cellOffset);
    // Contract: fills `cell` for data index `dataIndex` (header, footer, data).
    virtual BaseMapBigItem* GetCellView(Engine::GameObject* cell, int dataIndex);
    // Contract: height of every cell in canvas units.
    virtual float GetCellViewSize(int dataIndex);
    virtual int GetNumberOfCells() { return numberBigItem; }

    // The list view's delegate.
    int GetCount() override { return GetNumberOfCells(); }
    float GetCellSize(int index) override { return GetCellViewSize(index); }
    Engine::GameObject* CreateCell(Engine::Transform* parent) override;
    void FillCell(Engine::GameObject* cell, int index) override { GetCellView(cell, index); }

    // Places the point at `cellOffset` of data cell `dataIndex` (0 = its top) at the
    // top of the view, at once.
    void JumpToDataIndex(int dataIndex, float cellOffset);
    // The scroll position as a fraction: 0 = bottom of the list, 1 = top.
    float VerticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float value);

    void Start() override;

protected:
    Engine::UI::ScrollRect* Scroll() const { return listView ? listView->scrollRect : nullptr; }
};

class BaseSagaMapScroller : public BaseMapScroller {
public:
    // The reference screen the path template was laid out for.
    Engine::Vector2 standardFullSize{540.0f, 1170.0f};

    bool IsHaveLevelProgress() const { return m_IsHaveLevelProgress; }
    int LastLevel() const { return m_LastLevel; }
    int CurrentLevel() const { return m_CurrentLevel; }
    int MaxUnlockLevel() const { return m_MaxUnlockLevel; }
    int MaxLevelNeedToShow() const { return m_MaxLevelNeedToShow; }
    // Markers in the template path.
    int NumberLevelPerPath() const;
    // Paths needed for MaxLevelNeedToShow, rounded up.
    int NumberOfPath() const;
    int NumberLevelOnMap() const { return NumberOfPath() * NumberLevelPerPath(); }

    using BaseMapScroller::InitScroller;
    // Contract: with level progress, the paths needed and the jump to the player's level.
    void InitScroller() override;
    // Contract: the base cell, with the marker states of the level progress.
    // Levels ahead of the player's level the map shows.
    static constexpr int kLevelsAhead = 30;
    // How far the map reaches for a player level: 30 levels ahead, but not past the
    // last designed level unless the player already is.
    static int LevelsToShow(int playerLevel, int lastDesignedLevel);

    BaseMapBigItem* GetCellView(Engine::GameObject* cell, int dataIndex) override;
    // Contract: the base size scaled to the scroller against the reference screen.
    float GetCellViewSize(int dataIndex) override;
    virtual void SetLevelProgress(int currentLevel, int maxUnlockLevel, int maxLevelNeedToShow);
    // Contract: jumps so that the marker of MaxUnlockLevel is in view.
    virtual void JumpToLevelProgress();

protected:
    // A template path, built once (off screen) to read the layout every path shares.
    BaseSagaPath* TemplatePath() const;

private:
    bool m_IsHaveLevelProgress = false;
    int m_LastLevel = 0;
    int m_CurrentLevel = 1;
    int m_MaxUnlockLevel = 1;
    int m_MaxLevelNeedToShow = 1;
    mutable BaseSagaPath* m_TemplatePath = nullptr;
};

class HomeSagaMap : public BaseSagaMapScroller {
public:
    // Height of one path cell in canvas units: ten levels 140 apart, about seven
    // in view at once.
    static constexpr float kPathHeight = 1400.0f;
    // Space below level 1 so that it can rise above the play button.
    static constexpr float kBottomPadding = 250.0f;
    // Space above the top path for the box that ends the map.
    static constexpr float kTopPadding = 260.0f;

    Engine::UI::RectTransform* m_AnchorPoint = nullptr;
    float m_Offset = 0.0f;
    float m_MinVerticalScrollRectValue = 0.0f;
    Engine::GameObject* bottomPadding = nullptr;
    // The player's level whose marker the clamp holds (the player record's level).
    std::function<int()> currentLevelSource;
    // The last level the catalogue holds (0: unknown). Markers past it and past the
    // player's level are not shown, and the box over the map says more are coming.
    int lastDesignedLevel = 0;

    // Levels ahead of the player's level the map shows.
    static constexpr int kLevelsAhead = 30;
    // How far the map reaches for a player level: 30 levels ahead, but not past the
    // last designed level unless the player already is.
    static int LevelsToShow(int playerLevel, int lastDesignedLevel);

    BaseMapBigItem* GetCellView(Engine::GameObject* cell, int dataIndex) override;
    float GetCellViewSize(int dataIndex) override;
    void JumpToLevelProgress() override;
    void SetOffsetFromPoint(Engine::UI::RectTransform* anchorPoint, float offset);
    // Holds the current level's marker `m_Offset` above the anchor: the lowest
    // allowed scroll position, tweened to at once.
    void CalculateMinOffsetValue();
    // The current level marker's height from the bottom of the content (0: none).
    float GetAnchorCurrentLevelAnchorPos() const;
    Engine::UI::RectTransform* GetCurrentLevelUI() const;
    void AdjustForLowLevel();
    void AdjustForHighLevel();

    // Contract: every frame; a position below the lowest allowed one springs back.
    void LateUpdate() override;

private:
    void OnScrollValueChanged(float value);
    // Height of `object`'s centre above the bottom of the scroll content.
    float HeightInContent(const Engine::GameObject* object) const;
    std::string ClampTweenId() const;
};

}  // namespace Tavo
