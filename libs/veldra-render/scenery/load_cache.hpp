#pragma once

#include "veldra-engine/tasks/task.hpp"

#include <functional>
#include <map>
#include <optional>

namespace veldra::render {

/// Values that are loaded in the background, once for each key, and then kept. A load that can fail says so in its
/// `Value`, so a failure is final too.
template <class Key, class Value>
class LoadCache {
public:
    /// The key's value, or null while it loads. The first call for a key starts `load(context, key)` on a task, with
    /// copies of both. The value never moves.
    template <class Context, class Load>
    const Value* fetch(const Key& key, const Context& context, Load load) {
        const auto [slot, is_new] = entries_.try_emplace(key);
        Entry& entry = slot->second;
        if (is_new) entry.task = spawn_task([key, context, load]() -> Value { return load(context, key); });
        if (!entry.value) entry.value = entry.task.poll();
        return find(key);
    }

    /// The value, if a `fetch` has found it loaded.
    template <class Lookup>
    const Value* find(const Lookup& key) const {
        const auto slot = entries_.find(key);
        return slot != entries_.end() && slot->second.value ? &*slot->second.value : nullptr;
    }

private:
    struct Entry {
        Task<Value> task;
        std::optional<Value> value;
    };

    std::map<Key, Entry, std::less<>> entries_;
};

} // namespace veldra::render
