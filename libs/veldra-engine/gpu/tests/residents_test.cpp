/*
 * Counts destructor runs to check that a sweep drops the device copies of freed assets and no
 * others, with each handle emptied and the assets collected before the sweep.
 */
#include "veldra-engine/engine.hpp"
#include "veldra-engine/gpu/residents.hpp"

#include <gtest/gtest.h>

namespace veldra::gpu {
namespace {

/// A device copy that counts its own end.
struct Witness {
    int* dropped;
    ~Witness() { ++*dropped; }
};

TEST(Residents, ASweepDropsTheCopiesOfFreedAssetsAlsoAfterSweepsThatFoundNothingFreed) {
    Assets<std::string> texts;
    Handle<std::string> kept = texts.add("kept");
    Handle<std::string> freed = texts.add("freed");
    const AssetId freed_id = freed.id();
    // Declared before the table, so it outlives the copies still held there at the end.
    int dropped = 0;
    Residents<Witness> residents;
    residents[kept.id()].copy = std::make_unique<Witness>(&dropped);
    residents[freed_id].copy = std::make_unique<Witness>(&dropped);

    for (int quiet = 0; quiet < 3; ++quiet)
        residents.sweep(texts);
    EXPECT_EQ(dropped, 0);

    freed = {};
    texts.collect();
    residents.sweep(texts);
    EXPECT_EQ(dropped, 1) << "the freed asset's copy goes at the first sweep after the free";
    EXPECT_TRUE(residents[kept.id()].copy);

    // The next asset takes the freed place; its entry starts without a copy.
    const Handle<std::string> next = texts.add("next");
    // Without the same index, the check below would pass on a place that never held a copy.
    ASSERT_EQ(next.id().index, freed_id.index);
    EXPECT_FALSE(residents[next.id()].copy);

    residents[next.id()].copy = std::make_unique<Witness>(&dropped);
    kept = {};
    texts.collect();
    residents.sweep(texts);
    // One from the first free plus one for `kept`; the copy in the reused place survives.
    EXPECT_EQ(dropped, 2);
    EXPECT_TRUE(residents[next.id()].copy);
}

} // namespace
} // namespace veldra::gpu
