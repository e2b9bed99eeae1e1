/*
 * Turns clipboard text into a level or a message saying why not, from cheap tests of its look to
 * the full decoding.
 */
#include "editor/pasted_code.hpp"

#include "base/i18n.hpp"
#include "course/share_code.hpp"
#include "veldra-base/text.hpp"

#include <algorithm>

namespace halvoria::editor {

PastedCode check_pasted_code(std::string_view text, const EditorData& data) {
    const std::string_view code = trim(text);
    if (code.empty()) return {.message = translate("work-paste-empty")};
    if (code.size() < 2 || !code.starts_with(course::share_code_prefix.substr(0, 2)) ||
        code.find(':') == std::string_view::npos)
        return {.message = translate("work-paste-not-code")};
    auto level = course::level_from_share_code(code);
    if (!level) return {.message = translate("work-paste-broken")};
    // Counts pieces, not different models: one missing model used three times gives 3. Without a
    // `has_file` test each piece counts as missing. The level is still returned, with the message
    // as a warning.
    const auto missing = std::ranges::count_if(
        level->pieces, [&](const course::PieceFile& piece) { return !(data.has_file && data.has_file(piece.fdid)); });
    PastedCode result{.level = std::move(level)};
    if (missing > 0) result.message = translate("work-paste-missing", {{"n", missing}});
    return result;
}

} // namespace halvoria::editor
