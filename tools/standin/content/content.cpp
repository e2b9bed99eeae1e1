/*
 * Keeps the list of files to be made, each under a unique id and, if it has one, a unique path.
 * Callers bring their own id or have one allocated from a range. A clash throws, while a table
 * definition given twice simply replaces the earlier one.
 */
#include "standin/content/content.hpp"

#include <fmt/format.h>

#include <stdexcept>
#include <utility>

namespace standin {
namespace {

constexpr std::uint32_t first_allocated_id = 9'000'000;
constexpr std::uint32_t ids_per_range = 100'000;

} // namespace

Content::Content(std::optional<std::filesystem::path> definitions_folder)
    : definitions_folder_(std::move(definitions_folder)) {}

std::uint32_t Content::allocate(IdRange range) {
    // In range 2, with 5 ids handed out, this gives 9,000,000 + 200,000 + 5 = 9,200,005. A range
    // must stay within 100,000 ids to keep clear of the next.
    return first_allocated_id + std::to_underlying(range) * ids_per_range + allocated_[range]++;
}

void Content::add(std::uint32_t file_id, std::string path, MakeBytes make) {
    if (const auto taken = files_.find(file_id); taken != files_.end()) {
        throw std::logic_error(
            fmt::format("FileDataID {} is added as both '{}' and '{}'", file_id, taken->second.path, path));
    }
    // Files without a path are known by id alone, so there may be several of them.
    if (!path.empty() && !ids_by_path_.emplace(path, file_id).second) {
        throw std::logic_error(fmt::format("'{}' is added twice", path));
    }
    files_.emplace(file_id, File{std::move(path), std::move(make)});
}

std::uint32_t Content::add(IdRange range, std::string path, MakeBytes make) {
    const std::uint32_t file_id = allocate(range);
    add(file_id, std::move(path), std::move(make));
    return file_id;
}

std::optional<std::uint32_t> Content::id_of(const std::string& path) const {
    const auto found = ids_by_path_.find(path);
    return found == ids_by_path_.end() ? std::nullopt : std::optional(found->second);
}

void Content::add_definition(std::string table, std::string text) {
    definitions_.insert_or_assign(std::move(table), std::move(text));
}

} // namespace standin
