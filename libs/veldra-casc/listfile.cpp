#include "veldra-casc/listfile.hpp"

#include "veldra-base/hash_map.hpp"
#include "veldra-base/numbers.hpp"
#include "veldra-base/os/file.hpp"
#include "veldra-base/text.hpp"
#include "veldra-casc/sorted_table.hpp"

#include <algorithm>
#include <limits>
#include <numeric>
#include <ranges>

namespace veldra::casc {
namespace {

/// Positions in the text are 32 bits wide; a real listfile is a thirtieth of this.
constexpr std::size_t max_text_size = std::numeric_limits<std::uint32_t>::max();

/// The piece of a listfile read at once; a longer line makes it grow.
constexpr std::size_t read_piece_size = 1 << 20;

/// Room for `size` characters, left as it is: the pages that are never written never become resident.
void make_room(std::string& text, std::size_t size) {
    text.resize_and_overwrite(size, [](char*, std::size_t room) { return room; });
}

/// Nearly every path is lower-case ASCII already.
bool needs_lowering(std::string_view text) {
    std::uint8_t needs_mapping = 0;
    for (const char c : text) {
        const auto byte = static_cast<std::uint8_t>(c);
        needs_mapping |= static_cast<std::uint8_t>((byte >= 0x80) | ((byte >= 'A') & (byte <= 'Z')));
    }
    return needs_mapping != 0;
}

/// Makes no copy of a path that needs no lowering.
std::string_view lower_case(std::string_view path, std::string& buffer) {
    if (!needs_lowering(path)) return path;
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

class Listfile::FolderNumbers {
public:
    explicit FolderNumbers(Listfile& listfile) : listfile_(listfile), numbers_(0, Text{&listfile}, Text{&listfile}) {
        listfile.folder_starts_ = {0, 0};
    }

    /// Adds `folder` to the listfile's folders if it is new. None once the folders' text would outgrow its positions.
    std::optional<std::uint32_t> number_of(std::string_view folder) {
        // The lines of one folder mostly follow one another.
        if (listfile_.folder_text(last_) == folder) return last_;
        if (const auto found = numbers_.find(folder); found != numbers_.end()) return last_ = *found;
        if (folder.size() > max_text_size - listfile_.folders_.size()) return std::nullopt;
        listfile_.folders_.append(folder);
        listfile_.folder_starts_.push_back(static_cast<std::uint32_t>(listfile_.folders_.size()));
        last_ = static_cast<std::uint32_t>(listfile_.folder_starts_.size() - 2);
        numbers_.insert(last_);
        return last_;
    }

private:
    /// Hashes and compares folders by their text, whether given as one of the listfile's folders or as a view.
    struct Text {
        using is_transparent = void;
        const Listfile* listfile;

        [[nodiscard]] std::string_view of(std::uint32_t folder) const { return listfile->folder_text(folder); }
        [[nodiscard]] static std::string_view of(std::string_view folder) { return folder; }
        std::size_t operator()(auto folder) const { return std::hash<std::string_view>{}(of(folder)); }
        bool operator()(auto a, auto b) const { return of(a) == of(b); }
    };

    Listfile& listfile_;
    /// Four bytes a folder rather than a copy of its text, which a real listfile has hundreds of thousands of.
    boost::unordered_flat_set<std::uint32_t, Text, Text> numbers_;
    std::uint32_t last_ = 0;
};

Listfile Listfile::parse(std::string text) {
    Listfile listfile;
    listfile.names_ = std::move(text);
    const std::string_view whole = std::string_view(listfile.names_).substr(0, max_text_size);
    FolderNumbers folders(listfile);
    listfile.names_.resize(listfile.take_lines(whole, 0, folders));
    listfile.index_ids();
    listfile.index_paths();
    return listfile;
}

IoResult<Listfile> Listfile::read(const std::filesystem::path& path) {
    const auto file = os::File::open(path);
    if (!file) return std::unexpected(file.error());
    const auto size = file->size();
    if (!size) return std::unexpected(size.error());
    Listfile listfile;
    make_room(listfile.names_, std::min<std::uint64_t>(*size, max_text_size));
    FolderNumbers folders(listfile);

    Bytes piece(read_piece_size);
    std::uint64_t offset = 0;
    std::size_t kept = 0;
    for (std::size_t held = 0;;) {
        if (held == piece.size()) piece.resize(2 * piece.size());
        const auto count = file->read_at(offset, std::span(piece).subspan(held));
        if (!count) return std::unexpected(count.error());
        offset += *count;
        const std::size_t filled = held + *count;
        const bool at_end = filled < piece.size();
        const std::string_view text = text_of(ByteView(piece).first(filled));
        // No line's end lies inside a character, so the pieces can be checked one by one.
        std::size_t whole_lines = filled;
        if (!at_end) {
            const std::size_t last_end = text.rfind('\n');
            whole_lines = last_end == std::string_view::npos ? 0 : last_end + 1;
        }
        if (!is_utf8(text.substr(0, whole_lines))) return io_failure(std::errc::illegal_byte_sequence);
        kept = listfile.take_lines(text.substr(0, whole_lines), kept, folders);
        if (at_end) break;
        std::copy(piece.begin() + static_cast<std::ptrdiff_t>(whole_lines),
                  piece.begin() + static_cast<std::ptrdiff_t>(filled), piece.begin());
        held = filled - whole_lines;
    }
    listfile.names_.resize(kept);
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

std::optional<std::string> Listfile::path_of(std::uint32_t file_id) const {
    const auto ranks = std::views::iota(std::size_t{0}, size());
    const auto id_at = [this](std::size_t rank) { return lines_[line_by_id(rank)].file_id; };
    const auto found = std::ranges::lower_bound(ranks, file_id, {}, id_at);
    if (found == ranks.end() || id_at(*found) != file_id) return std::nullopt;
    return path_at(line_by_id(*found));
}

std::string Listfile::path_at(std::uint32_t line) const {
    const std::string_view folder = folder_of(line);
    const std::string_view name = name_of(line);
    std::string path;
    path.reserve(folder.size() + name.size());
    return path.append(folder).append(name);
}

bool Listfile::has_lower_path(std::uint32_t line, std::string_view lower_path) const {
    const std::string_view folder = folder_of(line);
    const std::string_view name = name_of(line);
    if (needs_lowering(folder) || needs_lowering(name)) return to_lower(path_at(line)) == lower_path;
    return lower_path.size() == folder.size() + name.size() && lower_path.starts_with(folder) &&
           lower_path.ends_with(name);
}

/// The slot that holds the path, or the free one where it belongs.
std::size_t Listfile::find_slot(std::string_view lower_path, std::uint64_t hash) const {
    for (std::size_t index = hash % by_path_.size();; index = index + 1 == by_path_.size() ? 0 : index + 1) {
        const Slot& slot = by_path_[index];
        if (slot.line_plus_one == 0) return index;
        if (slot.hash_tag == tag_of(hash) && has_lower_path(slot.line_plus_one - 1, lower_path)) return index;
    }
}

std::size_t Listfile::take_lines(std::string_view text, std::size_t kept, FolderNumbers& folders) {
    for (std::size_t start = 0, end = 0; start < text.size(); start = end + 1) {
        end = std::min(text.find('\n', start), text.size());
        const auto fields = split_once(trim_end(text.substr(start, end - start), "\r"), ';');
        if (!fields || fields->second.empty()) continue;
        const auto [number, path] = *fields;
        const auto file_id = parse_number<std::uint32_t>(number);
        if (!file_id) continue;
        const std::size_t name_start = path.rfind('/') + 1; // 0 without a folder
        const std::string_view name = path.substr(name_start);
        // Before the name moves, which may write over the folder's text.
        const auto folder = folders.number_of(path.substr(0, name_start));
        if (!folder) continue;
        // Only a file that grew while it was read can outrun the room.
        if (name.size() > names_.size() - kept) {
            if (name.size() > max_text_size - kept) continue;
            make_room(names_, std::min(max_text_size, std::max(2 * names_.size(), kept + name.size())));
        }
        // Forwards, since the name may lie in the room itself, behind the place it moves to.
        std::copy(name.begin(), name.end(), names_.begin() + static_cast<std::ptrdiff_t>(kept));
        lines_.push_back({*file_id, *folder, static_cast<std::uint32_t>(kept)});
        kept += name.size();
    }
    return kept;
}

void Listfile::index_ids() {
    // A listfile is written in the order of its ids, each once, and then its lines are that index themselves.
    if (std::ranges::adjacent_find(lines_, std::ranges::greater_equal{}, &Line::file_id) == lines_.end()) return;
    by_id_.resize(lines_.size());
    std::iota(by_id_.begin(), by_id_.end(), 0u);
    sort_keeping_last(by_id_, [this](std::uint32_t line) { return lines_[line].file_id; });
}

void Listfile::index_paths() {
    // At most three quarters full, so that every probe meets a free slot soon.
    // Not rounded up to a power of two, which would leave up to half of the slots free beyond that.
    by_path_.resize(lines_.size() + lines_.size() / 3 + 1);
    std::string path;
    std::string buffer;
    for (std::uint32_t line = 0; line < lines_.size(); ++line) {
        path.assign(folder_of(line)).append(name_of(line));
        const std::string_view lower_path = lower_case(path, buffer);
        const std::uint64_t hash = hash_of(lower_path);
        by_path_[find_slot(lower_path, hash)] = {line + 1, tag_of(hash)};
    }
}

} // namespace veldra::casc
