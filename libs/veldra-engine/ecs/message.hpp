#pragma once

#include "veldra-engine/ecs/entity.hpp"
#include "veldra-engine/ecs/param.hpp"

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace veldra {
namespace ecs {

/// Entries that last for the frame they were added in and the next, numbered so that each reader keeps its place.
template <class Entry>
struct FrameLog {
    std::vector<Entry> entries;
    std::uint64_t first_number = 0;
    /// How many of `entries` date from the previous frame.
    std::size_t old_count = 0;

    void end_frame() {
        entries.erase(entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(old_count));
        first_number += old_count;
        old_count = entries.size();
    }
};

template <class Entry>
struct LogCursor {
    const FrameLog<Entry>* log;
    std::uint64_t next_number = 0;

    /// The position in the log of the first unread entry.
    std::size_t position() const { return next_number > log->first_number ? next_number - log->first_number : 0; }
    std::size_t unread() const { return log->entries.size() - position(); }
    void skip_all() { next_number = log->first_number + log->entries.size(); }
};

using MessageLog = FrameLog<Box>;

void append_message(MessageLog& log, Box message);

} // namespace ecs

/// A run of messages, oldest first. It stays valid until the frame ends, also while more are sent.
template <class T>
class MessageRange {
public:
    struct Iterator {
        const ecs::MessageLog* log;
        std::size_t position;

        const T& operator*() const { return *static_cast<const T*>(log->entries[position].get()); }
        void operator++() { ++position; }
        bool operator==(const Iterator&) const = default;
    };

    MessageRange(const ecs::MessageLog& log, std::size_t first) : begin_{&log, first}, end_{&log, log.entries.size()} {}

    Iterator begin() const { return begin_; }
    Iterator end() const { return end_; }
    std::size_t size() const { return end_.position - begin_.position; }
    bool empty() const { return size() == 0; }
    const T& operator[](std::size_t index) const { return *Iterator{begin_.log, begin_.position + index}; }
    const T& back() const { return (*this)[size() - 1]; }

private:
    Iterator begin_;
    Iterator end_;
};

/// Reads each message of a type once. A message lasts two frames; message types need no registration.
template <class T>
class MessageReader {
public:
    static constexpr ecs::ParamSpec system_param{ecs::ParamKind::MessageReader, &ecs::type_key<T>};
    explicit MessageReader(ecs::Slot slot) : cursor_(static_cast<ecs::LogCursor<ecs::Box>*>(slot.pointer)) {}

    /// The unread messages, which from now on count as read.
    MessageRange<T> read() const {
        const MessageRange<T> unread(*cursor_->log, cursor_->position());
        clear();
        return unread;
    }
    bool empty() const { return cursor_->unread() == 0; }
    void clear() const { cursor_->skip_all(); }

private:
    ecs::LogCursor<ecs::Box>* cursor_;
};

template <class T>
class MessageWriter {
public:
    static constexpr ecs::ParamSpec system_param{ecs::ParamKind::MessageWriter, &ecs::type_key<T>};
    explicit MessageWriter(ecs::Slot slot) : log_(static_cast<ecs::MessageLog*>(slot.pointer)) {}

    void send(T message) const { ecs::append_message(*log_, ecs::Box(new T(std::move(message)))); }

private:
    ecs::MessageLog* log_;
};

/// Reads, once each, the entities that lost a component in this frame or the last, despawned ones included.
template <class Component>
class Removed {
public:
    static constexpr ecs::ParamSpec system_param{ecs::ParamKind::Removed, &ecs::type_key<Component>};
    explicit Removed(ecs::Slot slot) : cursor_(static_cast<ecs::LogCursor<Entity>*>(slot.pointer)) {}

    /// Valid until the world next changes, which through `Commands` is after the system.
    std::span<const Entity> read() const {
        const auto unread = std::span(cursor_->log->entries).subspan(cursor_->position());
        clear();
        return unread;
    }
    bool empty() const { return cursor_->unread() == 0; }
    void clear() const { cursor_->skip_all(); }

private:
    ecs::LogCursor<Entity>* cursor_;
};

} // namespace veldra
