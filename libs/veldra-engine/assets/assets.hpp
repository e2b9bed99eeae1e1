#pragma once

#include "veldra-engine/app/app.hpp"
#include "veldra-engine/assets/handle.hpp"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace veldra {

enum class AssetChange : std::uint8_t { Added, Modified, Removed };

/// Message, sent in `Stage::AssetEvents`. An asset is reported as added or as modified at most once a frame.
template <class T>
struct AssetEvent {
    AssetChange change;
    AssetId id;
};

/// The part of `Assets` that does not depend on the asset type.
class AssetStore {
public:
    AssetStore();
    AssetStore(AssetStore&& other) noexcept;
    ~AssetStore();

    std::size_t size() const { return entries_.size() - free_.size(); }
    bool contains(AssetId id) const { return find(id) != nullptr; }
    /// Rises with every `edit`; 0 for an asset that is gone.
    std::uint64_t revision(AssetId id) const { return contains(id) ? entries_[id.index].revision : 0; }
    std::vector<AssetId> ids() const;
    /// Rises whenever an asset is freed, so that what was matched against the store can be kept until then.
    std::uint64_t frees() const { return frees_; }
    /// Rises with every `edit` of any asset, so that what follows the revisions can skip a look while it stays.
    std::uint64_t edits() const { return edits_; }

    /// Frees the assets whose last handle is gone, and tells what happened since the previous call.
    std::vector<std::pair<AssetChange, AssetId>> collect();

protected:
    std::shared_ptr<const AssetId> store(ecs::Box value);
    std::shared_ptr<const AssetId> share(AssetId id) const;
    void* find(AssetId id) const {
        const bool current = id.index < entries_.size() && entries_[id.index].generation == id.generation;
        return current ? entries_[id.index].value.get() : nullptr;
    }
    void* modify(AssetId id);

private:
    struct Entry {
        ecs::Box value;
        std::weak_ptr<const AssetId> handles;
        std::uint64_t revision = 0;
        std::uint32_t generation = 1;
        bool reported = false;
    };
    struct Released;

    std::vector<Entry> entries_;
    std::vector<std::uint32_t> free_;
    std::vector<std::pair<AssetChange, AssetId>> changes_;
    std::shared_ptr<Released> released_;
    std::uint64_t frees_ = 0;
    std::uint64_t edits_ = 0;
};

/// Resource: all assets of a type, added by `AssetPlugin<T>`. An asset never moves in memory.
template <class T>
class Assets : public AssetStore {
public:
    [[nodiscard]] Handle<T> add(T asset) { return Handle<T>(store(ecs::Box(new T(std::move(asset))))); }

    /// The asset, or null for an empty handle or a freed asset.
    const T* get(AssetId id) const { return static_cast<const T*>(find(id)); }
    const T* get(const Handle<T>& handle) const { return get(handle.id()); }

    /// As `get`, and marks the asset as modified.
    T* edit(AssetId id) { return static_cast<T*>(modify(id)); }
    T* edit(const Handle<T>& handle) { return edit(handle.id()); }

    /// As `edit`, but neither the revision nor the events see it: for a change that none of the asset's users can
    /// tell, such as letting go of bytes that are held elsewhere as well.
    T* edit_unseen(AssetId id) { return static_cast<T*>(find(id)); }

    /// A new handle to an asset that still has one; else an empty handle.
    Handle<T> handle(AssetId id) const { return Handle<T>(share(id)); }
};

/// Adds `Assets<T>` and its `AssetEvent<T>` messages.
template <class T>
struct AssetPlugin {
    void build(App& app) {
        app.init_resource<Assets<T>>();
        app.add(Last, group(collect).in_set(Stage::AssetEvents));
    }

    static void collect(Mut<Assets<T>> assets, MessageWriter<AssetEvent<T>> events) {
        for (const auto& [change, id] : assets.edit_unmarked().collect()) {
            events.send({change, id});
        }
    }
};

} // namespace veldra
