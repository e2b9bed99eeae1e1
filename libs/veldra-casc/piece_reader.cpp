/*
 * Serves reads from a window over the current piece, which `fill` replaces when too little is left
 * in it. Running short fails the reader for good in `bytes` and `skip`, while `peek` just gives
 * less.
 */
#include "veldra-casc/piece_reader.hpp"

#include <algorithm>

namespace veldra::casc {

ByteView PieceReader::peek(std::size_t count) {
    fill(count);
    return failed_ ? ByteView() : view_.subspan(position_, std::min(count, held()));
}

ByteView PieceReader::bytes(std::size_t count) {
    if (!fill(count)) {
        failed_ = true;
        return {};
    }
    position_ += count;
    return view_.subspan(position_ - count, count);
}

void PieceReader::skip(std::uint64_t count) {
    while (count > 0) {
        // Asking for a single byte lets long skips pass over piece after piece without joining
        // them.
        if (!fill(1)) {
            failed_ = true;
            return;
        }
        const std::size_t step = std::min<std::uint64_t>(count, held());
        position_ += step;
        count -= step;
    }
}

bool PieceReader::fill(std::size_t count) {
    if (failed_) return false;
    if (held() >= count) return true;
    // The unread rest is copied out first, as `view_` may point into the `piece_` replaced below.
    Bytes joined(view_.begin() + static_cast<std::ptrdiff_t>(position_), view_.end());
    while (joined.size() < count && !ended_) {
        auto piece = next_();
        if (!piece) {
            source_error_ = std::move(piece).error();
            ended_ = true;
        } else if (!*piece) {
            ended_ = true;
        } else if (joined.empty()) {
            joined = **std::move(piece);
        } else {
            joined.insert(joined.end(), (*piece)->begin(), (*piece)->end());
        }
    }
    piece_ = std::move(joined);
    view_ = piece_;
    position_ = 0;
    return held() >= count;
}

} // namespace veldra::casc
