#pragma once

#include <string>
#include <vector>

namespace halvoria::race {

struct FeedLine {
    std::string text;
    /// Seconds since it was added.
    float age = 0.0f;
    /// It concerns the player.
    bool highlight = false;
};

/// Resource: the latest events of the race in words, oldest first.
struct Feed {
    std::vector<FeedLine> lines;
};

/// Logs the line and adds it; the oldest makes room.
void feed_push(Feed& feed, std::string text, bool highlight);

} // namespace halvoria::race
