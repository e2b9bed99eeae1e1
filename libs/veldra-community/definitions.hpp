#pragma once

#include "veldra-base/bytes.hpp"

#include <expected>
#include <filesystem>
#include <map>
#include <string>

namespace veldra::community {

/// The contents of `.dbd` files, by file name.
using Definitions = std::map<std::filesystem::path, Bytes>;

/// The `.dbd` files that lie in a folder "definitions" of a gzip-compressed tar archive.
std::expected<Definitions, std::string> extract_definitions(ByteView archive);

/// Makes `definitions` the `.dbd` files of `folder`. The player may have chosen that folder, so nothing else in it is
/// touched. A table read at the same moment finds its old definition or its new one, and a failure restores the old.
std::expected<void, std::string> install_definitions(const Definitions& definitions,
                                                     const std::filesystem::path& folder);

} // namespace veldra::community
