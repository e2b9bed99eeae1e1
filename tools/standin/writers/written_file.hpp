#pragma once

#include "veldra-base/bytes.hpp"

#include <cstdint>
#include <functional>
#include <string>

namespace standin {

/// Gives a FileDataID that nothing else uses.
using AllocateId = std::function<std::uint32_t()>;

/// One of the files into which a model or a building is split.
struct WrittenFile {
    std::uint32_t file_id = 0;
    /// What follows the common stem of the files' names, such as ".m2" or "00.skin".
    std::string suffix;
    veldra::Bytes bytes;
};

} // namespace standin
