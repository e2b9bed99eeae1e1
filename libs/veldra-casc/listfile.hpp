#pragma once

#include "veldra-base/io_error.hpp"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <ranges>
#include <string>
#include <string_view>
#include <vector>

namespace veldra::casc {

/// The community's names for FileDataIDs, one `id;path` to a line. Immutable, so safe from any thread.
///
/// A real listfile has two million lines, so paths are not copied out one by one: the text keeps only the paths,
/// and both directions are small tables of positions in it.
class Listfile {
public:
    struct Entry {
        std::uint32_t file_id;
        std::string_view path; ///< As the listfile writes it; lives as long as the listfile.
    };

    /// Malformed lines are skipped; of two lines with the same id or path the later one counts.
    static Listfile parse(std::string text);
    /// As `parse`, reading the file in pieces, so that its whole text is never held beside the table. A file that is
    /// not UTF-8 is an `illegal_byte_sequence`.
    static IoResult<Listfile> read(const std::filesystem::path& path);

    /// Ignores letter case.
    [[nodiscard]] std::optional<std::uint32_t> id_of(std::string_view path) const;
    [[nodiscard]] std::optional<std::string_view> path_of(std::uint32_t file_id) const;

    /// The number of distinct FileDataIDs.
    [[nodiscard]] std::size_t size() const { return by_id_.empty() ? lines_.size() : by_id_.size(); }

    /// Every `Entry`, by ascending FileDataID.
    [[nodiscard]] auto entries() const {
        return std::views::iota(std::size_t{0}, size()) | std::views::transform([this](std::size_t rank) {
                   const std::uint32_t line = line_by_id(rank);
                   return Entry{lines_[line].file_id, path_at(line)};
               });
    }

private:
    /// The paths lie in the text in the order of their lines, so a path ends where the next line's begins.
    struct Line {
        std::uint32_t file_id;
        std::uint32_t path_offset;
    };

    [[nodiscard]] std::string_view path_at(std::uint32_t line) const {
        const std::size_t end = line + 1 < lines_.size() ? lines_[line + 1].path_offset : text_.size();
        return std::string_view(text_).substr(lines_[line].path_offset, end - lines_[line].path_offset);
    }
    /// The line of the `rank`-th smallest FileDataID.
    [[nodiscard]] std::uint32_t line_by_id(std::size_t rank) const {
        return by_id_.empty() ? static_cast<std::uint32_t>(rank) : by_id_[rank];
    }
    [[nodiscard]] std::size_t find_slot(std::string_view lower_path, std::uint64_t hash) const;
    /// Takes every line of `text`, which ends at a line's end, and writes its path into the text's room at `kept`,
    /// which may lie before `text` in that same room, or else grows the room as needed. Gives the end of what is kept.
    std::size_t take_lines(std::string_view text, std::size_t kept);
    void index_ids();
    void index_paths();

    struct Slot {
        std::uint32_t line_plus_one = 0; ///< 0 marks a free slot.
        std::uint32_t hash_tag = 0;      ///< Spares most probes a visit to the text.
    };

    std::string text_; ///< The paths alone, one after another.
    std::vector<Line> lines_;
    std::vector<std::uint32_t> by_id_; ///< Line numbers; none when the lines are in the order of their ids already.
    std::vector<Slot> by_path_;        ///< Open addressing over the lower-cased paths.
};

} // namespace veldra::casc
