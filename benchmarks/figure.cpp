#include "figure.hpp"
#include "veldra-base/os/system_info.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fmt/format.h>
#include <map>
#include <vector>

namespace bench {
namespace {

std::map<std::string_view, void (*)()>& subjects() {
    static std::map<std::string_view, void (*)()> registered;
    return registered;
}

void print(std::string_view what, double figure, std::string_view relation, double target, std::string_view unit,
           bool met) {
    fmt::print("  {:<66} {:>9.4g} {:<8} target {} {:<6g} {}\n", what, figure, unit, relation, target,
               met ? "met" : "MISSED");
    std::fflush(stdout);
}

/// A name chooses its subject, or every subject of its group: "storage" chooses "storage-open" and "storage-read".
bool chooses(std::string_view chosen, std::string_view subject) {
    return subject == chosen || (subject.starts_with(chosen) && subject.substr(chosen.size()).starts_with('-'));
}

bool is_chosen(const std::vector<std::string_view>& chosen, std::string_view subject) {
    return chosen.empty() || std::ranges::any_of(chosen, [&](std::string_view name) { return chooses(name, subject); });
}

} // namespace

Subject::Subject(std::string_view name, void (*measure)()) {
    subjects()[name] = measure;
}

void at_most(std::string_view what, double figure, double target, std::string_view unit) {
    print(what, figure, "<=", target, unit, figure <= target);
}

void at_least(std::string_view what, double figure, double target, std::string_view unit) {
    print(what, figure, ">=", target, unit, figure >= target);
}

double seconds_of(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double median_seconds(int runs, const std::function<void()>& work) {
    std::vector<double> times(runs);
    std::ranges::generate(times, [&] { return seconds_of(work); });
    std::ranges::sort(times);
    return times[times.size() / 2];
}

double mean_seconds(int runs, const std::function<void()>& work) {
    return seconds_of([&] {
               for (int run = 0; run < runs; ++run)
                   work();
           }) /
           runs;
}

} // namespace bench

int main(int argc, char** argv) {
    // The subjects run the game's code in one process, so its heaps are set up as the game's are. Left to glibc, each
    // worker thread keeps a heap of its own, much of whose free room a trim leaves resident, and large blocks freed
    // stay in the heaps: the peak memory of one subject then counts what the subjects before it had freed.
    veldra::os::share_heaps();
    const std::vector<std::string_view> chosen(argv + 1, argv + argc);
    for (const auto name : chosen) {
        if (std::ranges::any_of(bench::subjects(),
                                [&](const auto& subject) { return bench::chooses(name, subject.first); }))
            continue;
        fmt::print(stderr, "No subject \"{}\". There are:\n", name);
        for (const auto& subject : bench::subjects())
            fmt::print(stderr, "  {}\n", subject.first);
        return 2;
    }
    for (const auto& [name, measure] : bench::subjects()) {
        if (!bench::is_chosen(chosen, name)) continue;
        fmt::print("{}\n", name);
        measure();
    }
}
