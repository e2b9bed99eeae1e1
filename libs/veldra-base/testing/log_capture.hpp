#pragma once

#include <algorithm>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "veldra-base/log.hpp"

namespace veldra {

/// Collects the messages that any thread logs until the end of the scope.
class LogCapture {
public:
    LogCapture() = default;
    ~LogCapture() { remove_log_sink(sink_); }

    [[nodiscard]] std::vector<std::string> messages() const {
        const std::scoped_lock lock(mutex_);
        return messages_;
    }

    /// How many messages hold `text`.
    [[nodiscard]] std::ptrdiff_t count(std::string_view text) const {
        return std::ranges::count_if(messages(), [&](const std::string& message) { return message.contains(text); });
    }

    [[nodiscard]] bool contains(std::string_view text) const { return count(text) > 0; }

    /// The warnings and errors among the messages.
    [[nodiscard]] std::vector<std::string> complaints() const {
        const std::scoped_lock lock(mutex_);
        return complaints_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> messages_;
    std::vector<std::string> complaints_;
    LogSinkId sink_ = add_log_sink([this](const LogEvent& event) {
        const std::scoped_lock lock(mutex_);
        messages_.emplace_back(event.message);
        if (event.level >= LogLevel::Warn) complaints_.emplace_back(event.message);
    });
};

} // namespace veldra
