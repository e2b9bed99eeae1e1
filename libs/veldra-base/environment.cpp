#include "veldra-base/environment.hpp"

#include <map>
#include <mutex>

#include "veldra-base/os/process.hpp"

namespace veldra {
namespace {

struct Overrides {
    std::mutex mutex;
    std::map<std::string, std::optional<std::string>, std::less<>> values;
};

/// Never destroyed: detached threads may still ask while the process ends.
Overrides& overrides() {
    static auto* const instance = new Overrides;
    return *instance;
}

} // namespace

std::optional<std::string> env_text(std::string_view name) {
    auto& [mutex, values] = overrides();
    const std::scoped_lock lock(mutex);
    const auto found = values.find(name);
    return found != values.end() ? found->second : os::environment_variable(std::string(name));
}

bool env_is_set(std::string_view name) {
    return env_text(name).has_value();
}

void override_env(std::string_view name, std::optional<std::string> value) {
    const std::scoped_lock lock(overrides().mutex);
    overrides().values.insert_or_assign(std::string(name), std::move(value));
}

} // namespace veldra
