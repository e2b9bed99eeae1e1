/*
 * Checks the life of an asset from its first handle to the reuse of its slot, and which accesses
 * count as edits.
 */
#include "veldra-engine/engine.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace veldra {
namespace {

using testing::ElementsAre;

TEST(Assets, LiveAsLongAsTheirLastHandleAndReportEachChangeOnce) {
    // Declared before `app` and so destroyed after it, which makes this handle's release run when
    // the store is already gone.
    Handle<std::string> survivor;
    App app;
    app.add_plugin<AssetPlugin<std::string>>();
    std::vector<AssetChange> changes;
    // `Render` follows `Last`, where the events are sent, so they are read within the same frame.
    app.add(Render, [&](MessageReader<AssetEvent<std::string>> events) {
        for (const auto& event : events.read())
            changes.push_back(event.change);
    });
    auto& texts = app.world().edit_resource<Assets<std::string>>();

    Handle<std::string> handle = texts.add("a");
    const AssetId id = handle.id();
    const Entity user = app.world().spawn(handle);
    EXPECT_EQ(handle.use_count(), 2u);
    *texts.edit(handle) += "b";
    app.update();
    *texts.edit(handle) += "c";
    *texts.edit(handle) += "d";
    // The component on `user` still holds a handle, so the asset survives this frame, and its two
    // edits give a single `Modified`.
    handle = {};
    app.update();
    EXPECT_EQ(*texts.get(id), "abcd");

    app.world().despawn(user);
    app.update();
    EXPECT_THAT(changes, ElementsAre(AssetChange::Added, AssetChange::Modified, AssetChange::Removed));
    // The new asset may take the same index, but under a higher generation, so the old `id` finds
    // nothing.
    survivor = texts.add("takes the freed place, and outlives the store");
    EXPECT_EQ(texts.get(id), nullptr);
    EXPECT_FALSE(texts.handle(id));
}

TEST(Assets, CountEveryEditOfAnyAssetButNoneThatTheirUsersCannotTell) {
    Assets<std::string> texts;
    const Handle<std::string> first = texts.add("a");
    const Handle<std::string> second = texts.add("b");
    EXPECT_EQ(texts.edits(), 0u) << "adding is not editing";
    *texts.edit(first) += "c";
    *texts.edit(second) += "d";
    *texts.edit(first) += "e";
    EXPECT_EQ(texts.edits(), 3u);
    texts.edit_unseen(first.id())->clear();
    (void)texts.get(second);
    EXPECT_EQ(texts.edits(), 3u);
    EXPECT_EQ(texts.edit(AssetId{}), nullptr);
    EXPECT_EQ(texts.edits(), 3u) << "an edit of nothing changes nothing";
}

} // namespace
} // namespace veldra
