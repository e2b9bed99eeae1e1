// A one-shot run for finding course-piece candidates: under `HALVORIA_CATALOG` the game judges every model of a list
// and writes the usable ones, with their kind and measures, beside the list, then quits.
#pragma once

#include "base/prelude.hpp"
#include "system/piece_classifier.hpp"
#include "veldra-base/files.hpp"
#include "veldra-engine/engine.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace veldra::render {
struct Install;
}

namespace halvoria {

/// One line of a model list: "id;anything", as the editor's catalog file keeps them.
struct ModelListLine {
    std::uint32_t fdid = 0;
    /// Everything after the first semicolon, as written.
    std::string_view rest;

    bool operator==(const ModelListLine&) const = default;
};

/// Nothing for a line without a semicolon or whose first field, blanks aside, is no unsigned 32-bit number.
std::optional<ModelListLine> model_list_line(std::string_view line);

/// The input's whole name with ".out" appended.
Path catalog_output_path(const Path& list);

/// "kind;id;long;short;height;flat;rest" with its line feed.
std::string catalog_line(const PieceJudgement& judgement, const ModelListLine& model);

/// Judges a model; nothing leaves it out.
using PieceJudge = std::function<std::optional<PieceJudgement>(std::uint32_t fdid)>;

struct CatalogResult {
    /// One line per model that the judge accepts, in list order.
    std::string text;
    /// The list's readable lines, and of them the accepted models.
    std::size_t listed = 0;
    std::size_t accepted = 0;
};

CatalogResult catalog_of(std::string_view list, const PieceJudge& judge);

/// Judges the list's models and writes the result beside it. Returns the exit status: 1 when the list cannot be read
/// or the result cannot be written, and then an earlier result stays as it was.
int export_catalog_file(const casc::CascStorage& storage, const Path& list);

/// System, every frame until done: under `HALVORIA_CATALOG`, once the game data are open, exports the catalog of
/// that list and ends the run.
void export_catalog(const render::Install* install, Commands commands, Local<bool> done);

} // namespace halvoria
