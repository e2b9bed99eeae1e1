#pragma once

#include <string>

namespace veldra {

/// Component: what logs and probes call an entity.
struct Name {
    std::string text;
};

} // namespace veldra
