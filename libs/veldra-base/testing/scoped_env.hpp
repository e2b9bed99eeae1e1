#pragma once

#include <optional>
#include <string>
#include <utility>

#include "veldra-base/environment.hpp"

namespace veldra {

/// Sets an environment switch, or hides it with `std::nullopt`, until the end of the scope.
class ScopedEnv {
public:
    ScopedEnv(std::string name, std::optional<std::string> value) : name_(std::move(name)), before_(env_text(name_)) {
        override_env(name_, std::move(value));
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;
    ~ScopedEnv() { override_env(name_, std::move(before_)); }

private:
    std::string name_;
    std::optional<std::string> before_;
};

} // namespace veldra
