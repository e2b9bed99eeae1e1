/*
 * Hands a loaded model's textures and geometry to the first caller that asks, and answers lookups
 * on its animations and attachments. Both handovers empty their store under a lock, so they work
 * on a model that is otherwise shared as const. Durations depend on the alias walk that finds the
 * sequence really played.
 */
#include "veldra-render/models/model_data.hpp"

#include "veldra-render/models/model_geometry.hpp"

#include "veldra-base/text.hpp"

#include <algorithm>
#include <utility>

namespace veldra::render {

PendingTextures::List PendingTextures::take() const {
    // The mutex moves along with its owner, so a moved-from object has none to lock.
    const std::scoped_lock lock(*mutex_);
    return std::exchange(textures_, {});
}

PendingGeometry::PendingGeometry(ModelGeometry geometry)
    : geometry_(std::make_unique<ModelGeometry>(std::move(geometry))) {}

PendingGeometry::PendingGeometry() = default;
PendingGeometry::PendingGeometry(PendingGeometry&&) noexcept = default;
PendingGeometry& PendingGeometry::operator=(PendingGeometry&&) noexcept = default;
// Defined here, where `ModelGeometry` is complete, as the `unique_ptr` needs that to delete it.
PendingGeometry::~PendingGeometry() = default;

std::unique_ptr<ModelGeometry> PendingGeometry::take() const {
    const std::scoped_lock lock(*mutex_);
    return std::exchange(geometry_, nullptr);
}

const formats::M2Sequence* M2Data::sequence(std::size_t entry) const {
    if (entry >= entries.size()) return nullptr;
    return &sources[entries[entry].source].sequences[entries[entry].sequence];
}

std::size_t M2Data::played_sequence(std::size_t entry) const {
    if (entry >= entries.size()) return 0;
    const auto& sequences = sources[entries[entry].source].sequences;
    std::size_t index = entries[entry].sequence;
    // Counted, since aliases may form a ring.
    for (std::size_t step = 0; step < sequences.size() && index < sequences.size(); ++step) {
        const formats::M2Sequence& record = sequences[index];
        // An alias that names itself ends the walk too. With three records where 0 is an alias of
        // 2 and 2 is none, entry sequence 0 gives 2.
        if (!(record.flags & formats::M2Sequence::alias) || record.alias_next == index) break;
        index = record.alias_next;
    }
    return index;
}

float M2Data::duration(std::size_t entry) const {
    if (entry >= entries.size()) return 0.0f;
    const auto& sequences = sources[entries[entry].source].sequences;
    // The length comes from the end of the alias chain, not from the entry's own record.
    const std::size_t index = played_sequence(entry);
    return index < sequences.size() ? static_cast<float>(sequences[index].duration) : 0.0f;
}

const formats::M2Attachment* M2Data::attachment(std::uint32_t id) const {
    const auto found = std::ranges::find(attachments, id, &formats::M2Attachment::id);
    return found == attachments.end() ? nullptr : &*found;
}

bool has_known_model_prefix(const M2Data& model) {
    // Any one of these settles it without a path.
    if (model.display_id || model.geosets || model.collection) return true;
    if (!model.path) return false;
    const std::string path = ascii_lower(*model.path);
    return path.starts_with("character/") || path.starts_with("creature/") || path.starts_with("item/");
}

} // namespace veldra::render
