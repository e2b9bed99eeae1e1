#pragma once

#include "veldra-base/bytes.hpp"
#include "veldra-casc/error.hpp"
#include "veldra-casc/key.hpp"
#include "veldra-casc/piece_reader.hpp"
#include "veldra-casc/remote_source.hpp"

#include <cstdint>
#include <span>
#include <vector>

namespace veldra::casc {

/// Of the content's sizes and its further encodings, which a build's table lists too, nothing is kept: only the way
/// from a content key to the first encoded key is ever taken, and the table has millions of rows.
struct EncodingEntry {
    Key content_key;
    Key encoded_key; ///< The first that the build lists.
};

/// The build's encoding table: content key to the encoded key under which it is stored. Immutable.
class EncodingTable {
public:
    /// Of two entries with one content key the later counts, here and in `from_files`.
    static CascResult<EncodingTable> parse(ByteView bytes);
    /// As the bytes arrive. `size_hint` is about the file's size, which sizes the table. Only the pages of content
    /// keys are read, so what follows them is never asked for.
    static CascResult<EncodingTable> parse(PieceReader& reader, std::size_t size_hint);
    static EncodingTable from_files(std::span<const FileEntry> files);

    /// Null when the build has no such content.
    [[nodiscard]] const EncodingEntry* get(const Key& content_key) const;

    [[nodiscard]] std::size_t size() const { return entries_.size(); }

private:
    void sort_entries();

    std::vector<EncodingEntry> entries_; ///< By content key, which is the order a build writes them in.
};

} // namespace veldra::casc
