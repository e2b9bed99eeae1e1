/*
 * Parses Fluent text by recursive descent over one position that moves through the source. An
 * entry is a name and a pattern; a pattern holds placeables, whose variants hold patterns again.
 * The first fault in an entry is kept and makes the rest of the text look finished, so the loops
 * end by themselves and the half-read result is dropped in one place, `resource`. Reading then
 * resumes at the next entry. `RawPattern` gathers the pieces of a value, because the indentation
 * to remove is known only after its last line.
 */
#include "veldra-engine/l10n/fluent_syntax.hpp"

#include <algorithm>
#include <optional>

#include <fmt/format.h>

#include "veldra-base/numbers.hpp"
#include "veldra-base/text.hpp"

namespace veldra::fluent {
namespace {

/// A pattern as it stands in the file, before the indentation that its lines share is taken off.
class RawPattern {
public:
    void add_text(std::string_view text) { pieces_.push_back({.element = {.text = std::string(text)}}); }
    void add_placeable(Element element) { pieces_.push_back({.element = std::move(element), .placeable = true}); }

    void add_line_start(std::size_t breaks, std::size_t indent) {
        // A value that begins on the line below its key does not begin with a line break.
        pieces_.push_back({.element = {.text = std::string(pieces_.empty() ? 0 : breaks, '\n')}, .indent = indent});
        // The least indented line decides: with indents of 4 and 6, the shared part is 4 and the
        // second line keeps 2 spaces. Text on the key's own line has no say.
        shared_indent_ = std::min(shared_indent_, indent);
    }

    Pattern finish() {
        // Blanks at the end of the value are dropped, but not those that a placeable shows, such
        // as `{" "}`.
        if (!pieces_.empty() && !pieces_.back().placeable) {
            std::string& last = pieces_.back().element.text;
            last.resize(trim_end(last, " ").size());
        }
        Pattern pattern;
        for (Piece& piece : pieces_) {
            // The shared indent is the minimum of all of them, so this subtraction cannot wrap.
            // The spaces go behind the line breaks that the piece already holds.
            if (piece.indent) piece.element.text.append(*piece.indent - shared_indent_, ' ');
            pattern.push_back(std::move(piece.element));
        }
        return pattern;
    }

private:
    struct Piece {
        Element element;
        bool placeable = false;
        std::optional<std::size_t> indent;
    };

    std::vector<Piece> pieces_;
    std::size_t shared_indent_ = std::string::npos;
};

/// Reads entries. After a fault it sees only the end of the text, until `recover` finds the next entry.
class Parser {
public:
    explicit Parser(std::string_view source) : source_(source) {}

    Resource resource() {
        Resource resource;
        while (position_ < source_.size()) {
            const std::size_t start = position_;
            if (peek() == '#' || trim(rest_of_line()).empty()) {
                // On a last line without a line break, the + 1 puts the position one past the end.
                // The loop must test it before anything calls `substr` there, which would throw.
                position_ += rest_of_line().size() + 1;
            } else if (Message read = message(); !fault_) {
                resource.messages.push_back(std::move(read));
            } else {
                // The line reported is the one where the entry begins, not the one where the fault
                // was met.
                const auto line = std::ranges::count(source_.substr(0, start), '\n') + 1;
                resource.errors.push_back(fmt::format("line {}: expected {}", line, *fault_));
                // This clears the fault, so the error text has to be built before it.
                recover(start);
            }
        }
        return resource;
    }

private:
    // A fault reads as the end of the text, which is what stops the loops that test for '\0'.
    [[nodiscard]] char peek() const { return fault_ || position_ >= source_.size() ? '\0' : source_[position_]; }

    [[nodiscard]] std::string_view rest_of_line() const {
        // Without a further line break `find` gives npos, and `substr` cuts the huge length down
        // to what is left.
        return source_.substr(position_, source_.find('\n', position_) - position_);
    }

    void fail(std::string_view expected) {
        // Later faults are mere consequences of the first. Only a view is kept, so `expected` has
        // to outlive the parser, as a literal does.
        if (!fault_) fault_ = expected;
    }

    // Goes back to the start of the entry, since an unclosed brace may have read into the entries
    // below: in "open = { $n" followed by "b = 2", `b` is still found. At least one line is always
    // skipped, so `resource` makes progress. The fault is cleared first, because `peek` would
    // otherwise show no characters.
    void recover(std::size_t entry_start) {
        fault_.reset();
        position_ = entry_start;
        do {
            position_ += rest_of_line().size() + 1;
        } while (position_ < source_.size() && !is_ascii_alphabetic(peek()) && peek() != '#');
    }

    bool take(std::string_view token) {
        if (fault_ || !source_.substr(position_).starts_with(token)) return false;
        position_ += token.size();
        return true;
    }

    void expect(std::string_view token) {
        if (!take(token)) fail(token);
    }

    std::string_view take_while(auto belongs) {
        const std::size_t start = position_;
        // The test for '\0' is needed even where `belongs` would accept that character, as the one
        // for plain text does; without it the loop would run past the end.
        while (peek() != '\0' && belongs(peek()))
            ++position_;
        return source_.substr(start, position_ - start);
    }

    void skip(std::string_view characters) {
        take_while([&](char c) { return characters.contains(c); });
    }

    std::string identifier() {
        if (!is_ascii_alphabetic(peek())) fail("a name");
        return std::string(take_while([](char c) { return is_ascii_alphanumeric(c) || c == '-' || c == '_'; }));
    }

    [[nodiscard]] bool at_number() const { return is_ascii_digit(peek()) || peek() == '-'; }

    std::string_view digits() {
        const auto taken = take_while([](char c) { return is_ascii_digit(c); });
        if (taken.empty()) fail("a digit");
        return taken;
    }

    /// An optional minus, digits, and a point only between digits: "1." and ".5" are no numbers. The result is the
    /// number as it shows, without leading zeros but with the decimals written: "007.50" gives "7.50".
    std::string number() {
        std::string shown(take("-") ? "-" : "");
        const std::string_view whole = digits();
        // For "000" nothing but zeros is found, and the minimum keeps the last of them, giving
        // "0".
        if (!whole.empty()) shown += whole.substr(std::min(whole.find_first_not_of('0'), whole.size() - 1));
        if (take(".")) shown.append(".").append(digits());
        return shown;
    }

    /// The character of a `\uHHHH` or `\UHHHHHH` escape, with exactly that many hexadecimal digits.
    char32_t escaped_code(std::size_t length) {
        const std::string_view hex = source_.substr(position_, length);
        // The length is tested too, because `substr` returns fewer characters near the end of the
        // text. Testing every character refuses a sign, as in "+041".
        if (hex.size() < length || !std::ranges::all_of(hex, [](char c) { return is_ascii_hex_digit(c); })) {
            fail(length == 4 ? "four hexadecimal digits" : "six hexadecimal digits");
            return 0;
        }
        position_ += length;
        return parse_number<std::uint32_t>(hex, 16).value_or(0);
    }

    std::string string_literal() {
        std::string text;
        expect("\"");
        while (!fault_ && !take("\"")) {
            if (take("\\u")) {
                append_char(text, escaped_code(4));
            } else if (take("\\U")) {
                // A code point beyond Unicode or a surrogate is well-formed, and shows as the replacement character.
                append_char(text, escaped_code(6));
            } else if ((take("\\") && peek() != '"' && peek() != '\\') || peek() == '\n' || peek() == '\0') {
                // Reached by an unknown escape, a line break inside the quotes, or the end of the
                // text.
                fail("the end of the text");
            } else {
                // After a backslash only a quote or another backslash gets here, and stands for
                // itself. Braces mean nothing special in a literal, so `{"{A}"}` shows them.
                text += source_[position_++];
            }
        }
        return text;
    }

    Message message() {
        std::string key = identifier();
        skip(" ");
        expect("=");
        return {std::move(key), pattern()};
    }

    /// Steps to the next line that is not blank if the pattern goes on there.
    bool continue_below(RawPattern& raw) {
        const std::size_t next = source_.find_first_not_of(" \n", position_);
        if (next == std::string_view::npos) return false;
        const std::string_view gap = source_.substr(position_, next - position_);
        // The position is on a line break, so `rfind` succeeds. For a gap of two breaks and four
        // spaces this is 6 - 1 - 1 = 4.
        const std::size_t indent = gap.size() - gap.rfind('\n') - 1;
        // A `{` may go on even in the first column. Other text must be indented and must not begin
        // with a character that opens a variant or attribute or closes a selection. The position
        // stays on the line break, for the caller to deal with.
        if (source_[next] != '{' && (indent == 0 || std::string_view("[*.}").contains(source_[next]))) return false;
        raw.add_line_start(std::ranges::count(gap, '\n'), indent);
        position_ = next;
        return true;
    }

    Pattern pattern() {
        RawPattern raw;
        skip(" ");
        while (peek() != '\0' && (peek() != '\n' || continue_below(raw))) {
            if (peek() == '{') {
                raw.add_placeable(placeable());
            } else if (peek() == '}') {
                // Also met when the closing brace of a selection follows the last variant on the
                // same line: it has to stand on a line of its own.
                fail("{ before }");
            } else {
                raw.add_text(take_while([](char c) { return c != '{' && c != '}' && c != '\n'; }));
            }
        }
        Pattern finished = raw.finish();
        // `{""}` is a value, as it leaves a piece behind even though it shows nothing.
        if (finished.empty()) fail("a value");
        return finished;
    }

    Element placeable() {
        expect("{");
        skip(" \n");
        Element element = expression();
        skip(" \n");
        if (take("->")) {
            // Every variant, the first too, begins on a line of its own.
            skip(" ");
            if (peek() != '\n') fail("a line break after ->");
            element.variants = variants();
        }
        expect("}");
        return element;
    }

    Element expression() {
        if (take("$")) return {Element::Kind::Variable, identifier()};
        if (at_number()) return {Element::Kind::Number, number()};
        if (take("NUMBER")) return number_call();
        // Whatever starts none of the other forms is read as a literal, so the fault then names
        // the missing quote.
        return {Element::Kind::Text, string_literal()};
    }

    /// The arguments of `NUMBER($n)` or `NUMBER($n, type: "ordinal")`, with blanks and line breaks anywhere between
    /// the pieces, and a comma after the last argument allowed.
    Element number_call() {
        skip(" \n");
        expect("(");
        skip(" \n");
        Element element = expression();
        skip(" \n");
        if (take(",")) {
            skip(" \n");
            if (peek() != ')') {
                expect("type");
                skip(" \n");
                expect(":");
                skip(" \n");
                // Any other type is accepted and leaves the plural category in use.
                element.ordinal = string_literal() == "ordinal";
                skip(" \n");
                if (take(",")) skip(" \n");
            }
        }
        expect(")");
        return element;
    }

    std::vector<Variant> variants() {
        std::vector<Variant> list;
        for (skip(" \n"); peek() == '*' || peek() == '['; skip(" \n")) {
            Variant variant{.is_default = take("*")};
            expect("[");
            skip(" \n");
            variant.key = at_number() ? number() : identifier();
            skip(" \n");
            expect("]");
            // The pattern stops at the line break before the next `[`, `*` or `}`, and the loop's
            // `skip` steps over it.
            variant.value = pattern();
            list.push_back(std::move(variant));
        }
        // An empty list fails here as well. The formatter relies on this when it takes the default
        // variant without checking that there is one.
        if (std::ranges::count_if(list, &Variant::is_default) != 1) fail("one default variant");
        return list;
    }

    std::string_view source_;
    std::size_t position_ = 0;
    std::optional<std::string_view> fault_;
};

} // namespace

Resource parse_resource(std::string_view source) {
    // The parser knows only "\n" as a line break. It keeps a view of this string, which therefore
    // has to live until `resource` returns.
    const std::string text = replace_all(source, "\r\n", "\n");
    return Parser(text).resource();
}

} // namespace veldra::fluent
