/*
 * Reads key files into a store of Salsa20 keys by name, and decrypts single BLTE frames with them.
 * To decrypt, the frame's header is parsed for key name, IV and algorithm, the key is looked up,
 * and a copy of the payload is decrypted with a nonce made from the IV and the block's index.
 * Parsing stops at the first bad line or field and returns an error that says what was wrong with
 * it.
 */
#include "veldra-casc/blte/encryption.hpp"

#include "veldra-base/files.hpp"
#include "veldra-base/numbers.hpp"
#include "veldra-base/text.hpp"
#include "veldra-base/try.hpp"
#include "veldra-casc/key.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace veldra::casc {
namespace {

constexpr std::string_view masked_text = "***";
constexpr std::size_t key_name_size = 8;

/// Errors are logged and shown, so a field that is too long for a key name, and may hold a key, is left out.
std::string_view quotable(std::string_view field) {
    // 16 hex digits and "0x" make 18 characters. A key value has 32 digits, so one that stands in
    // the wrong place is masked.
    constexpr std::size_t longest_name = 2 * key_name_size + std::string_view("0x").size();
    return field.size() <= longest_name ? field : masked_text;
}

// Expects a field that has already failed to parse. If it holds nothing but hex digits after an
// optional plus sign, its size is the only fault left, as with 17 digits of F.
std::string_view describe_name_fault(std::string_view field) {
    const std::string_view digits = strip_prefix(field, "+").value_or(field);
    const bool is_number = !digits.empty() && std::ranges::all_of(digits, is_ascii_hex_digit);
    return is_number ? "number too large to fit in target type" : "invalid digit found in string";
}

CascResult<void> read_key_line(std::string_view line, KeyStore& keys) {
    const auto fields = split_white_space(line);
    // Fields after the second are ignored.
    if (fields.size() < 2) return malformed(fmt::format("invalid keyfile line: {}", quotable(line)));
    const auto name = parse_number<std::uint64_t>(fields[0], 16);
    if (!name) {
        return malformed(fmt::format("invalid key name '{}': {}", quotable(fields[0]), describe_name_fault(fields[0])));
    }
    const auto value = from_hex(fields[1]);
    if (!value) {
        return malformed(fmt::format("invalid hex key value '{}': {}", masked_text, describe_hex_fault(fields[1])));
    }
    if (value->size() != sizeof(Salsa20Key)) {
        return malformed(fmt::format("key value must be 16 bytes, got {}", value->size()));
    }
    // The size check above makes sure that this read gets all its bytes. A name that occurs twice
    // keeps its last key.
    keys[*name] = ByteReader(*value).read<Salsa20Key>();
    return {};
}

std::unexpected<CascError> bad_header(std::string_view reason) {
    return malformed(fmt::format("encryption header: {}", reason));
}

/// Mixing in the block's position gives every block of a file its own key stream.
Salsa20Nonce nonce_for(ByteView iv, std::uint32_t block_index) {
    // The IV may have at most 8 bytes, and a shorter one is widened with zeros. The index changes
    // only the low 32 bits: an IV of 1 and block 3 give 2.
    return std::bit_cast<Salsa20Nonce>(ByteReader(iv).uint_le(iv.size()) ^ block_index);
}

} // namespace

CascResult<KeyStore> parse_keyfile(std::string_view text) {
    KeyStore keys;
    for (const std::string_view raw_line : split_lines(text)) {
        const std::string_view line = trim(raw_line);
        // The line is trimmed by now, so indented comments and lines of mere white space are
        // skipped too.
        if (line.empty() || line.starts_with('#')) continue;
        VELDRA_CHECK(read_key_line(line, keys));
    }
    return keys;
}

CascResult<KeyStore> load_keyfile(const Path& path) {
    const auto text = read_text_file(path);
    if (!text) return std::unexpected(CascError::io(text.error()));
    return parse_keyfile(*text);
}

// The fields come in this order: the name's size, the name, the IV's size, the IV, the algorithm's
// letter, and the payload up to the end. Each is checked before the next is read, so the error
// names the first one that is bad.
CascResult<EncryptionHeader> parse_encryption_header(ByteView bytes) {
    if (bytes.empty()) return bad_header("empty");
    ByteReader reader(bytes);
    const std::uint8_t name_size = reader.u8();
    if (name_size != key_name_size) return bad_header(fmt::format("key name size {}, expected 8", name_size));
    const std::uint64_t key_name = reader.u64();
    if (reader.failed()) return bad_header("truncated key name");
    const std::uint8_t iv_size = reader.u8();
    if (reader.failed()) return bad_header("truncated IV size");
    if (iv_size != 4 && iv_size != 8) return bad_header(fmt::format("IV size {}, expected 4 or 8", iv_size));
    const ByteView iv = reader.bytes(iv_size);
    if (reader.failed()) return bad_header("truncated IV");
    const std::uint8_t algorithm = reader.u8();
    if (reader.failed()) return bad_header("missing algorithm");
    if (algorithm != 'S' && algorithm != 'A') return bad_header(fmt::format("unknown algorithm 0x{:02X}", algorithm));
    return EncryptionHeader{key_name, iv, EncryptionHeader::Algorithm{algorithm}, reader.rest()};
}

CascResult<Bytes> decrypt_frame(ByteView bytes, const KeyStore& keys, std::uint32_t block_index) {
    VELDRA_TRY(const auto header, parse_encryption_header(bytes));
    const auto key = keys.find(header.key_name);
    // The key is looked up before the algorithm is judged. An ARC4 block with an unknown key thus
    // counts as a missing key, which lenient decoding can fill with zeros, while one with a known
    // key is an error in either mode.
    if (key == keys.end()) {
        return std::unexpected(CascError::encryption_key_missing(fmt::format("0x{:016X}", header.key_name)));
    }
    if (header.algorithm == EncryptionHeader::Algorithm::Arc4) {
        return malformed("ARC4-encrypted BLTE blocks are not supported");
    }
    // The cipher works in place, so it gets a copy and the caller's bytes stay as they are.
    Bytes frame = to_bytes(header.payload);
    apply_salsa20(key->second, nonce_for(header.iv, block_index), frame);
    return frame;
}

} // namespace veldra::casc
