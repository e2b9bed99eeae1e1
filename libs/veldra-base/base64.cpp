#include "veldra-base/base64.hpp"

#include "veldra-base/text.hpp"

namespace veldra {
namespace {

constexpr int digit_bits = 6;
constexpr std::uint32_t digit_mask = (1U << digit_bits) - 1;

std::string_view alphabet(Base64 form) {
    return form == Base64::Standard ? "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"
                                    : "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
}

std::size_t padding_after(std::size_t digit_count, Base64 form) {
    return form == Base64::Standard ? (4 - digit_count % 4) % 4 : 0;
}

} // namespace

std::string to_base64(ByteView bytes, Base64 form) {
    const std::string_view digits = alphabet(form);
    std::string text;
    std::uint32_t pending = 0;
    int bits = 0;
    for (const std::uint8_t byte : bytes) {
        pending = pending << 8 | byte;
        for (bits += 8; bits >= digit_bits; bits -= digit_bits) {
            text += digits[pending >> (bits - digit_bits) & digit_mask];
        }
    }
    if (bits > 0) text += digits[pending << (digit_bits - bits) & digit_mask];
    return text.append(padding_after(text.size(), form), '=');
}

std::optional<Bytes> from_base64(std::string_view text, Base64 form) {
    const std::string_view digits = alphabet(form);
    const std::string_view body = trim_end(text, "=");
    if (text.size() - body.size() != padding_after(body.size(), form)) return std::nullopt;

    Bytes bytes;
    std::size_t pending = 0;
    int bits = 0;
    for (const char digit : body) {
        const std::size_t value = digits.find(digit);
        if (value == std::string_view::npos) return std::nullopt;
        pending = pending << digit_bits | value;
        bits += digit_bits;
        if (bits >= 8) {
            bits -= 8;
            bytes.push_back(static_cast<std::uint8_t>(pending >> bits));
            pending &= (1U << bits) - 1;
        }
    }
    if (bits == digit_bits || pending != 0) return std::nullopt;
    return bytes;
}

} // namespace veldra
