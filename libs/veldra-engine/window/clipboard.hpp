#pragma once

#include <cstdint>
#include <expected>
#include <string>

namespace veldra {

struct ClipboardError {
    enum class Kind : std::uint8_t { Empty, Unsupported, Occupied, Conversion, Unknown };

    Kind kind = Kind::Unknown;
    /// The system's own words, for `Unknown`.
    std::string description{};

    std::string text() const;
};

/// Resource: the desktop's text clipboard. Without a window it is one of the program's own, so that hidden runs
/// and tests neither need nor disturb the user's. Main thread only.
class Clipboard {
public:
    Clipboard() = default;
    static Clipboard of_desktop();

    std::expected<std::string, ClipboardError> text() const;
    std::expected<void, ClipboardError> set_text(const std::string& text);

private:
    bool on_desktop_ = false;
    std::string own_text_;
};

} // namespace veldra
