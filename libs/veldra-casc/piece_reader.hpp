#pragma once

#include "veldra-base/bytes.hpp"
#include "veldra-casc/error.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace veldra::casc {

/// Reads in order from bytes that arrive in pieces, as `ByteReader` reads from bytes that are whole: a read that
/// finds too few bytes gives nothing and fails the reader. Only a read that straddles two pieces copies bytes.
class PieceReader {
public:
    /// The next piece, or nothing after the last.
    using Next = std::function<CascResult<std::optional<Bytes>>()>;

    explicit PieceReader(Next next) : next_(std::move(next)) {}
    explicit PieceReader(ByteView whole) : view_(whole), ended_(true) {}

    [[nodiscard]] bool failed() const { return failed_; }
    /// Why the pieces stopped before their end, when they did.
    [[nodiscard]] const std::optional<CascError>& source_error() const { return source_error_; }

    /// Pieces that stopped early never reach their end, so that what reads to the end fails.
    [[nodiscard]] bool at_end() { return !fill(1) && !source_error_; }

    /// Up to `count` bytes, fewer only at the end, which stay unread. They are copied when they straddle pieces, so
    /// `count` should be small.
    ByteView peek(std::size_t count);
    /// Exactly `count` bytes, which last until the next read.
    ByteView bytes(std::size_t count);
    void skip(std::uint64_t count);

    template <PlainData T>
    T read() {
        return read_at<T>(bytes(sizeof(T)), 0).value_or(T{});
    }

    std::uint8_t u8() { return read<std::uint8_t>(); }
    std::uint32_t u32() { return read<std::uint32_t>(); }

private:
    /// Makes the next `count` bytes lie together in `view_`, as far as there are that many. Whether there are.
    bool fill(std::size_t count);
    [[nodiscard]] std::size_t held() const { return view_.size() - position_; }

    Next next_;
    ByteView view_; ///< The whole bytes, or `piece_`.
    std::size_t position_ = 0;
    Bytes piece_;
    bool ended_ = false;
    bool failed_ = false;
    std::optional<CascError> source_error_;
};

} // namespace veldra::casc
