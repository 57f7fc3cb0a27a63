// ComponentMap recycling and cached id collections; MultiKeyDictionary.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "framework/component_map.h"
#include "framework/multi_key_dictionary.h"

namespace {
// Checks two containers: a map from int ids to recycled components, whose id lists are cached
// until the map changes, and a two-level dictionary whose outer operator[] creates the inner table
// on first use.
struct Cell {
    int hits = 0;
};
}  // namespace

TEST(ComponentMapTest, RemovedComponentsAreReusedAndIdCachesFollowChanges) {
    Tavo::ComponentMap<Cell> map;
    Cell* a = map.AddNew(3);
    map.AddNew(1);
    const std::vector<int>& ids = map.GetArrayObjID();
    // Ids come back in ascending order although 3 was added before 1.
    EXPECT_EQ(ids, (std::vector<int>{1, 3}));
    EXPECT_EQ(&map.GetArrayObjID(), &ids) << "the same cached collection until a change";
    EXPECT_EQ(map.GetListObjID(), (std::vector<int>{1, 3}));

    EXPECT_THROW(map.AddNew(3), std::invalid_argument);
    map.Remove(3);
    map.Remove(99);  // absent: nothing
    EXPECT_FALSE(map.IsContain(3));
    EXPECT_EQ(map.GetArrayObjID(), (std::vector<int>{1}));
    EXPECT_EQ(map.AddNew(8), a) << "recycled, not allocated";

    map.RemoveAll();
    EXPECT_EQ(map.Count(), 0u);
    // Two components were ever created: the one first used for id 3 now serves id 8, and the other
    // serves id 1. Both return to the pool.
    EXPECT_EQ(map.pool().Count(), 2u);
    EXPECT_TRUE(map.GetListObjID().empty());
    EXPECT_EQ(map.Get(1), nullptr);
}

TEST(MultiKeyDictionaryTest, FirstKeyCreatesTheInnerTable) {
    Tavo::MultiKeyDictionary<std::string, int, float> d;
    EXPECT_FALSE(d.ContainsKey("a", 1));
    EXPECT_TRUE(d["a"].empty());
    d["a"][1] = 2.5f;
    EXPECT_TRUE(d.ContainsKey("a", 1));
    EXPECT_FALSE(d.ContainsKey("a", 2));
    EXPECT_FALSE(d.ContainsKey("b", 1));
    EXPECT_FLOAT_EQ(d["a"][1], 2.5f);
}
