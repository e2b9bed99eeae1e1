/*
 * Judges each model of a text list and writes the accepted ones to a second file beside it.
 * export_catalog waits for the game data and the environment variable, then hands over to
 * export_catalog_file, which reads the list, runs catalog_of on it and replaces the output.
 * catalog_of gets its judge as a function, so it needs no game storage itself. The exit status
 * travels back up and ends the run.
 */
#include "system/catalog_export.hpp"

#include "veldra-base/environment.hpp"
#include "veldra-base/log.hpp"
#include "veldra-base/numbers.hpp"
#include "veldra-base/text.hpp"
#include "veldra-render/models/install.hpp"

#include <fmt/format.h>

namespace halvoria {
namespace {

constexpr Logger logger{"halvoria::dev"};

} // namespace

// Splits at the first semicolon only: "12;a;b" gives 12 and "a;b". The rest is a view into the
// given line, so the list's text must outlive the result.
std::optional<ModelListLine> model_list_line(std::string_view line) {
    const auto fields = split_once(line, ';');
    if (!fields) return std::nullopt;
    const auto fdid = parse_number<std::uint32_t>(trim(fields->first));
    if (!fdid) return std::nullopt;
    return ModelListLine{*fdid, fields->second};
}

Path catalog_output_path(const Path& list) {
    // Appends to the name and keeps its ending, so "models.csv" becomes "models.csv.out" and the
    // list itself is not overwritten.
    return Path(list) += ".out";
}

std::string catalog_line(const PieceJudgement& judgement, const ModelListLine& model) {
    // Lengths get one decimal and the flat share two. The rest comes last because it may hold
    // semicolons of its own.
    return fmt::format("{};{};{:.1f};{:.1f};{:.1f};{:.2f};{}\n", piece_kind_name(judgement.kind), model.fdid,
                       judgement.long_side, judgement.short_side, judgement.height, judgement.flat_share, model.rest);
}

CatalogResult catalog_of(std::string_view list, const PieceJudge& judge) {
    CatalogResult result;
    for (const std::string_view line : split_lines(list)) {
        const auto model = model_list_line(line);
        // A line that cannot be read is skipped without being counted, so listed can be lower than
        // the number of lines.
        if (!model) continue;
        ++result.listed;
        const std::optional<PieceJudgement> judgement = judge(model->fdid);
        if (!judgement) continue;
        ++result.accepted;
        result.text += catalog_line(*judgement, *model);
    }
    return result;
}

int export_catalog_file(const casc::CascStorage& storage, const Path& list) {
    const IoResult<std::string> text = read_text_file(list);
    if (!text) {
        // An empty result in place of the earlier one would look like a list without a single usable model.
        logger.error("catalog: cannot read the model list {}: {}; the earlier result stays", path_text(list),
                     text.error().message());
        return 1;
    }
    // The text stays alive in this function while catalog_of works on views into it.
    const CatalogResult result =
        catalog_of(*text, [&storage](std::uint32_t fdid) { return classify_piece_model(storage, fdid); });
    const Path output = catalog_output_path(list);
    // The output is touched only now, after the whole list has been judged.
    if (const IoResult<> written = replace_file(output, std::string_view(result.text)); !written) {
        logger.error("catalog: cannot write {}: {}", path_text(output), written.error().message());
        return 1;
    }
    logger.info("catalog: {} of {} listed models written to {}", result.accepted, result.listed, path_text(output));
    return 0;
}

void export_catalog(const render::Install* install, Commands commands, Local<bool> done) {
    // Until the install and its data are there, the system returns without setting done and looks
    // again on its next run.
    if (*done || !install || !install->data) return;
    const auto list = env_text("HALVORIA_CATALOG");
    if (!list) return;
    *done = true;
    // Done is already set here, so the export does not start again if the system runs once more
    // before the exit takes effect.
    commands.send(AppExit{export_catalog_file(install->storage(), path_from_text(*list))});
}

} // namespace halvoria
