#pragma once

#include <functional>
#include <string_view>

// `halvoria-bench` prints speed figures beside their targets. Each source file here measures one subject:
//
//     const bench::Subject storage{"storage", [] {
//         bench::at_most("open a full-size installation", bench::seconds_of(open_it), 3.0, "s");
//     }};
namespace bench {

/// Registers a group of measurements. `halvoria-bench NAME...` runs only the named subjects.
struct Subject {
    Subject(std::string_view name, void (*measure)());
};

void at_most(std::string_view what, double figure, double target, std::string_view unit);
void at_least(std::string_view what, double figure, double target, std::string_view unit);

/// The wall-clock time of one call.
double seconds_of(const std::function<void()>& work);

/// The median wall-clock time of `runs` calls.
double median_seconds(int runs, const std::function<void()>& work);

/// The mean wall-clock time of `runs` calls, for targets that hold on average and so count the rare slow call.
double mean_seconds(int runs, const std::function<void()>& work);

} // namespace bench
