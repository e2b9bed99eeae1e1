#pragma once

#include "veldra-base/bytes.hpp"
#include "veldra-base/text.hpp"
#include "veldra-casc/blte/decoded.hpp"
#include "veldra-casc/error.hpp"
#include "veldra-casc/key.hpp"

#include <string>

namespace veldra::casc {

/// Hexadecimal digits, with blanks for the reader's eye.
inline Bytes hex(std::string_view digits) {
    return from_hex(replace_all(digits, " ", "")).value();
}

inline Key key_of(std::uint8_t byte) {
    Key key;
    key.fill(byte);
    return key;
}

template <class T>
std::string error_of(const CascResult<T>& result) {
    return result ? "no error" : result.error().message();
}

/// The content as text, or else the error, so that one comparison shows either.
inline std::string outcome(const CascResult<Bytes>& result) {
    return result ? std::string(text_of(*result)) : result.error().message();
}

inline std::string outcome(const CascResult<Decoded>& result) {
    return result ? std::string(text_of(result->bytes)) : result.error().message();
}

} // namespace veldra::casc
