#pragma once
// The home map's path template: the cell the list view makes for every path.

namespace Engine {
class Transform;
}

namespace Tavo {

class HomeSagaPath;

// Level markers on one path.
inline constexpr int kMarkersPerPath = 10;

// Builds one path cell (markers, trails, start sign, top box) under `parent`.
HomeSagaPath* BuildHomeSagaPath(Engine::Transform* parent);

}  // namespace Tavo
