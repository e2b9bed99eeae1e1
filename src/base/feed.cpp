/*
 * Keeps the race's event list short: a seventh line is appended first, then the front one is
 * erased.
 */
#include "base/feed.hpp"

#include "veldra-base/log.hpp"

namespace halvoria::race {
namespace {

constexpr veldra::Logger logger{"halvoria::race"};
constexpr std::size_t most_lines = 6;

} // namespace

void feed_push(Feed& feed, std::string text, bool highlight) {
    // Has to come before the push, which moves the text away.
    logger.info("{}", text);
    feed.lines.push_back({.text = std::move(text), .highlight = highlight});
    if (feed.lines.size() > most_lines) feed.lines.erase(feed.lines.begin());
}

} // namespace halvoria::race
