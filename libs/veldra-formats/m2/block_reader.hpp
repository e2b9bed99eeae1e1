#pragma once

#include "veldra-formats/m2/array.hpp"
#include "veldra-formats/m2/records.hpp"
#include "veldra-formats/record.hpp"

#include <optional>
#include <utility>
#include <vector>

namespace veldra::formats {

/// Follows the array references in one block of a model, skin or skeleton. It keeps the first failure and gives empty
/// lists from then on, so a parser reads all its fields and ends with `finish`.
class BlockReader {
public:
    BlockReader(ByteView block, std::string_view format) : block_(block), format_(format) {}

    /// The bytes of the array whose (count, offset) pair lies at `reference`.
    ByteView array(std::uint64_t reference, std::size_t element_size, std::string_view what);

    template <PlainData T>
    std::vector<T> list(std::uint64_t reference, std::string_view what) {
        return read_list<T>(array(reference, sizeof(T), what));
    }

    template <class Decode>
    auto records(std::uint64_t reference, std::size_t record_size, std::string_view what, Decode decode) {
        return read_records(array(reference, record_size, what), record_size, decode);
    }

    std::vector<M2Sequence> sequences(std::uint64_t reference);
    std::vector<M2Attachment> attachments(std::uint64_t reference);
    std::uint32_t header_word(std::uint64_t offset);

    [[nodiscard]] const std::optional<FormatError>& error() const { return error_; }

    /// Keeps `error` unless there is an earlier one.
    void fail(FormatError error);

    /// `value`, unless something failed while it was read.
    template <class T>
    [[nodiscard]] Parsed<T> finish(T value) const {
        if (error_) return std::unexpected(*error_);
        return value;
    }

private:
    ByteView block_;
    std::string_view format_;
    std::optional<FormatError> error_;
};

/// The entries of an AFID chunk.
std::vector<AnimFileId> read_anim_file_ids(ByteView chunk);

/// The FileDataID at `offset`; nothing when it is 0 or missing.
std::optional<std::uint32_t> read_optional_file_id(ByteView chunk, std::size_t offset);

} // namespace veldra::formats
