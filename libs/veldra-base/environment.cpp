#include "veldra-base/environment.hpp"

#include <cstdint>
#include <map>
#include <mutex>

#include "veldra-base/os/process.hpp"

namespace veldra {
namespace {

using Values = std::map<std::string, std::optional<std::string>, std::less<>>;

struct Overrides {
    std::mutex mutex;
    Values values;
    /// What the real environment held for each name asked for, as of `read_at`. Systems ask for their switches in
    /// every frame, and each look-up walks the whole environment.
    Values read;
    std::uint64_t read_at = 0;
};

/// Never destroyed: detached threads may still ask while the process ends.
Overrides& overrides() {
    static auto* const instance = new Overrides;
    return *instance;
}

} // namespace

std::optional<std::string> env_text(std::string_view name) {
    auto& [mutex, values, read, read_at] = overrides();
    const std::scoped_lock lock(mutex);
    if (const auto found = values.find(name); found != values.end()) return found->second;
    if (const std::uint64_t changes = os::environment_changes(); changes != read_at) {
        read.clear();
        read_at = changes;
    }
    auto known = read.find(name);
    if (known == read.end()) known = read.emplace(name, os::environment_variable(std::string(name))).first;
    return known->second;
}

bool env_is_set(std::string_view name) {
    return env_text(name).has_value();
}

void override_env(std::string_view name, std::optional<std::string> value) {
    const std::scoped_lock lock(overrides().mutex);
    overrides().values.insert_or_assign(std::string(name), std::move(value));
}

} // namespace veldra
