#include "base/folders.hpp"

#include "veldra-base/environment.hpp"
#include "veldra-base/log.hpp"
#include "veldra-casc/discovery.hpp"

namespace halvoria {
namespace {

constexpr Logger logger{"halvoria::saves"};

} // namespace

Path data_folder() {
    // Looked for once: the game's files must not split between two folders when the working folder changes.
    // Never destroyed, as a task that outlives its starter may still ask for it while the process ends.
    static const Path* const folder = new Path(casc::data_root(product_folder));
    return *folder;
}

Path default_saves_folder() {
    static const Path* const folder = new Path(data_folder() / "saves");
    return *folder;
}

Path saves_folder() {
    const auto moved = env_text("HALVORIA_SAVES");
    return moved ? path_from_text(*moved) : default_saves_folder();
}

void set_aside_unreadable(const Path& file, std::string_view reason) {
    Path kept = Path(file) += ".unreadable";
    for (int number = 2; path_exists(kept); ++number)
        kept = Path(file) += fmt::format(".unreadable-{}", number);

    if (const auto renamed = rename_path(file, kept)) {
        logger.warn("cannot read {} ({}): kept as {}", path_text(file), reason, path_text(kept.filename()));
    } else {
        logger.warn("cannot read {} ({}), nor rename it: {}", path_text(file), reason, renamed.error().message());
    }
}

} // namespace halvoria
