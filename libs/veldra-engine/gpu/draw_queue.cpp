#include "veldra-engine/gpu/draw_queue.hpp"

#include "veldra-base/prefetch.hpp"

#include <bit>

namespace veldra::gpu {
namespace {

constexpr PassFormat shadow_pass{.depth = depth_format};
constexpr std::uint64_t transparent_bit = std::uint64_t{1} << 63;

/// Seen drawables fetched before they are read: as many as are queued while one comes from memory.
constexpr std::size_t fetch_ahead = 4;

/// Opaque draws go by layer, then by a coarse band of distance, so that the depth test spares most hidden fragments,
/// and within a band by pipeline, the newest first, then by material. The far side of the bounds counts, which puts a
/// dome around the camera last. A finer order spares hardly more: in a race about a tenth of the opaque fragments
/// shaded are hidden later, most of them by another batch of the same model, whose bounds are the same. The newest
/// pipeline first leaves 15 % fewer of them than the oldest first, for the same binds. Drawn by the exact distance of
/// their far side or of their centre, 2 to 6 % fewer are hidden, for many more pipelines bound; by their near side,
/// 2.5 times as many (the ground goes first); a model's batches in the reverse order of their materials, two thirds
/// more. A pass of depth alone before the colours would shade each seen pixel once, but it runs
/// every mesh's vertices and triangles a second time, and on the software device that cost more than the shading it
/// spared: a race's frames took 1.3 to 1.8 times as long.
std::uint64_t opaque_rank(const Drawable& drawable, Vec3 eye, float depth_bias, std::uint32_t pipeline) {
    constexpr float last_layer = 7;
    constexpr float first_band_end = 8;
    const auto layer = static_cast<std::uint64_t>(std::clamp(depth_bias, 0.0f, last_layer));
    const float reach = distance(drawable.center, eye) + length(drawable.half_extents);
    // A positive float's exponent and leading fraction bit: two bands for each doubling.
    const std::uint64_t band = std::bit_cast<std::uint32_t>(std::max(first_band_end, reach)) >> 22;
    const std::uint32_t newest_first = ~pipeline;
    return layer << 48 | band << 32 | newest_first;
}

/// Transparent draws go after all others, the farthest first. A double keeps the distance exact beside a huge bias.
std::uint64_t transparent_rank(const Drawable& drawable, Vec3 eye, float depth_bias) {
    const auto bits = std::bit_cast<std::uint64_t>(double{depth_bias} - distance(drawable.center, eye));
    const std::uint64_t rising = bits >> 63 ? ~bits : bits | std::uint64_t{1} << 63;
    return transparent_bit | rising >> 1;
}

/// Brings the instances of one mesh and material together.
std::uint64_t batch_rank(const Drawable& drawable, const GpuMaterial& material) {
    return std::uint64_t{material.number()} << 32 | std::uint64_t{drawable.mesh.index} << 1 | drawable.is_mirrored;
}

/// Sends the state that a draw needs, leaving out what is set already.
class BoundState {
public:
    BoundState(VkCommandBuffer commands, RenderStats& stats, std::uint64_t frame)
        : commands_(commands), stats_(stats), frame_(frame) {}

    void set_pipeline(VkPipeline pipeline) {
        if (!changes(pipeline_, pipeline)) return;
        vkCmdBindPipeline(commands_, VK_PIPELINE_BIND_POINT_GRAPHICS, pipeline);
        ++stats_.pipeline_binds;
    }

    /// A software device sets up every texture and buffer of a set again whenever one is bound, so a set that reads
    /// the same as the bound one is left unbound.
    void set_material(const GpuMaterial& material, PointLightMask lights) {
        if (material_ != &material && !(material_ && material.reads_as(*material_))) {
            material.bind(commands_, frame_);
            ++stats_.descriptor_binds;
            material_ = &material;
        }
        if (changes(cull_mode_, material.cull_mode())) vkCmdSetCullMode(commands_, material.cull_mode());
        if (changes(lights_, lights)) push_constant(commands_, material.pipeline_layout(), lights);
    }

    void set_geometry(VkBuffer buffer, bool is_mirrored) {
        if (changes(is_mirrored_, is_mirrored)) {
            vkCmdSetFrontFace(commands_, is_mirrored ? VK_FRONT_FACE_CLOCKWISE : VK_FRONT_FACE_COUNTER_CLOCKWISE);
        }
        if (!changes(geometry_, buffer)) return;
        const VkDeviceSize start = 0;
        vkCmdBindVertexBuffers(commands_, 0, 1, &buffer, &start);
        vkCmdBindIndexBuffer(commands_, buffer, start, VK_INDEX_TYPE_UINT32);
    }

private:
    template <class T>
    static bool changes(std::optional<T>& current, T wanted) {
        return std::exchange(current, wanted) != wanted;
    }

    VkCommandBuffer commands_;
    RenderStats& stats_;
    std::uint64_t frame_;
    std::optional<VkPipeline> pipeline_;
    /// The material whose set is bound.
    const GpuMaterial* material_ = nullptr;
    std::optional<VkCullModeFlags> cull_mode_;
    std::optional<PointLightMask> lights_;
    std::optional<bool> is_mirrored_;
    std::optional<VkBuffer> geometry_;
};

} // namespace

bool DrawQueue::Draw::can_join(const Draw& first) const {
    return !has_pieces && !first.has_pieces && scissor == first.scissor && mesh == first.mesh &&
           material == first.material && pipeline == first.pipeline && lights == first.lights &&
           drawable->is_mirrored == first.drawable->is_mirrored;
}

std::uint64_t DrawQueue::Draw::triangles(std::span<const VkMultiDrawIndexedInfoEXT> pieces) const {
    if (!has_pieces) return mesh->index_count / 3;
    std::uint64_t sum = 0;
    for (const VkMultiDrawIndexedInfoEXT& range : pieces.subspan(first_piece, piece_count))
        sum += range.indexCount / 3;
    return sum;
}

void DrawQueue::collect_visible(const View& view, const PassFormat& pass, std::optional<UVec2> area) {
    clear();
    area_ = area.value_or(UVec2(0u));
    const Vec3 eye = view.uniforms.position;
    gather_candidates();
    seen_.clear();
    for (std::uint32_t index = 0; index < candidates_.size(); ++index) {
        if (bounds_[index].is_in_view(view.layers, view.frustum)) seen_.push_back(index);
    }
    // The seen drawables lie apart in memory, and so do their meshes, materials and pipelines. Looking them all up
    // first, in a loop short enough for several look-ups to be under way at once, and fetching what the draws then
    // read, spares most of the waits. The look-ups keep their order, and so do the pipelines asked for.
    found_.clear();
    for (std::size_t at = 0; at < seen_.size(); ++at) {
        if (at + fetch_ahead < seen_.size()) prefetch_into_cache(candidates_[seen_[at + fetch_ahead]].drawable);
        const Drawable& drawable = *candidates_[seen_[at]].drawable;
        const GpuMesh* mesh = meshes_.find(drawable.mesh);
        GpuMaterial* material = materials_.find(*drawable.material_kind, drawable.material);
        if (!mesh || !material) {
            unready_.push_back(candidates_[seen_[at]].entity);
            continue;
        }
        prefetch_into_cache(mesh, sizeof(GpuMesh));
        found_.push_back({seen_[at], mesh, material});
    }
    for (const auto& [index, mesh, material] : found_) {
        const auto [entity, found, place] = candidates_[index];
        const Drawable& drawable = *found;
        const PointLightMask lights = drawable.is_cullable
                                          ? view.lights_touching(drawable.center, drawable.half_extents)
                                          : view.all_point_lights();
        const Pipeline* pipeline =
            usable_pipeline(*material, variant_for(drawable, *mesh, view, pass, lights != 0), view);
        if (!pipeline) {
            unready_.push_back(entity);
            continue;
        }
        Draw draw{mesh, material, pipeline, &drawable, &place->matrix(), lights};
        draw.entity = entity;
        // A draw that reads the picture keeps its place among those that do with no piece in view, as it did when its
        // triangles out of view were sent: the picture is copied before shares of their count.
        if (!cull_pieces(entity, view.frustum, material->reads_scene(), true, draw)) continue;

        const float bias = material->depth_bias();
        order_.push_back(material->is_transparent() ? Rank{transparent_rank(drawable, eye, bias),
                                                           context_.world.spawn_number(entity), count_of(draws_)}
                                                    : Rank{opaque_rank(drawable, eye, bias, pipeline->number()),
                                                           batch_rank(drawable, *material), count_of(draws_)});
        draws_.push_back(draw);
    }
    if (area) limit_to_cover(view, *area);
    sort();
}

bool DrawQueue::holds(const GroundCover& cover, const View& view) const {
    if (cover.eye != view.uniforms.position) return false;
    return std::ranges::all_of(cover.surfaces, [&](Entity surface) {
        // One that is hidden, or not in the camera's layers, is not drawn there, though it may be in view.
        const Drawable* drawable = context_.world.get<Drawable>(surface);
        return drawable && drawable->material_kind && (drawable->layers & view.layers.mask) != 0 &&
               std::ranges::find(unready_, surface) == unready_.end();
    });
}

void DrawQueue::limit_to_cover(const View& view, UVec2 area) {
    const GroundCover* cover = context_.world.get<GroundCover>(view.camera);
    const Camera* camera = context_.world.get<Camera>(view.camera);
    const GlobalTransform* place = context_.world.get<GlobalTransform>(view.camera);
    if (!cover || !camera || !place || camera->target_size != area || !holds(*cover, view)) return;
    // A surface of the cover that lies wholly out of view hides nothing that is seen, and the part of the cover that
    // is seen meets surfaces in view, which are drawn. A draw whose pieces all lie behind a level's reach shows
    // nothing along its directions.
    std::vector<std::optional<PixelRect>> open(cover->levels.size());
    for (Draw& draw : draws_) {
        if (!draw.has_pieces || !context_.world.has<DrawnAboveCover>(draw.entity)) continue;
        const CoverLevel* level = level_in_front(*cover, *context_.world.get<MeshPieces>(draw.entity));
        if (!level) continue;
        std::optional<PixelRect>& rect = open[static_cast<std::size_t>(level - cover->levels.data())];
        if (!rect) rect = uncovered_pixels(*camera, *place, level->slope);
        draw.scissor = rect;
    }
}

void DrawQueue::gather_candidates() {
    // Every write to a drawable marks its block, so a copy from a block without a newer mark is still exact. A mark
    // as new as the last check may have come after it, and is taken again.
    const ecs::Pool& drawables = context_.world.pool(ecs::component_type<Drawable>);
    const ecs::Tick checked = bounds_checked_;
    candidates_.clear();
    std::size_t index = 0;
    for (auto [entity, drawable, place] : context_.world.query<Entity, const Drawable, const GlobalTransform>()) {
        candidates_.push_back({entity, &drawable, &place});
        if (index == bounds_.size()) bounds_.emplace_back();
        Bounds& bounds = bounds_[index++];
        if (bounds.source == &drawable && drawables.newest_in(entity.index / ecs::block_size) < checked) continue;
        bounds = {.center = drawable.center,
                  .half_extents = drawable.half_extents,
                  .layers = drawable.material_kind ? drawable.layers : 0,
                  .source = &drawable,
                  .is_cullable = drawable.is_cullable,
                  .casts_shadows = drawable.casts_shadows};
    }
    bounds_.resize(index);
    bounds_checked_ = drawables.newest();
}

void DrawQueue::collect_casters(const View& view, const Frustum& casters) {
    clear();
    gather_candidates();
    seen_.clear();
    for (std::uint32_t index = 0; index < candidates_.size(); ++index) {
        if (bounds_[index].casts_shadows && bounds_[index].is_in_view(view.layers, casters)) seen_.push_back(index);
    }
    for (std::size_t at = 0; at < seen_.size(); ++at) {
        if (at + fetch_ahead < seen_.size()) prefetch_into_cache(candidates_[seen_[at + fetch_ahead]].drawable);
        const auto [entity, found, place] = candidates_[seen_[at]];
        const Drawable& drawable = *found;
        GpuMaterial* material = materials_.find(*drawable.material_kind, drawable.material);
        const GpuMesh* mesh = material && !material->is_transparent() ? meshes_.find(drawable.mesh) : nullptr;
        const Pipeline* pipeline =
            mesh ? usable_pipeline(*material, {mesh->attributes | ShadowPass, shadow_pass}, view) : nullptr;
        if (!pipeline) continue;
        Draw draw{mesh, material, pipeline, &drawable, &place->matrix(), 0};
        if (!cull_pieces(entity, casters, false, false, draw)) continue;
        order_.push_back({pipeline->number(), batch_rank(drawable, *material), count_of(draws_)});
        draws_.push_back(draw);
    }
    sort();
}

bool DrawQueue::warm_up(const Drawable& drawable, const View* view, const PassFormat& pass) {
    const GpuMesh* mesh = meshes_.find(drawable.mesh);
    GpuMaterial* material =
        drawable.material_kind ? materials_.find(*drawable.material_kind, drawable.material) : nullptr;
    if (!mesh || !material || !view) return false;
    material->pipeline(variant_for(drawable, *mesh, *view, pass, false), context_.pipelines)
        .note_drawn_by(view->camera, view->target);
    return true;
}

void DrawQueue::rehearse(std::vector<Rehearsal>& rehearsals, const View& view, const PassFormat& pass, bool readers,
                         UVec2 area) {
    bool is_scissored = false;
    std::erase_if(rehearsals, [&](const Rehearsal& rehearsal) {
        return rehearse_one(rehearsal, view, pass, readers, is_scissored);
    });
    if (!is_scissored) return;
    const VkRect2D whole{.extent = {area.x, area.y}};
    vkCmdSetScissor(context_.commands(), 0, 1, &whole);
}

bool DrawQueue::rehearse_one(const Rehearsal& rehearsal, const View& view, const PassFormat& pass, bool readers,
                             bool& is_scissored) {
    const Drawable* drawable = context_.world.get<Drawable>(rehearsal.entity);
    const GlobalTransform* place = context_.world.get<GlobalTransform>(rehearsal.entity);
    if (!drawable || !place || !drawable->material_kind) return true;
    // A hidden mesh may be shown later, and is kept for then.
    if (rehearsal.pass != pass || (drawable->layers & view.layers.mask) == 0) return false;
    const GpuMesh* mesh = meshes_.find(drawable->mesh);
    GpuMaterial* material = materials_.find(*drawable->material_kind, drawable->material);
    if (!mesh || !material) return true;
    // The readers' draws see the copy of the picture in the view's set, whose format is part of what is built.
    if (material->reads_scene() != readers) return false;
    const Pipeline& pipeline = material->pipeline(variant_for(*drawable, *mesh, view, pass, false), context_.pipelines);
    pipeline.note_drawn_by(view.camera, view.target);
    // A frame that waits for its pipelines, as a stepped run's do, rehearses in the frame that asked, as it draws.
    if (!context_.waits_for_pipelines && !pipeline.handle()) return false;
    record_rehearsal({mesh, material, &pipeline, drawable, &place->matrix(), 0}, is_scissored);
    return true;
}

void DrawQueue::rehearse_queued(bool readers, UVec2 area) {
    bool is_scissored = false;
    for (const Rank& rank : order_) {
        const Draw& draw = draws_[rank.draw];
        if (draw.material->reads_scene() == readers) record_rehearsal(draw, is_scissored);
    }
    if (!is_scissored) return;
    const VkRect2D whole{.extent = {area.x, area.y}};
    vkCmdSetScissor(context_.commands(), 0, 1, &whole);
}

void DrawQueue::record_rehearsal(const Draw& draw, bool& is_scissored) {
    if (!rehearsed_.insert(std::uint64_t{draw.pipeline->number()} << 32 | draw.material->number()).second) return;
    const VkCommandBuffer commands = context_.commands();
    if (!std::exchange(is_scissored, true)) {
        const VkRect2D none{};
        vkCmdSetScissor(commands, 0, 1, &none);
    }
    const Mat4 rows = transpose(*draw.transform);
    const InstanceData instance{{rows[0], rows[1], rows[2]}, draw.drawable->tag};
    const BufferSlice staged = context_.frame->stage(raw_bytes(std::span(&instance, 1)));
    vkCmdBindVertexBuffers(commands, 1, 1, &staged.buffer, &staged.offset);
    // A fresh `BoundState` in every `record` sets all of these again.
    BoundState state(commands, context_.stats, context_.frame->number());
    state.set_pipeline(draw.pipeline->wait());
    state.set_material(*draw.material, draw.lights);
    state.set_geometry(draw.mesh->memory.slice.buffer, draw.drawable->is_mirrored);
    constexpr std::uint32_t triangle = 3;
    vkCmdDrawIndexed(commands, std::min(triangle, draw.mesh->index_count), 1, draw.mesh->first_index,
                     draw.mesh->first_vertex, 0);
    ++context_.stats.rehearsals;
}

std::size_t DrawQueue::opaque_end() const {
    return static_cast<std::size_t>(std::ranges::lower_bound(order_, transparent_bit, {}, &Rank::major) -
                                    order_.begin());
}

std::vector<std::size_t> DrawQueue::scene_copy_points(std::uint32_t copies) const {
    std::vector<std::size_t> readers;
    for (auto rank = order_.begin() + static_cast<std::ptrdiff_t>(opaque_end()); rank != order_.end(); ++rank) {
        if (draws_[rank->draw].material->reads_scene())
            readers.push_back(static_cast<std::size_t>(rank - order_.begin()));
    }
    const std::size_t runs = std::min<std::size_t>(copies, readers.size());
    std::vector<std::size_t> points;
    points.reserve(runs);
    for (std::size_t run = 0; run < runs; ++run)
        points.push_back(readers[run * readers.size() / runs]);
    return points;
}

std::uint64_t DrawQueue::triangles(std::size_t begin, std::size_t end) const {
    std::uint64_t sum = 0;
    for (const Rank& rank : std::span(order_).subspan(begin, end - begin))
        sum += draws_[rank.draw].triangles(pieces_);
    return sum;
}

void DrawQueue::record(std::size_t begin, std::size_t end, std::uint32_t parts, bool count_kept) {
    if (begin == end) return;
    const auto ranks = std::span(order_).subspan(begin, end - begin);
    const VkCommandBuffer commands = context_.commands();
    const BufferSlice instances = stage_instances(ranks);
    vkCmdBindVertexBuffers(commands, 1, 1, &instances.buffer, &instances.offset);

    const std::uint64_t all = parts > 1 ? triangles(begin, end) : 0;
    std::uint64_t recorded = 0;
    std::uint32_t part = 0;
    BoundState state(commands, context_.stats, context_.frame->number());
    std::optional<PixelRect> scissor;
    for (std::uint32_t first = 0, count = 0; first < ranks.size(); first += count) {
        const Draw& draw = draws_[ranks[first].draw];
        count = 1;
        while (first + count < ranks.size() && draws_[ranks[first + count].draw].can_join(draw))
            ++count;
        if (draw.scissor && draw.scissor->is_empty()) continue;
        if (scissor != draw.scissor) set_scissor(commands, scissor = draw.scissor);

        // A draw goes in the part whose share of the triangles holds its middle one.
        const std::uint64_t triangles = draw.triangles(pieces_) * count;
        const std::uint64_t middle = recorded + triangles / 2;
        recorded += triangles;
        const auto share =
            all == 0 ? 0u : static_cast<std::uint32_t>(std::min<std::uint64_t>(parts - 1, middle * parts / all));
        if (share > part) {
            part = share;
            if (first > 0 && context_.frame->hand_over(commands)) ++context_.stats.hand_overs;
        }

        state.set_pipeline(draw.pipeline->wait());
        state.set_material(*draw.material, draw.lights);
        state.set_geometry(draw.mesh->memory.slice.buffer, draw.drawable->is_mirrored);
        // The shadow maps' draws have no fragment shader, and shade nothing.
        const EmbeddedFile* shader = draw.pipeline->key().fragment_shader;
        const auto counting =
            shader ? context_.frame->start_counting(commands, shader->name, count_kept) : std::nullopt;
        if (draw.has_pieces) {
            record_pieces(commands, draw, first);
        } else {
            vkCmdDrawIndexed(commands, draw.mesh->index_count, count, draw.mesh->first_index, draw.mesh->first_vertex,
                             first);
            ++context_.stats.draw_calls;
        }
        context_.stats.triangles += triangles;
        context_.frame->stop_counting(commands, counting);
    }
    if (scissor) set_scissor(commands, std::nullopt);
    context_.stats.instances += count_of(ranks);
}

void DrawQueue::set_scissor(VkCommandBuffer commands, const std::optional<PixelRect>& scissor) const {
    const PixelRect rect = scissor.value_or(PixelRect{.max = area_});
    const UVec2 size = rect.max - rect.min;
    const VkRect2D area{.offset = {static_cast<std::int32_t>(rect.min.x), static_cast<std::int32_t>(rect.min.y)},
                        .extent = {size.x, size.y}};
    vkCmdSetScissor(commands, 0, 1, &area);
}

bool DrawQueue::cull_pieces(Entity entity, const Frustum& frustum, bool keeps_place, bool is_view, Draw& draw) {
    const MeshPieces* pieces = context_.world.get<MeshPieces>(entity);
    if (!pieces) return true;
    draw.has_pieces = true;
    draw.first_piece = count_of(pieces_);
    // Rounded as a mesh's box is on its way to its drawable, so that a piece is culled as that mesh would be.
    const auto rounded = [](Vec3 center, Vec3 half_extents) { return Aabb::from_center(center, half_extents); };
    const auto is_in_view = [&](const Aabb& box) {
        return frustum.intersects_box(box.center(), box.half_extents(), pieces->culls_beyond_far_plane);
    };
    // A software device sends each run of indices through its clipping stages, one triangle after another, as soon as
    // one of the run's vertices lies outside the view: a piece that reaches out of it is drawn apart from those wholly
    // inside, which then skip those stages. The triangles and their order stay the same.
    bool last_reaches_out = false;
    const auto add = [&](const Aabb& box, std::uint32_t first, std::uint32_t count) {
        const bool reaches_out = is_view && !frustum.contains_box(box.center(), box.half_extents());
        const bool is_alike = std::exchange(last_reaches_out, reaches_out) == reaches_out;
        const std::uint32_t first_index = draw.mesh->first_index + first;
        if (pieces_.size() > draw.first_piece && is_alike &&
            pieces_.back().firstIndex + pieces_.back().indexCount == first_index) {
            pieces_.back().indexCount += count;
        } else {
            pieces_.push_back({first_index, count, draw.mesh->first_vertex});
        }
    };
    bool is_shown = false;
    for (const MeshPieces::Piece& piece : pieces->pieces) {
        if (!piece.is_shown || piece.index_count == 0) continue;
        is_shown = true;
        const Aabb box = rounded(piece.center, piece.half_extents);
        if (!is_in_view(box)) continue;
        if (piece.part_count == 0) {
            add(box, piece.first_index, piece.index_count);
            continue;
        }
        for (const MeshPieces::Part& part : std::span(pieces->parts).subspan(piece.first_part, piece.part_count)) {
            const Aabb part_box = rounded(part.center, part.half_extents);
            if (is_in_view(part_box)) add(part_box, part.first_index, part.index_count);
        }
    }
    draw.piece_count = count_of(pieces_) - draw.first_piece;
    return draw.piece_count > 0 || (keeps_place && is_shown);
}

void DrawQueue::record_pieces(VkCommandBuffer commands, const Draw& draw, std::uint32_t instance) {
    const auto ranges = std::span(pieces_).subspan(draw.first_piece, draw.piece_count);
    // Without the command that draws a list, each run of neighbours is a draw of its own.
    const std::uint32_t limit = context_.device.multi_draw_limit();
    for (std::size_t first = 0, count = 0; first < ranges.size(); first += count) {
        count = limit > 0 ? std::min<std::size_t>(limit, ranges.size() - first) : 1;
        if (limit > 0) {
            vkCmdDrawMultiIndexedEXT(commands, static_cast<std::uint32_t>(count), &ranges[first], 1, instance,
                                     sizeof(VkMultiDrawIndexedInfoEXT), nullptr);
        } else {
            vkCmdDrawIndexed(commands, ranges[first].indexCount, 1, ranges[first].firstIndex,
                             ranges[first].vertexOffset, instance);
        }
        ++context_.stats.draw_calls;
    }
}

Variant DrawQueue::variant_for(const Drawable& drawable, const GpuMesh& mesh, const View& view, const PassFormat& pass,
                               bool has_lights) const {
    // A GPU skips an empty loop over the lights for nothing; a software device runs its body once.
    const bool loops_over_lights = has_lights || !context_.device.is_software();
    const std::uint32_t features = mesh.attributes | view.features | feature_if(loops_over_lights, PointLights);
    return {features & ~feature_if(!drawable.receives_shadows, ReceivesShadows), pass};
}

const Pipeline* DrawQueue::usable_pipeline(GpuMaterial& material, const Variant& variant, const View& view) {
    const Pipeline& wanted = material.pipeline(variant, context_.pipelines);
    wanted.note_drawn_by(view.camera, view.target);
    if (wanted.handle() || context_.waits_for_pipelines) return &wanted;
    const Pipeline* stand_in = material.compiled_pipeline_like(variant);
    if (stand_in) stand_in->note_drawn_by(view.camera, view.target);
    return stand_in;
}

void DrawQueue::clear() {
    unready_.clear();
    draws_.clear();
    order_.clear();
    pieces_.clear();
}

void DrawQueue::sort() {
    std::ranges::sort(order_, [](const Rank& a, const Rank& b) {
        return std::tie(a.major, a.minor, a.draw) < std::tie(b.major, b.minor, b.draw);
    });
}

BufferSlice DrawQueue::stage_instances(std::span<const Rank> ranks) {
    const BufferSlice slice = context_.frame->allocate(ranks.size() * sizeof(InstanceData));
    std::uint8_t* out = slice.mapped;
    for (const Rank& rank : ranks) {
        const Draw& draw = draws_[rank.draw];
        const Mat4 rows = transpose(*draw.transform);
        const InstanceData instance{{rows[0], rows[1], rows[2]}, draw.drawable->tag};
        out = std::copy_n(raw_bytes(std::span(&instance, 1)).data(), sizeof(instance), out);
    }
    return slice;
}

} // namespace veldra::gpu
