#pragma once

#include "veldra-base/bytes.hpp"
#include "veldra-formats/db2/file.hpp"
#include "veldra-formats/dbd/definition.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace standin {

/// One field of one record. Elements that are not given are 0 or empty.
struct Db2Value {
    /// For a float column each is stored as a float, for an integer column as its low bits.
    std::vector<double> numbers;
    /// Element 0 of a text column.
    std::string text;

    auto operator<=>(const Db2Value&) const = default;
};

struct Db2Record {
    std::uint32_t id = 0;
    /// In the order of the layout's fields. The value of an ID field is not looked at.
    std::vector<Db2Value> values;
};

/// Which of the format's many ways a table is stored in. A reader gets the same values from all of them.
struct Db2Style {
    /// The inline fields take these kinds in turn. The two packed kinds are told apart by a field's signedness and the
    /// two pallet kinds by its array length; a field that its kind cannot hold, such as a text, is stored plainly.
    std::vector<veldra::formats::StorageKind> kinds{veldra::formats::StorageKind::None};
    /// The records are dealt out over this many sections, in order.
    std::size_t sections = 1;
    /// A record that repeats an earlier one of its section goes into the copy table, and so behind the others.
    bool copies = false;
    /// Records of varying length behind an offset map, with every field plain.
    bool sparse = false;
    bool relations_by_id = false;
    /// This section is marked as encrypted and left as zeros, as a read without its key leaves it.
    std::optional<std::size_t> locked_section;
};

/// A WDC5 file under the first hash of `layout`.
veldra::Bytes write_db2(const veldra::formats::DbdLayout& layout, std::span<const Db2Record> records,
                        const Db2Style& style = {});

} // namespace standin
