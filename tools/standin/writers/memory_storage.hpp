#pragma once

#include "veldra-base/bytes.hpp"
#include "veldra-casc/casc.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace standin {

struct MemoryFile {
    std::uint32_t file_id = 0;
    /// For the listfile; empty leaves the file unnamed.
    std::string path;
    veldra::Bytes bytes;
    /// The storage lists the file but fails to deliver it.
    bool unreadable = false;
};

/// A real storage over a few files in memory, for tests that need no installation.
std::shared_ptr<const veldra::casc::CascStorage> open_memory_storage(const std::vector<MemoryFile>& files);

} // namespace standin
