#pragma once

#include "base/built_from.hpp"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace halvoria::course {

/// Resource: the course that should stand in the world. The scenery streams around its site.
struct WantedCourse {
    BuiltFrom request{};

    bool operator==(const WantedCourse&) const = default;
};

/// Resource: courses that will be wanted soon. Each is built in the background, once the world around its site has
/// come to rest, and kept with the built courses, so that the change to it costs no build.
struct CoursesAhead {
    std::vector<BuiltFrom> requests{};

    bool operator==(const CoursesAhead&) const = default;
};

/// Resource: the level that the next `Custom` request is built from. Menu, editor and group races write it, and a
/// build takes a copy.
class PendingCourse {
public:
    /// Returns the ticket that tells a request for this level from earlier ones.
    std::uint32_t put(std::string level_text) {
        text_ = std::move(level_text);
        return take_ticket();
    }

    /// Never 0, which stands for a course that has not been queued.
    std::uint32_t take_ticket() { return ++last_ticket_; }

    /// Empty until the first `put`.
    const std::string& text() const { return text_; }

private:
    std::string text_;
    std::uint32_t last_ticket_ = 0;
};

} // namespace halvoria::course
