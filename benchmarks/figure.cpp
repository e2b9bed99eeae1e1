#include "figure.hpp"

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

} // namespace bench

int main(int argc, char** argv) {
    const std::vector<std::string_view> chosen(argv + 1, argv + argc);
    for (const auto name : chosen) {
        if (bench::subjects().contains(name)) continue;
        fmt::print(stderr, "No subject \"{}\". There are:\n", name);
        for (const auto& subject : bench::subjects())
            fmt::print(stderr, "  {}\n", subject.first);
        return 2;
    }
    for (const auto& [name, measure] : bench::subjects()) {
        if (!chosen.empty() && std::ranges::find(chosen, name) == chosen.end()) continue;
        fmt::print("{}\n", name);
        measure();
    }
}
