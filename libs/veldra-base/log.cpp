/*
 * Filters log events by level and target, formats those that pass and hands them to the console
 * and to the registered sinks. `Logger::write` asks the filter before it formats, then `dispatch`
 * delivers on the calling thread under one mutex, so events reach the sinks one by one. Log files
 * and held lines are ordinary sinks. All of it shares the single `LogState`, where the filter has
 * a lock of its own.
 */
#include "veldra-base/log.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <vector>

#include <spdlog/sinks/stdout_color_sinks.h>

#include "veldra-base/clock.hpp"
#include "veldra-base/os/file.hpp"
#include "veldra-base/text.hpp"

namespace veldra {
namespace {

// In the order of `LogLevel`: names and levels are converted by index, so " warn" is trimmed,
// raised to "WARN" and found at 3, `LogLevel::Warn`.
constexpr std::array<std::string_view, 6> level_names{"TRACE", "DEBUG", "INFO", "WARN", "ERROR", "OFF"};

std::string_view level_name(LogLevel level) {
    return level_names[std::to_underlying(level)];
}

std::optional<LogLevel> level_from_name(std::string_view name) {
    const auto* found = std::ranges::find(level_names, ascii_upper(trim(name)));
    if (found == level_names.end()) return std::nullopt;
    return static_cast<LogLevel>(found - level_names.begin());
}

std::string time_stamp(WallTime time) {
    using namespace std::chrono;
    const auto midnight = floor<days>(time);
    const year_month_day date(midnight);
    const hh_mm_ss clock(floor<microseconds>(time - midnight));
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:06}Z", int{date.year()}, unsigned{date.month()},
                       unsigned{date.day()}, clock.hours().count(), clock.minutes().count(), clock.seconds().count(),
                       clock.subseconds().count());
}

class Filter {
public:
    [[nodiscard]] bool passes(LogLevel level, std::string_view target) const {
        // `lowest_` is the least level in any rule, so an event below it cannot pass whatever its
        // target.
        if (level < lowest_.load(std::memory_order_relaxed)) return false;
        const std::shared_lock lock(mutex_);
        // From "a::b::c" up through "a::b" and "a" to the default, which is always there.
        while (!levels_.contains(target)) {
            const std::size_t parent_end = target.rfind("::");
            target = target.substr(0, parent_end == std::string_view::npos ? 0 : parent_end);
        }
        return level >= levels_.find(target)->second;
    }

    // With "a::b=debug,warn" the default is Warn, "a::b" is Debug and `lowest_` is Debug. An Info
    // event from "a::b::c" climbs to "a::b" and passes; one from "a" falls to the default and is
    // refused.
    void set(std::string_view rules) {
        const std::scoped_lock lock(mutex_);
        // Starts afresh with the default entry, without which the climb in `passes` would not end.
        levels_ = {{"", LogLevel::Info}};
        for (const std::string_view rule : split(rules, ',')) {
            const auto [target, name] = split_once(rule, '=').value_or(TextPair{"", rule});
            if (const auto level = level_from_name(name)) levels_[std::string(trim(target))] = *level;
        }
        lowest_ = std::ranges::min(levels_ | std::views::values);
    }

private:
    mutable std::shared_mutex mutex_;
    std::map<std::string, LogLevel, std::less<>> levels_{{"", LogLevel::Info}};
    /// Lets the usual disabled event leave without a lock.
    std::atomic<LogLevel> lowest_ = LogLevel::Info;
};

/// The standard error stream, coloured by level when it is a terminal.
class Console {
public:
    Console() { sink_.set_pattern("%^%v%$"); }

    void write(const LogEvent& event) {
        const std::string line = log_line(event);
        // The values from Trace to Error are the same in both enumerations, and `Logger::enabled`
        // keeps Off from getting here.
        const auto level = static_cast<spdlog::level::level_enum>(event.level);
        // Leaves out the line feed, because spdlog's formatter adds its own.
        sink_.log(spdlog::details::log_msg({}, level, {line.data(), line.size() - 1}));
    }

private:
    // The variant without a lock; `sinks_mutex` is held around each write.
    spdlog::sinks::stderr_color_sink_st sink_;
};

struct LogState {
    Filter filter;
    std::mutex sinks_mutex;
    std::map<LogSinkId, LogSink> sinks;
    std::uint32_t next_sink = 0;
    Console console;
    std::atomic<bool> console_enabled = true;
};

/// Never destroyed: detached threads may still log while the process ends.
LogState& state() {
    static auto* const instance = new LogState;
    return *instance;
}

void dispatch(const LogEvent& event) {
    thread_local bool inside_sink = false;
    // Comes before the lock: a sink that logs would otherwise lock a mutex its own thread holds.
    // For the same reason a sink must not add or remove sinks.
    if (std::exchange(inside_sink, true)) return;
    const std::scoped_lock lock(state().sinks_mutex);
    if (state().console_enabled) state().console.write(event);
    for (const auto& [id, sink] : state().sinks)
        sink(event);
    inside_sink = false;
}

} // namespace

bool Logger::enabled(LogLevel level) const {
    // Off has to be refused here, since as the highest level it would pass each rule.
    return level != LogLevel::Off && state().filter.passes(level, target_);
}

void Logger::write(LogLevel level, fmt::string_view format, fmt::format_args args) const {
    if (enabled(level)) dispatch({wall_now(), level, target_, fmt::vformat(format, args)});
}

std::string log_line(const LogEvent& event) {
    return fmt::format("{} {:>5} {}: {}\n", time_stamp(event.time), level_name(event.level), event.target,
                       event.message);
}

void set_log_filter(std::string_view rules) {
    state().filter.set(rules);
}

LogSinkId add_log_sink(LogSink sink) {
    const std::scoped_lock lock(state().sinks_mutex);
    const LogSinkId id{state().next_sink++};
    state().sinks.emplace(id, std::move(sink));
    return id;
}

void remove_log_sink(LogSinkId id) {
    // `dispatch` holds this mutex while sinks run, so taking it waits for a running call to end.
    const std::scoped_lock lock(state().sinks_mutex);
    state().sinks.erase(id);
}

std::expected<LogFile, std::string> add_log_file(const std::filesystem::path& path, std::string_view earlier) {
    auto opened = os::File::open(path, os::FileMode::Truncate);
    if (!opened) return std::unexpected(opened.error().message());
    auto file = std::make_shared<os::File>(std::move(*opened));
    // A failed write is reported but does not stop the file from being added.
    if (const auto written = file->write(bytes_of(earlier)); !written)
        std::fprintf(stderr, "writing the log file: %s\n", written.error().message().c_str());
    const LogSinkId sink = add_log_sink([file](const LogEvent& event) {
        if (const auto written = file->write(bytes_of(log_line(event))); !written) {
            // Goes straight to the stream, as an event logged from inside a sink is dropped.
            std::fprintf(stderr, "writing the log file: %s\n", written.error().message().c_str());
        }
    });
    return LogFile{sink, std::move(file)};
}

HeldLogLines::HeldLogLines() {
    // The sink keeps `this`, so it must be removed before the object goes.
    sink_ = add_log_sink([this](const LogEvent& event) {
        const std::scoped_lock lock(mutex_);
        text_ += log_line(event);
    });
}

HeldLogLines::~HeldLogLines() {
    if (sink_) remove_log_sink(*sink_);
}

std::string HeldLogLines::release() {
    // Removed before `mutex_` is taken: a sink call holds `sinks_mutex` and then wants `mutex_`,
    // so the opposite order could deadlock. A second call finds no sink and returns an empty
    // string.
    if (const auto sink = std::exchange(sink_, std::nullopt)) remove_log_sink(*sink);
    const std::scoped_lock lock(mutex_);
    return std::exchange(text_, {});
}

void set_console_log(bool enabled) {
    state().console_enabled = enabled;
}

} // namespace veldra
