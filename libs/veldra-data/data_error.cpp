/*
 * Turns each kind of `DataError` into one line of text by visiting its variant.
 */
#include "veldra-data/data_error.hpp"

#include "veldra-base/files.hpp"

#include <fmt/format.h>

namespace veldra::data {
namespace {

// `std::visit` needs an overload for every alternative of `DataError::kind`, so a new alternative
// does not compile until it has its text here.
struct ErrorText {
    std::string operator()(const DataError::Storage& error) const {
        return fmt::format("{}: {}", error.context, error.source.message());
    }
    std::string operator()(const DataError::Format& error) const {
        return fmt::format("{}: {}", error.context, error.source.text());
    }
    std::string operator()(const DataError::MissingDefinition& error) const {
        // `path_text` makes the filesystem path printable.
        return fmt::format("no WoWDBDefs definition {} - download github.com/wowdev/WoWDBDefs into dbd_dir (see "
                           "veldra.example.toml)",
                           path_text(error.path));
    }
    std::string operator()(const DataError::NoRow& error) const {
        return fmt::format("{} has no row {}", error.table, error.id);
    }
    std::string operator()(const DataError::NotInListfile& error) const {
        return fmt::format("{} not in the listfile - a listfile is needed to find DB2 files", error.path);
    }
    // Has the same shape as the storage and format texts, but its message is already a string,
    // with no source error to ask.
    std::string operator()(const DataError::Other& error) const {
        return fmt::format("{}: {}", error.context, error.message);
    }
};

} // namespace

std::string DataError::text() const {
    return std::visit(ErrorText{}, kind);
}

} // namespace veldra::data
