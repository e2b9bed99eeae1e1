#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include <fmt/format.h>

// Everything here is safe from any thread.

namespace veldra {

namespace os {
class File;
}

enum class LogLevel : std::uint8_t { Trace, Debug, Info, Warn, Error, Off };

/// The source of log events, named by a module path. A file keeps one:
///
///     constexpr Logger logger{"halvoria::race"};
///     logger.info("finished in {:.1f} s", seconds);
class Logger {
public:
    constexpr explicit Logger(std::string_view target) : target_(target) {}

    /// For skipping work that only a log line needs.
    [[nodiscard]] bool enabled(LogLevel level) const;

    template <class... Args>
    void trace(fmt::format_string<Args...> format, Args&&... args) const {
        write(LogLevel::Trace, format, fmt::make_format_args(args...));
    }

    template <class... Args>
    void debug(fmt::format_string<Args...> format, Args&&... args) const {
        write(LogLevel::Debug, format, fmt::make_format_args(args...));
    }

    template <class... Args>
    void info(fmt::format_string<Args...> format, Args&&... args) const {
        write(LogLevel::Info, format, fmt::make_format_args(args...));
    }

    template <class... Args>
    void warn(fmt::format_string<Args...> format, Args&&... args) const {
        write(LogLevel::Warn, format, fmt::make_format_args(args...));
    }

    template <class... Args>
    void error(fmt::format_string<Args...> format, Args&&... args) const {
        write(LogLevel::Error, format, fmt::make_format_args(args...));
    }

    template <class... Args>
    void log(LogLevel level, fmt::format_string<Args...> format, Args&&... args) const {
        write(level, format, fmt::make_format_args(args...));
    }

private:
    void write(LogLevel level, fmt::string_view format, fmt::format_args args) const;

    std::string_view target_;
};

/// An event that passed the filter. The views last only for the call of the sink.
struct LogEvent {
    std::chrono::system_clock::time_point time;
    LogLevel level = LogLevel::Info;
    std::string_view target;
    std::string_view message;
};

/// "2025-03-01T18:04:12.517204Z  INFO target: message" and a line feed.
std::string log_line(const LogEvent& event);

/// Replaces the filter, which starts as "info". Rules are separated by commas: a bare level is the default, and
/// "target=level" holds for that target and those below it; the longest match wins. Unreadable rules are skipped.
void set_log_filter(std::string_view rules);

/// Receives events one at a time, on the thread that logged. What a sink logs itself is dropped.
using LogSink = std::function<void(const LogEvent&)>;
enum class LogSinkId : std::uint32_t {};

LogSinkId add_log_sink(LogSink sink);
/// Once this returns, the sink is not running and will not run again.
void remove_log_sink(LogSinkId id);

/// A log file that receives events, and the handle that writes it, which keeps to the file under whatever name others
/// give it meanwhile; it may be read as well.
struct LogFile {
    LogSinkId sink;
    std::shared_ptr<os::File> file;
};

/// Empties or creates the file, writes `earlier` (lines as `log_line` makes them) and then every later event to it as
/// one unbuffered line.
std::expected<LogFile, std::string> add_log_file(const std::filesystem::path& path, std::string_view earlier = {});

/// Keeps the lines of the events logged while it holds, for a log file that opens only after them.
class HeldLogLines {
public:
    HeldLogLines();
    HeldLogLines(const HeldLogLines&) = delete;
    HeldLogLines& operator=(const HeldLogLines&) = delete;
    ~HeldLogLines();

    /// The lines so far, in the order logged. Holds nothing more afterwards.
    std::string release();

private:
    std::mutex mutex_;
    std::string text_;
    std::optional<LogSinkId> sink_;
};

/// Switches the lines on the standard error stream, which start on.
void set_console_log(bool enabled);

} // namespace veldra
