#include "veldra-casc/listfile.hpp"

#include "veldra-base/numbers.hpp"
#include "veldra-base/text.hpp"
#include "veldra-casc/sorted_table.hpp"

#include <algorithm>
#include <bit>
#include <limits>
#include <numeric>

namespace veldra::casc {
namespace {

/// Positions in the text are 32 bits wide; a real listfile is a thirtieth of this.
constexpr std::size_t max_text_size = std::numeric_limits<std::uint32_t>::max();

/// Nearly every path is lower-case ASCII already, and then needs no copy.
std::string_view lower_case(std::string_view path, std::string& buffer) {
    std::uint8_t needs_mapping = 0;
    for (const char c : path) {
        const auto byte = static_cast<std::uint8_t>(c);
        needs_mapping |= static_cast<std::uint8_t>((byte >= 0x80) | ((byte >= 'A') & (byte <= 'Z')));
    }
    if (needs_mapping == 0) return path;
    buffer = to_lower(path);
    return buffer;
}

std::uint64_t hash_of(std::string_view lower_path) {
    return std::hash<std::string_view>{}(lower_path);
}

std::uint32_t tag_of(std::uint64_t hash) {
    return static_cast<std::uint32_t>(hash >> 32);
}

} // namespace

Listfile Listfile::parse(std::string text) {
    Listfile listfile;
    listfile.text_ = std::move(text);
    listfile.split_lines();
    listfile.index_ids();
    listfile.index_paths();
    return listfile;
}

std::optional<std::uint32_t> Listfile::id_of(std::string_view path) const {
    if (by_path_.empty()) return std::nullopt;
    std::string buffer;
    const std::string_view lower_path = lower_case(path, buffer);
    const Slot& slot = by_path_[find_slot(lower_path, hash_of(lower_path))];
    if (slot.line_plus_one == 0) return std::nullopt;
    return lines_[slot.line_plus_one - 1].file_id;
}

std::optional<std::string_view> Listfile::path_of(std::uint32_t file_id) const {
    const auto id_on = [this](std::uint32_t line) { return lines_[line].file_id; };
    const auto found = std::ranges::lower_bound(by_id_, file_id, {}, id_on);
    if (found == by_id_.end() || id_on(*found) != file_id) return std::nullopt;
    return path_at(*found);
}

/// The slot that holds the path, or the free one where it belongs.
std::size_t Listfile::find_slot(std::string_view lower_path, std::uint64_t hash) const {
    const std::size_t mask = by_path_.size() - 1;
    std::string buffer;
    for (std::size_t index = hash & mask;; index = (index + 1) & mask) {
        const Slot& slot = by_path_[index];
        if (slot.line_plus_one == 0) return index;
        if (slot.hash_tag == tag_of(hash) && lower_case(path_at(slot.line_plus_one - 1), buffer) == lower_path) {
            return index;
        }
    }
}

void Listfile::split_lines() {
    const std::string_view text = std::string_view(text_).substr(0, max_text_size);
    for (std::size_t start = 0, end = 0; start < text.size(); start = end + 1) {
        end = std::min(text.find('\n', start), text.size());
        const auto fields = split_once(trim_end(text.substr(start, end - start), "\r"), ';');
        if (!fields || fields->second.empty()) continue;
        const auto [number, path] = *fields;
        if (const auto file_id = parse_number<std::uint32_t>(number)) {
            lines_.push_back({*file_id, static_cast<std::uint32_t>(path.data() - text.data()),
                              static_cast<std::uint32_t>(path.size())});
        }
    }
}

void Listfile::index_ids() {
    by_id_.resize(lines_.size());
    std::iota(by_id_.begin(), by_id_.end(), 0u);
    sort_keeping_last(by_id_, [this](std::uint32_t line) { return lines_[line].file_id; });
}

void Listfile::index_paths() {
    // At most three quarters full, so that every probe meets a free slot soon.
    by_path_.resize(std::bit_ceil(lines_.size() + lines_.size() / 3 + 1));
    std::string buffer;
    for (std::uint32_t line = 0; line < lines_.size(); ++line) {
        const std::string_view lower_path = lower_case(path_at(line), buffer);
        const std::uint64_t hash = hash_of(lower_path);
        by_path_[find_slot(lower_path, hash)] = {line + 1, tag_of(hash)};
    }
}

} // namespace veldra::casc
