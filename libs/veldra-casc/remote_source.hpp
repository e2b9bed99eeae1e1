#pragma once

#include "veldra-base/bytes.hpp"
#include "veldra-casc/error.hpp"
#include "veldra-casc/key.hpp"

#include <cstdint>

namespace veldra::casc {

/// One file of a build that is read without an installation.
struct FileEntry {
    Key ckey;
    Key ekey;
    std::uint32_t fdid;
    std::uint64_t size; ///< Decoded.
};

/// Delivers encoded files in place of local archives. Every call must be safe from any thread.
class RemoteSource {
public:
    virtual ~RemoteSource() = default;

    /// The file's BLTE bytes, unchecked.
    [[nodiscard]] virtual CascResult<Bytes> fetch(const Key& encoded_key) const = 0;

    [[nodiscard]] virtual bool contains(const Key& encoded_key) const = 0;

    /// Forgets any stored copy, because its bytes turned out bad.
    virtual void discard(const Key& encoded_key) const = 0;
};

} // namespace veldra::casc
