#include "veldra-base/environment.hpp"

#include <cstdint>
#include <mutex>

#include "veldra-base/hash_map.hpp"
#include "veldra-base/os/process.hpp"

namespace veldra {
namespace {

/// Hashed: systems ask for their switches in every frame, and a sorted map would compare each name with several.
using Values = HashMap<std::string, std::optional<std::string>>;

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

/// The answer for `name`; the caller holds the record's lock.
const std::optional<std::string>& known_value(Overrides& record, std::string_view name) {
    if (!record.values.empty()) {
        if (const auto* found = find_value(record.values, name)) return *found;
    }
    if (const std::uint64_t changes = os::environment_changes(); changes != record.read_at) {
        record.read.clear();
        record.read_at = changes;
    }
    if (const auto* known = find_value(record.read, name)) return *known;
    return record.read.emplace(std::string(name), os::environment_variable(std::string(name))).first->second;
}

} // namespace

std::optional<std::string> env_text(std::string_view name) {
    Overrides& record = overrides();
    const std::scoped_lock lock(record.mutex);
    return known_value(record, name);
}

bool env_is_set(std::string_view name) {
    Overrides& record = overrides();
    const std::scoped_lock lock(record.mutex);
    return known_value(record, name).has_value();
}

void override_env(std::string_view name, std::optional<std::string> value) {
    const std::scoped_lock lock(overrides().mutex);
    overrides().values.insert_or_assign(std::string(name), std::move(value));
}

} // namespace veldra
