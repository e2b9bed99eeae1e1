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
/// A real listfile has two million lines, most of them in folders that hundreds of others share, so paths are not
/// copied out one by one: each folder is kept once, the text keeps only the file names, and both directions are small
/// tables of positions in them.
class Listfile {
public:
    struct Entry {
        std::uint32_t file_id;
        std::string path; ///< As the listfile writes it.
    };

    /// Malformed lines are skipped; of two lines with the same id or path the later one counts.
    static Listfile parse(std::string text);
    /// As `parse`, reading the file in pieces, so that its whole text is never held beside the table. A file that is
    /// not UTF-8 is an `illegal_byte_sequence`.
    static IoResult<Listfile> read(const std::filesystem::path& path);

    /// Ignores letter case.
    [[nodiscard]] std::optional<std::uint32_t> id_of(std::string_view path) const;
    [[nodiscard]] std::optional<std::string> path_of(std::uint32_t file_id) const;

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
    /// The names lie in the text in the order of their lines, so a name ends where the next line's begins.
    struct Line {
        std::uint32_t file_id;
        std::uint32_t folder; ///< Of `folder_starts_`.
        std::uint32_t name_offset;
    };
    /// The folders seen so far while lines are taken, by their text.
    class FolderNumbers;

    /// With its closing slash; empty for the first, which holds the paths without a folder.
    [[nodiscard]] std::string_view folder_text(std::uint32_t folder) const {
        return std::string_view(folders_).substr(folder_starts_[folder],
                                                 folder_starts_[folder + 1] - folder_starts_[folder]);
    }
    [[nodiscard]] std::string_view folder_of(std::uint32_t line) const { return folder_text(lines_[line].folder); }
    [[nodiscard]] std::string_view name_of(std::uint32_t line) const {
        const std::size_t end = line + 1 < lines_.size() ? lines_[line + 1].name_offset : names_.size();
        return std::string_view(names_).substr(lines_[line].name_offset, end - lines_[line].name_offset);
    }
    [[nodiscard]] std::string path_at(std::uint32_t line) const;
    /// The line of the `rank`-th smallest FileDataID.
    [[nodiscard]] std::uint32_t line_by_id(std::size_t rank) const {
        return by_id_.empty() ? static_cast<std::uint32_t>(rank) : by_id_[rank];
    }
    [[nodiscard]] bool has_lower_path(std::uint32_t line, std::string_view lower_path) const;
    [[nodiscard]] std::size_t find_slot(std::string_view lower_path, std::uint64_t hash) const;
    /// Takes every line of `text`, which ends at a line's end, and writes its name into the names' room at `kept`,
    /// which may lie before `text` in that same room, or else grows the room as needed. Gives the end of what is kept.
    std::size_t take_lines(std::string_view text, std::size_t kept, FolderNumbers& folders);
    void index_ids();
    void index_paths();

    struct Slot {
        std::uint32_t line_plus_one = 0; ///< 0 marks a free slot.
        std::uint32_t hash_tag = 0;      ///< Spares most probes a visit to the text.
    };

    std::string names_;   ///< The file names alone, without their folders, one after another.
    std::string folders_; ///< Every distinct folder once, one after another.
    /// Where each folder begins in `folders_`, and after the last where it ends. The first folder is the empty one.
    std::vector<std::uint32_t> folder_starts_;
    std::vector<Line> lines_;
    std::vector<std::uint32_t> by_id_; ///< Line numbers; none when the lines are in the order of their ids already.
    std::vector<Slot> by_path_;        ///< Open addressing over the lower-cased paths.
};

} // namespace veldra::casc
