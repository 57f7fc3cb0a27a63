// The live-object table behind FindByInstanceID: objects are found while they live
// and never after, through runs that fill and empty whole stretches of ids, as
// pooled templates and scene loads do.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/object.h"

using namespace Engine;

namespace {
struct Plain : Object {};

std::vector<std::unique_ptr<Plain>> MakeRun(int count) {
    std::vector<std::unique_ptr<Plain>> run;
    for (int i = 0; i < count; ++i)
        run.push_back(std::make_unique<Plain>());
    return run;
}

// Every object of `run` that is still held is found under its id, and the ids
// of dropped ones answer nothing.
void ExpectFoundExactly(const std::vector<std::unique_ptr<Plain>>& run, const std::vector<int>& ids,
                        const char* when) {
    for (size_t i = 0; i < run.size(); ++i) {
        Object* expected = run[i].get();
        EXPECT_EQ(Object::FindByInstanceID(ids[i]), expected) << when << ", object " << i;
        EXPECT_EQ(Object::IsAlive(ids[i]), expected != nullptr) << when << ", object " << i;
    }
}

std::vector<int> IdsOf(const std::vector<std::unique_ptr<Plain>>& run) {
    std::vector<int> ids;
    for (const auto& o : run)
        ids.push_back(o->GetInstanceID());
    return ids;
}
}  // namespace

TEST(LiveObjectsTest, FoundWhileAliveThroughRunsThatFillAndEmptyWholeStretchesOfIds) {
    auto first = MakeRun(1500);
    const std::vector<int> firstIds = IdsOf(first);
    ExpectFoundExactly(first, firstIds, "all made");

    // Every other one goes, then a long stretch in the middle goes entirely.
    for (size_t i = 0; i < first.size(); i += 2)
        first[i].reset();
    ExpectFoundExactly(first, firstIds, "every other one gone");
    for (size_t i = 200; i < 1300; ++i)
        first[i].reset();
    ExpectFoundExactly(first, firstIds, "a stretch gone");

    // New objects after the gaps get new ids; old survivors are still found.
    auto second = MakeRun(700);
    const std::vector<int> secondIds = IdsOf(second);
    EXPECT_GT(secondIds.front(), firstIds.back()) << "ids are never reused";
    ExpectFoundExactly(first, firstIds, "after more were made");
    ExpectFoundExactly(second, secondIds, "the new run");

    // The newest object goes while its stretch of ids is still being handed out.
    second.back().reset();
    auto third = MakeRun(3);
    ExpectFoundExactly(second, secondIds, "newest gone");
    ExpectFoundExactly(third, IdsOf(third), "made after the newest went");

    for (int unknown : {0, -1, secondIds.back() + 100000})
        EXPECT_EQ(Object::FindByInstanceID(unknown), nullptr) << unknown;
}
