#pragma once

#include "veldra-base/bytes.hpp"
#include "veldra-base/os/file.hpp"
#include "veldra-casc/error.hpp"
#include "veldra-casc/key.hpp"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>

namespace veldra::casc {

/// What stands before each copy of a file in an archive.
struct DataHeader {
    static constexpr std::size_t stored_size = 30;

    Key encoded_key;
    std::uint32_t size;
    std::uint16_t flags;
};

CascResult<DataHeader> parse_data_header(ByteView bytes);

/// Whether the bytes at an index location are the wanted file.
struct EntryCheck {
    enum class Kind : std::uint8_t {
        Named,   ///< Their header says so.
        Bare,    ///< They are some file; only its content can tell.
        Foreign, ///< No.
    };

    Kind kind;
    ByteView payload{}; ///< The BLTE container.
};

EntryCheck check_entry_header(ByteView bytes, const Key& encoded_key);

/// The `data.NNN` files of an installation, each opened on first use and then kept open. Safe from any thread.
class DataArchives {
public:
    static CascResult<DataArchives> list(const std::filesystem::path& data_dir);

    /// Exactly `size` bytes.
    [[nodiscard]] CascResult<Bytes> read(std::uint32_t archive, std::uint64_t offset, std::uint32_t size) const;

    [[nodiscard]] std::size_t size() const { return paths_.size(); }

private:
    struct OpenFiles {
        std::mutex mutex;
        std::map<std::uint32_t, os::File> files;
    };

    [[nodiscard]] CascResult<const os::File*> open(std::uint32_t archive) const;

    std::map<std::uint32_t, std::filesystem::path> paths_;
    std::unique_ptr<OpenFiles> open_ = std::make_unique<OpenFiles>();
};

} // namespace veldra::casc
