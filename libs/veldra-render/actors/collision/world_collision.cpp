#include "veldra-render/actors/collision/world_collision.hpp"

#include "veldra-formats/adt/grid.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <limits>
#include <numeric>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace veldra::render {
namespace {

/// A triangle is filed under every cell of its bounds, so a damaged one could take minutes and gigabytes.
constexpr float farthest_corner = 2.0f * formats::map_half_extent;
constexpr float widest_triangle = 2.0f * formats::terrain_tile_size;
/// A ray longer than this many cells is asked of all under its bounds at once, which the world's extent limits.
constexpr float most_ray_stretches = 4096.0f;
/// How far a ray's stretch reaches beyond its ends, in world units and as a share of its farthest coordinate.
constexpr float ray_stretch_slack = 0.01f;
constexpr float ray_stretch_slack_share = 1e-5f;

Rect ground_area(const Aabb& box) {
    return {xz(box.min), xz(box.max)};
}

/// `bounds` are the triangle's. A moving collider asks this of each of its triangles in every frame.
bool is_fit_to_file(const Triangle& triangle, const Aabb& bounds) {
    // Every coordinate within the farthest, NaN failing too. Without NaN the bounds hold the least and the greatest
    // coordinates; a NaN or an infinity makes the sum of all of them NaN or infinite, and a larger sum means that one
    // of them is beyond the farthest anyway.
    const Vec3 sum = triangle.a + triangle.b + triangle.c;
    const float total = sum.x + sum.y + sum.z;
    const Vec3 size = bounds.size();
    return total - total == 0.0f && glm::all(glm::lessThanEqual(bounds.max, Vec3(farthest_corner))) &&
           glm::all(glm::greaterThanEqual(bounds.min, Vec3(-farthest_corner))) && size.x <= widest_triangle &&
           size.z <= widest_triangle;
}

/// Grown by more than `height_over` reaches beyond an edge, and more than rounding moves a hit.
Aabb with_tolerance(const Aabb& box) {
    const Vec3 slack = box.size() * 0.005f + 0.005f;
    return {box.min - slack, box.max + slack};
}

/// A triangle's place in a cell, packed so that sorting groups by cell and keeps the triangles' order.
struct Filing {
    static constexpr int cell_bias = 1 << 15;
    static_assert(farthest_corner / WorldCollision::cell_size < cell_bias);

    Filing(IVec2 cell, std::size_t triangle)
        : bits(static_cast<std::uint64_t>(cell.x + cell_bias) << 48 |
               static_cast<std::uint64_t>(cell.y + cell_bias) << 32 | triangle) {}

    IVec2 cell() const { return IVec2(bits >> 48, bits >> 32 & 0xFFFF) - cell_bias; }
    std::uint32_t triangle() const { return static_cast<std::uint32_t>(bits); }

    std::uint64_t bits;
};

/// A collider whose cells, from corner to corner, number more than this many per filing is sorted rather than counted.
constexpr std::int64_t most_cells_per_filing = 4;

CellRect cover_of(const Aabb& bounds) {
    return WorldCollision::cells_covering(ground_area(bounds));
}

CellRect cover_of(const Triangle& triangle) {
    return cover_of(triangle.bounds());
}

/// Places triangles by one matrix and files them as `Triangle::transformed`, `Triangle::bounds`, `is_fit_to_file` and
/// `cover_of` do: the same products, sums, comparisons and roundings in the same order, four lanes at a time, so that
/// every corner and cell comes out the same to the bit. A moving collider places all its triangles in every frame.
class Placer {
public:
#if defined(__SSE2__)
    explicit Placer(const Mat4& matrix) {
        for (int column = 0; column < 4; ++column)
            columns_[column] = _mm_loadu_ps(&matrix[column][0]);
    }
#else
    explicit Placer(const Mat4& matrix) : matrix_(matrix) {}
#endif

    /// What `place` found of a triangle.
    enum class Placing : std::uint8_t { Unfit, SameCells, OtherCells };

#if defined(__SSE2__)
    /// A corner placed in the world, in the first three lanes.
    struct Corner {
        __m128 lanes;
    };
    /// `matrix * Vec4(point, 1)`: glm sums the columns' products pairwise, and the last one is multiplied by 1.
    Corner corner(Vec3 point) const {
        const __m128 first =
            _mm_add_ps(_mm_mul_ps(columns_[0], _mm_set1_ps(point.x)), _mm_mul_ps(columns_[1], _mm_set1_ps(point.y)));
        const __m128 second = _mm_add_ps(_mm_mul_ps(columns_[2], _mm_set1_ps(point.z)), columns_[3]);
        return {_mm_add_ps(first, second)};
    }
    /// Whether every coordinate of the corner is finite and no farther than the farthest. A triangle whose corners all
    /// are is fit to file unless it is too wide: its sum of coordinates is then finite, and its bounds are within
    /// the farthest. Asked once of each corner, which most triangles share, instead of once for every triangle.
    bool is_near(Corner corner) const {
        const __m128 within = _mm_and_ps(_mm_cmple_ps(corner.lanes, farthest_), _mm_cmpge_ps(corner.lanes, nearest_));
        return (_mm_movemask_ps(within) & xyz) == xyz;
    }
#else
    struct Corner {
        Vec3 point;
    };
    Corner corner(Vec3 point) const { return {transform_point(matrix_, point)}; }
    /// `place` judges every triangle whole.
    bool is_near(Corner) const { return true; }
#endif

    /// Writes the triangle of the placed corners and its bounds, and the cells under it in place of `cover` if they
    /// differ; nothing is written to `cover` if it is not fit to file. Each corner must be `is_near`.
    Placing place(Corner first, Corner second, Corner third, Triangle& placed, Aabb& bounds, CellRect& cover) const {
#if defined(__SSE2__)
        static_assert(sizeof(Triangle) == 9 * sizeof(float) && sizeof(Aabb) == 6 * sizeof(float));
        static_assert(sizeof(CellRect) == 4 * sizeof(std::int32_t));
        const __m128 a = first.lanes;
        const __m128 b = second.lanes;
        const __m128 c = third.lanes;
        // `glm::min(x, y)` is `y < x ? y : x`, which `_mm_min_ps(y, x)` is; likewise for the greatest.
        const __m128 least = _mm_min_ps(c, _mm_min_ps(b, a));
        const __m128 most = _mm_max_ps(c, _mm_max_ps(b, a));
        // The fourth lane of a whole store is overwritten by the next one; the last corner is stored in three lanes.
        _mm_storeu_ps(&placed.a.x, a);
        _mm_storeu_ps(&placed.b.x, b);
        store_three(&placed.c.x, c);
        _mm_storeu_ps(&bounds.min.x, least);
        store_three(&bounds.max.x, most);
        if (!is_narrow(least, most)) return Placing::Unfit;
        const __m128i cells = cover_cells(least, most);
        const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&cover));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(cells, before)) == 0xFFFF) return Placing::SameCells;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(&cover), cells);
        return Placing::OtherCells;
#else
        placed = {first.point, second.point, third.point};
        bounds = placed.bounds();
        if (!is_fit_to_file(placed, bounds)) return Placing::Unfit;
        const CellRect cells = cover_of(bounds);
        if (cells == cover) return Placing::SameCells;
        cover = cells;
        return Placing::OtherCells;
#endif
    }

private:
#if defined(__SSE2__)
    static void store_three(float* to, __m128 lanes) {
        _mm_storel_pi(reinterpret_cast<__m64*>(to), lanes);
        _mm_store_ss(to + 2, _mm_movehl_ps(lanes, lanes));
    }

    /// What `is_fit_to_file` asks beyond `is_near` of the corners: the width and depth within the widest. The height,
    /// which has no widest, always passes against infinity, all coordinates being finite.
    bool is_narrow(__m128 least, __m128 most) const {
        return (_mm_movemask_ps(_mm_cmple_ps(_mm_sub_ps(most, least), widest_)) & xyz) == xyz;
    }

    /// The lanes that are judged.
    static constexpr int xyz = 0b111;

    /// `cover_of`, for bounds that are fit to file, laid out as a `CellRect`: their cells are far within the fast way
    /// of `floor_to_cell`.
    __m128i cover_cells(__m128 least, __m128 most) const {
        const __m128 ground = _mm_mul_ps(_mm_shuffle_ps(least, most, _MM_SHUFFLE(2, 0, 2, 0)), per_cell_);
        const __m128i truncated = _mm_cvttps_epi32(ground);
        const __m128i below = _mm_castps_si128(_mm_cmplt_ps(ground, _mm_cvtepi32_ps(truncated)));
        return _mm_add_epi32(truncated, below);
    }

    __m128 columns_[4];
    /// The constants of the tests, made once for all the triangles of a placing. The fourth lane is not judged; set
    /// apart, it keeps the compiler from building the constant anew for every triangle.
    __m128 farthest_ = _mm_setr_ps(farthest_corner, farthest_corner, farthest_corner, 0.0f);
    __m128 nearest_ = _mm_setr_ps(-farthest_corner, -farthest_corner, -farthest_corner, 0.0f);
    __m128 widest_ = _mm_setr_ps(widest_triangle, infinity, widest_triangle, infinity);
    __m128 per_cell_ = _mm_set1_ps(1.0f / WorldCollision::cell_size);
#else
    const Mat4& matrix_;
#endif
};

/// Each triangle under the cells that its `covers` name, grouped by cell in the order of `Filing::bits`. Inlined whole,
/// as a moving collider that crosses into other cells is filed anew in every frame.
[[gnu::flatten]] std::vector<Filing> sorted_filings(std::span<const CellRect> covers) {
    // Without triangles the corners stay at the ends of `int`, and their area does not fit a 64-bit number.
    if (covers.empty()) return {};
    CellRect all{IVec2(std::numeric_limits<int>::max()), IVec2(std::numeric_limits<int>::min())};
    std::int64_t total = 0;
    for (const CellRect& cover : covers) {
        all = {glm::min(all.min, cover.min), glm::max(all.max, cover.max)};
        total += std::int64_t{cover.max.x - cover.min.x + 1} * (cover.max.y - cover.min.y + 1);
    }
    std::vector<Filing> filings;
    filings.reserve(static_cast<std::size_t>(total));
    const std::int64_t depth = std::int64_t{all.max.y} - all.min.y + 1;
    const std::int64_t area = (std::int64_t{all.max.x} - all.min.x + 1) * depth;
    if (area > most_cells_per_filing * total) {
        for (std::size_t index = 0; index < covers.size(); ++index)
            covers[index].for_each([&](IVec2 cell) { filings.emplace_back(cell, index); });
        std::ranges::sort(filings, {}, &Filing::bits);
        return filings;
    }
    // Counted into place: by cell in x, then in z, as the bits sort, and within a cell in the triangles' order.
    const auto slot = [&](IVec2 cell) {
        return static_cast<std::size_t>((std::int64_t{cell.x} - all.min.x) * depth + (cell.y - all.min.y));
    };
    std::vector<std::uint32_t> next(static_cast<std::size_t>(area) + 1, 0);
    for (const CellRect& cover : covers)
        cover.for_each([&](IVec2 cell) { ++next[slot(cell) + 1]; });
    std::partial_sum(next.begin(), next.end(), next.begin());
    filings.assign(static_cast<std::size_t>(total), Filing(IVec2(0), 0));
    for (std::size_t index = 0; index < covers.size(); ++index)
        covers[index].for_each([&](IVec2 cell) { filings[next[slot(cell)]++] = Filing(cell, index); });
    return filings;
}

/// Whether `with_tolerance(triangle.bounds())` meets a box, as `Aabb::intersects` judges it: the same sums, products
/// and comparisons, four lanes at a time. Every query asks it of each triangle near it.
class NearTest {
public:
#if defined(__SSE2__)
    explicit NearTest(const Aabb& box) : least_(lanes(box.min)), most_(lanes(box.max)) {}

    bool may_touch(const Triangle& triangle) const {
        // Each corner in the first three lanes, read whole from within the triangle; the fourth lane is not judged.
        const __m128 a = _mm_loadu_ps(&triangle.a.x);
        const __m128 b = _mm_loadu_ps(&triangle.b.x);
        const __m128 before_c = _mm_loadu_ps(&triangle.b.z);
        const __m128 c = _mm_shuffle_ps(before_c, before_c, _MM_SHUFFLE(0, 3, 2, 1));
        // As in `Placer`: `_mm_min_ps(y, x)` is `glm::min(x, y)`.
        const __m128 least = _mm_min_ps(c, _mm_min_ps(b, a));
        const __m128 most = _mm_max_ps(c, _mm_max_ps(b, a));
        const __m128 slack = _mm_add_ps(_mm_mul_ps(_mm_sub_ps(most, least), _mm_set1_ps(0.005f)), _mm_set1_ps(0.005f));
        const __m128 meets =
            _mm_and_ps(_mm_cmple_ps(_mm_sub_ps(least, slack), most_), _mm_cmple_ps(least_, _mm_add_ps(most, slack)));
        constexpr int xyz = 0b111;
        return (_mm_movemask_ps(meets) & xyz) == xyz;
    }

private:
    static __m128 lanes(Vec3 point) { return _mm_setr_ps(point.x, point.y, point.z, 0.0f); }

    __m128 least_;
    __m128 most_;
#else
    explicit NearTest(const Aabb& box) : box_(box) {}

    bool may_touch(const Triangle& triangle) const { return with_tolerance(triangle.bounds()).intersects(box_); }

private:
    Aabb box_;
#endif
};

/// Calls `visit(triangle)` for the triangles that may touch `box`, until it returns true. One that is filed under
/// several cells comes once for each.
template <class Visit>
void visit_near(const WorldCollision& collision, const Aabb& box, Visit visit) {
    collision.cells_under(ground_area(box)).any_of([&](IVec2 cell) {
        for (const WorldCollision::Run& run : collision.runs_in(cell)) {
            if (!run.bounds.intersects(box)) continue;
            // A run without groups is judged as one.
            const std::size_t per_group = run.groups.empty() ? run.triangles.size() : WorldCollision::group_size;
            for (std::size_t first = 0, group = 0; first < run.triangles.size(); first += per_group, ++group) {
                // The box may have shrunk since the run was judged.
                if (!run.groups.empty() && !run.groups[group].intersects(box)) continue;
                NearTest near(box);
                for (const Triangle* triangle :
                     run.triangles.subspan(first, std::min(per_group, run.triangles.size() - first))) {
                    if (!near.may_touch(*triangle)) continue;
                    if (visit(*triangle)) return true;
                    near = NearTest(box);
                }
            }
        }
        return false;
    });
}

} // namespace

/// One collider in world space. Snapshots share it, so it changes only while none does.
struct WorldCollision::Body {
    Body(std::span<const Triangle> model, const Mat4& to_world) {
        triangles.reserve(model.size());
        for (const Triangle& local : model) {
            if (const Triangle placed = local.transformed(to_world); is_fit_to_file(placed, placed.bounds()))
                triangles.push_back(placed);
        }
        std::vector<CellRect> placed_covers(triangles.size());
        std::ranges::transform(triangles, placed_covers.begin(),
                               [](const Triangle& placed) { return cover_of(placed); });
        group_by_cell(sorted_filings(placed_covers), true);
    }

    /// Places the model's triangles anew, in place of those of the same index. Nothing if the model does not suit the
    /// body, which is then good only for taking out of the world; otherwise whether any triangle came under other
    /// cells, after which `refile_crossed` must follow. Inlined whole: it runs for every triangle of each moving
    /// collider in every frame.
    [[gnu::flatten]] std::optional<bool> place_again(std::span<const Triangle> model, const Mat4& to_world,
                                                     const std::shared_ptr<const std::vector<Triangle>>& owner) {
        if (model.size() != triangles.size()) return std::nullopt;
        if (covers.empty()) start_moving();
        know_corners(model, owner);
        crossed.clear();
        const Placer placer(to_world);
        placed_corners.resize(model_corners.size());
        bool near = true;
        for (std::size_t index = 0; index < model_corners.size(); ++index) {
            placed_corners[index] = placer.corner(model_corners[index]);
            near = placer.is_near(placed_corners[index]) && near;
        }
        // Every corner is one of a triangle's, which would be unfit.
        if (!near) return std::nullopt;
        // Through pointers of its own, which the stores of the loop cannot move: the members would be read anew for
        // every triangle.
        const Placer::Corner* const placed = placed_corners.data();
        const std::uint32_t* corner = corner_indices.data();
        Triangle* const triangle = triangles.data();
        Aabb* const boxes = placed_bounds.data();
        CellRect* const cover = covers.data();
        const std::size_t count = model.size();
        for (std::size_t index = 0; index < count; ++index, corner += 3) {
            const CellRect before = cover[index];
            switch (placer.place(placed[corner[0]], placed[corner[1]], placed[corner[2]], triangle[index], boxes[index],
                                 cover[index])) {
            case Placer::Placing::Unfit: return std::nullopt;
            case Placer::Placing::SameCells: break;
            case Placer::Placing::OtherCells: crossed.push_back({static_cast<std::uint32_t>(index), before}); break;
            }
        }
        return !crossed.empty();
    }

    /// Finds the model's distinct corners, unless it is the model of the last time: triangles share most of their
    /// corners, and each is placed once. Corners are told apart by their bits, so that each is placed as the
    /// triangles' own would be.
    void know_corners(std::span<const Triangle> model, const std::shared_ptr<const std::vector<Triangle>>& owner) {
        // A model that is held and never written is the same while its holder is.
        if (owner && owner == known_owner && owner->data() == model.data() && owner->size() == model.size()) return;
        known_owner = owner;
        const std::size_t bytes = model.size_bytes();
        if (known_model.size() == model.size() && std::memcmp(known_model.data(), model.data(), bytes) == 0) return;
        known_model.assign(model.begin(), model.end());
        model_corners.clear();
        corner_indices.clear();
        HashMap<std::array<std::uint32_t, 3>, std::uint32_t> seen;
        for (const Triangle& triangle : model) {
            for (const Vec3& point : {triangle.a, triangle.b, triangle.c}) {
                const std::array bits{std::bit_cast<std::uint32_t>(point.x), std::bit_cast<std::uint32_t>(point.y),
                                      std::bit_cast<std::uint32_t>(point.z)};
                const auto [at, fresh] = seen.try_emplace(bits, static_cast<std::uint32_t>(model_corners.size()));
                if (fresh) model_corners.push_back(point);
                corner_indices.push_back(at->second);
            }
        }
    }

    /// Moves the triangles that `place_again` found under other cells from the runs of their old cells into those of
    /// their new ones, each run kept in the triangles' order: the runs that filing all of them anew would give, at a
    /// cost that follows the few that crossed. A moving collider does it in many frames, once out of the world.
    void refile_crossed() {
        for (const auto& [index, before] : crossed) {
            const Triangle* triangle = &triangles[index];
            const CellRect& after = covers[index];
            before.for_each([&](IVec2 cell) {
                if (after.contains(cell)) return;
                std::vector<const Triangle*>& list = run_lists[run_at(cell)];
                list.erase(std::ranges::lower_bound(list, triangle, std::less<>{}));
            });
            after.for_each([&](IVec2 cell) {
                if (before.contains(cell)) return;
                std::vector<const Triangle*>& list = run_lists[run_at(cell)];
                list.insert(std::ranges::lower_bound(list, triangle, std::less<>{}), triangle);
            });
        }
        for (std::size_t run = 0; run < runs.size();) {
            if (!run_lists[run].empty()) {
                runs[run].second.triangles = run_lists[run];
                ++run;
                continue;
            }
            // The order of a body's runs tells nothing: each names a cell of its own.
            runs[run] = std::move(runs.back());
            runs.pop_back();
            run_lists[run] = std::move(run_lists.back());
            run_lists.pop_back();
        }
        by_cell = {};
        measure();
    }

    /// A body that moves keeps its covers and bounds, and the triangles of each of its runs in a list of their own,
    /// which the runs show from the first `refile_crossed` on: until then, the world's cells know them by where they
    /// point. Its runs are not grouped: it would measure them every time.
    void start_moving() {
        placed_bounds.resize(triangles.size());
        covers.resize(triangles.size());
        std::ranges::transform(triangles, covers.begin(), [](const Triangle& placed) { return cover_of(placed); });
        run_lists.clear();
        for (auto& [cell, run] : runs) {
            run_lists.emplace_back(run.triangles.begin(), run.triangles.end());
            run.groups = {};
        }
        group_bounds.clear();
    }

    /// The index of the run under `cell`, added if there is none.
    std::size_t run_at(IVec2 cell) {
        const auto found = std::ranges::find(runs, cell, &std::pair<IVec2, Run>::first);
        if (found != runs.end()) return static_cast<std::size_t>(found - runs.begin());
        runs.emplace_back(cell, Run{});
        run_lists.emplace_back();
        return runs.size() - 1;
    }

    void group_by_cell(std::span<const Filing> filings, bool grouped) {
        by_cell.reserve(filings.size());
        std::size_t groups = 0;
        for (std::size_t next = 0; next < filings.size();) {
            const std::size_t first = next;
            const IVec2 cell = filings[first].cell();
            for (; next < filings.size() && filings[next].cell() == cell; ++next)
                by_cell.push_back(&triangles[filings[next].triangle()]);
            runs.emplace_back(cell, Run{{}, std::span(by_cell).subspan(first), {}});
            groups += (next - first + WorldCollision::group_size - 1) / WorldCollision::group_size;
        }
        if (grouped) {
            group_bounds.resize(groups);
            std::size_t group = 0;
            for (auto& [cell, run] : runs) {
                const std::size_t count =
                    (run.triangles.size() + WorldCollision::group_size - 1) / WorldCollision::group_size;
                run.groups = std::span(group_bounds).subspan(group, count);
                group += count;
            }
        }
        measure();
    }

    /// The bounds of the runs, of their groups and of the whole, from the triangles as they are placed.
    void measure() {
        if (!placed_bounds.empty()) {
            measure_moved();
            return;
        }
        bounds = Aabb{};
        std::size_t group = 0;
        for (auto& [cell, run] : runs) {
            Aabb box;
            for (std::size_t index = 0; index < run.triangles.size(); ++index) {
                const Triangle* triangle = run.triangles[index];
                const Aabb own =
                    placed_bounds.empty() ? triangle->bounds() : placed_bounds[triangle - triangles.data()];
                box.extend(own);
                if (run.groups.empty()) continue;
                if (index % WorldCollision::group_size == 0) group_bounds[group++] = Aabb{};
                group_bounds[group - 1].extend(with_tolerance(own));
            }
            run.bounds = with_tolerance(box);
            bounds.extend(run.bounds);
        }
    }

    /// `measure` for a body that has moved, whose runs have no groups, by the bounds of each triangle: it is done in
    /// every frame in which the body moves.
    [[gnu::flatten]] void measure_moved() {
        bounds = Aabb{};
        const Triangle* first = triangles.data();
        for (auto& [cell, run] : runs) {
            Aabb box;
#if defined(__SSE2__)
            // `glm::min(x, y)` is `_mm_min_ps(y, x)`, as in `Placer`. Each box is read as its first four floats and as
            // its last four, which stay within it: the least corner in the first three lanes of `least`, the greatest
            // in the last three of `most`.
            static_assert(sizeof(Aabb) == 6 * sizeof(float));
            __m128 least = _mm_set1_ps(infinity);
            __m128 most = _mm_set1_ps(-infinity);
            for (const Triangle* triangle : run.triangles) {
                const float* own = &placed_bounds[static_cast<std::size_t>(triangle - first)].min.x;
                least = _mm_min_ps(_mm_loadu_ps(own), least);
                most = _mm_max_ps(_mm_loadu_ps(own + 2), most);
            }
            float ends[8];
            _mm_storeu_ps(ends, least);
            _mm_storeu_ps(ends + 4, most);
            box = {Vec3(ends[0], ends[1], ends[2]), Vec3(ends[5], ends[6], ends[7])};
#else
            for (const Triangle* triangle : run.triangles) {
                const Aabb& own = placed_bounds[static_cast<std::size_t>(triangle - first)];
                box.min = glm::min(box.min, own.min);
                box.max = glm::max(box.max, own.max);
            }
#endif
            run.bounds = with_tolerance(box);
            bounds.extend(run.bounds);
        }
    }

    std::vector<Triangle> triangles;
    std::vector<const Triangle*> by_cell;
    std::vector<Aabb> group_bounds;
    std::vector<std::pair<IVec2, Run>> runs;
    /// The bounds of each triangle and the cells under it, once it has moved.
    std::vector<Aabb> placed_bounds;
    std::vector<CellRect> covers;
    /// Once it has moved, the triangles of each run, which `Run::triangles` then shows.
    std::vector<std::vector<const Triangle*>> run_lists;
    /// The model that the corners below are of, its distinct corners, and three of them for each triangle.
    std::vector<Triangle> known_model;
    /// What held the known model, if it was shared.
    std::shared_ptr<const std::vector<Triangle>> known_owner;
    std::vector<Vec3> model_corners;
    std::vector<std::uint32_t> corner_indices;
    /// Room for the corners placed, kept between frames.
    std::vector<Placer::Corner> placed_corners;
    /// The triangles that the last `place_again` found under other cells, with the cells they were under before.
    std::vector<std::pair<std::uint32_t, CellRect>> crossed;
    Aabb bounds;
};

void WorldCollision::file(const Body& body) {
    ++change_count_;
    for (const auto& [key, run] : body.runs) {
        Cell& cell = cells_.edit(key);
        cell.runs.push_back(run);
        cell.stamp = change_count_;
        extent_ = {glm::min(extent_.min, key), glm::max(extent_.max, key)};
    }
    count_filings(body, true);
}

void WorldCollision::unfile(const Body& body) {
    ++change_count_;
    for (const auto& [key, run] : body.runs) {
        Cell& cell = cells_.edit(key);
        std::erase_if(cell.runs,
                      [own = run.triangles.data()](const Run& filed) { return filed.triangles.data() == own; });
        cell.stamp = change_count_;
    }
    count_filings(body, false);
}

void WorldCollision::count_filings(const Body& body, bool filed) {
    // A body's runs mostly come a block at a time; a block is found again only where they leave it.
    Block* block = nullptr;
    IVec2 block_at(0);
    for (const auto& [key, run] : body.runs) {
        if (!block || block_of(key) != block_at) {
            block_at = block_of(key);
            block = &blocks_.edit(block_at);
        }
        const std::size_t slot = static_cast<std::size_t>(key.x & (block_side - 1)) * block_side +
                                 static_cast<std::size_t>(key.y & (block_side - 1));
        const auto count = static_cast<std::uint32_t>(run.triangles.size());
        block->filings[slot] = filed ? block->filings[slot] + count : block->filings[slot] - count;
    }
}

std::size_t WorldCollision::filings_under(const CellRect& cells) const {
    const CellRect area = cells.intersection(extent_);
    if (area.min.x > area.max.x || area.min.y > area.max.y) return 0;
    const IVec2 first = block_of(area.min);
    const IVec2 last = block_of(area.max);
    std::size_t count = 0;
    for (int x = first.x; x <= last.x; ++x) {
        for (int y = first.y; y <= last.y; ++y) {
            const Block* block = blocks_.find({x, y});
            if (!block) continue;
            // The part of the area in this block, in the block's own cells.
            const IVec2 corner = IVec2(x, y) * block_side;
            const IVec2 low = glm::max(area.min, corner) - corner;
            const IVec2 high = glm::min(area.max, corner + (block_side - 1)) - corner;
            for (int column = low.x; column <= high.x; ++column) {
                const std::uint32_t* filings = &block->filings[static_cast<std::size_t>(column) * block_side];
                for (int row = low.y; row <= high.y; ++row)
                    count += filings[row];
            }
        }
    }
    return count;
}

std::size_t WorldCollision::filings_of(Entity entity, const CellRect& cells) const {
    const auto* body = bodies_.find(entity);
    if (!body) return 0;
    std::size_t count = 0;
    for (const auto& [key, run] : (*body)->runs) {
        if (cells.contains(key)) count += run.triangles.size();
    }
    return count;
}

bool WorldCollision::move_in_place(Entity entity, std::span<const Triangle> triangles, const Mat4& to_world,
                                   const std::shared_ptr<const std::vector<Triangle>>& model) {
    if (!bodies_.find(entity)) return false;
    std::shared_ptr<Body>& shared = bodies_.edit(entity);
    if (shared.use_count() != 1) return false;
    // `use_count` orders nothing. Dropping a reference does: it puts the last snapshot's reads before our writes.
    std::shared_ptr<Body>(shared).reset();
    Body& body = *shared;
    const std::optional<bool> other_cells = body.place_again(triangles, to_world, model);
    if (!other_cells) return false;
    if (*other_cells) {
        // Taken out of its old cells while its runs still point at them, and entered again.
        unfile(body);
        body.refile_crossed();
        file(body);
        return true;
    }
    body.measure();
    // Numbered and ordered as taking out and entering again would leave them: last in each of its cells.
    change_count_ += 2;
    for (const auto& [key, run] : body.runs) {
        Cell& cell = cells_.edit(key);
        const auto own =
            std::ranges::find(cell.runs, run.triangles.data(), [](const Run& filed) { return filed.triangles.data(); });
        std::rotate(own, own + 1, cell.runs.end());
        cell.runs.back() = run;
        cell.stamp = change_count_;
    }
    return true;
}

void WorldCollision::insert(Entity entity, std::span<const Triangle> triangles, const Mat4& to_world) {
    if (move_in_place(entity, triangles, to_world, nullptr)) return;
    insert_new(entity, place(triangles, to_world));
}

void WorldCollision::insert(Entity entity, const std::shared_ptr<const std::vector<Triangle>>& model,
                            const Mat4& to_world) {
    const std::span<const Triangle> triangles = model ? *model : std::span<const Triangle>();
    if (move_in_place(entity, triangles, to_world, model)) return;
    insert_new(entity, place(triangles, to_world));
}

WorldCollision::Placed WorldCollision::place(std::span<const Triangle> triangles, const Mat4& to_world) {
    Placed placed;
    placed.body_ = std::make_shared<Body>(triangles, to_world);
    return placed;
}

void WorldCollision::insert_new(Entity entity, Placed placed) {
    remove(entity);
    file(*placed.body_);
    triangle_count_ += placed.body_->triangles.size();
    bodies_.edit(entity) = std::move(placed.body_);
}

void WorldCollision::remove(Entity entity) {
    const auto* body = bodies_.find(entity);
    if (!body) return;
    unfile(**body);
    triangle_count_ -= (*body)->triangles.size();
    bodies_.erase(entity);
}

std::span<const Triangle> WorldCollision::triangles_of(Entity entity) const {
    const auto* body = bodies_.find(entity);
    return body ? (*body)->triangles : std::span<const Triangle>();
}

Aabb WorldCollision::bounds_of(Entity entity) const {
    const auto* body = bodies_.find(entity);
    return body ? (*body)->bounds : Aabb{};
}

std::uint64_t WorldCollision::stamp_at(IVec2 key) const {
    const Cell* cell = cells_.find(key);
    return cell ? cell->stamp : 0;
}

std::span<const WorldCollision::Run> WorldCollision::runs_in(IVec2 key) const {
    const Cell* cell = cells_.find(key);
    return cell ? cell->runs : std::span<const Run>();
}

std::optional<float> collision_raycast(const WorldCollision& collision, Vec3 from, Vec3 to) {
    std::optional<float> nearest;
    const auto test = [&](const Triangle& triangle) {
        const auto hit = segment_triangle_hit(triangle, from, to);
        if (hit && (!nearest || *hit < *nearest)) nearest = hit;
        return false;
    };
    // A long ray asks the cells along it, a stretch at a time, rather than every cell and triangle under its bounds.
    // Each stretch's box is grown by more than rounding moves a hit, so none is missed.
    const float stretches = glm::length(xz(to - from)) / WorldCollision::cell_size;
    if (!(stretches > 1.0f && stretches <= most_ray_stretches)) {
        visit_near(collision, {glm::min(from, to), glm::max(from, to)}, test);
        return nearest;
    }
    const int count = static_cast<int>(std::ceil(stretches));
    const float farthest = std::max(max_element(abs(from)), max_element(abs(to)));
    const Vec3 slack(ray_stretch_slack + ray_stretch_slack_share * farthest);
    Vec3 start = from;
    for (int stretch = 1; stretch <= count; ++stretch) {
        const Vec3 end = stretch == count ? to : glm::mix(from, to, static_cast<float>(stretch) / count);
        visit_near(collision, {glm::min(start, end) - slack, glm::max(start, end) + slack}, test);
        start = end;
    }
    return nearest;
}

std::optional<float> collision_ground_height(const WorldCollision& collision, float x, float z, float top, float depth,
                                             std::span<const Vec2> offsets) {
    static const Vec2 no_offset{0.0f};
    if (offsets.empty()) offsets = {&no_offset, 1};
    const Vec2 center{x, z};
    Aabb band;
    for (const Vec2& offset : offsets)
        band.extend({from_xz(center + offset, top - depth), from_xz(center + offset, top)});

    std::optional<float> highest;
    visit_near(collision, band, [&](const Triangle& triangle) {
        const auto footing = Footing::of(triangle);
        if (!footing) return false;
        // Whether it is walkable takes a square root and a division, so it is asked only once a point finds it within
        // the band: most triangles near the points lie beside them or below what was found.
        bool walkable = false;
        for (const Vec2& offset : offsets) {
            const auto height = footing->height_at(center + offset);
            if (!height || *height > top || *height < band.min.y) continue;
            if (!walkable && !is_walkable(triangle)) return false;
            walkable = true;
            // Whatever lies lower no longer matters.
            band.min.y = *height;
            highest = height;
        }
        return false;
    });
    return highest;
}

std::optional<float> collider_floor_height(const WorldCollision& collision, Entity entity, float x, float z) {
    std::optional<float> highest;
    for (const Triangle& triangle : collision.triangles_of(entity)) {
        highest = std::max(highest, walkable_height(triangle, {x, z}));
    }
    return highest;
}

std::optional<Vec3> collision_wall_probe(const WorldCollision& collision, Vec3 from, Vec3 to, float margin,
                                         float knee_height) {
    const auto probe = WallProbe::along(from, to, margin, knee_height);
    if (!probe) return std::nullopt;
    std::optional<Vec3> normal;
    visit_near(collision, probe->bounds(), [&](const Triangle& triangle) {
        normal = probe->wall_normal(triangle);
        return normal.has_value();
    });
    return normal;
}

std::uint64_t collision_area_stamp(const WorldCollision& collision, const Rect& area) {
    std::uint64_t latest = 0;
    collision.cells_under(area).for_each([&](IVec2 cell) { latest = std::max(latest, collision.stamp_at(cell)); });
    return latest;
}

std::size_t collision_entry_count(const WorldCollision& collision, const Rect& area,
                                  std::span<const Entity> leave_out) {
    const CellRect cells = collision.cells_under(area);
    std::vector<Entity> sorted;
    if (std::ranges::adjacent_find(leave_out, std::ranges::greater_equal{}) != leave_out.end()) {
        sorted.assign(leave_out.begin(), leave_out.end());
        std::ranges::sort(sorted);
        const auto repeated = std::ranges::unique(sorted);
        sorted.erase(repeated.begin(), repeated.end());
        leave_out = sorted;
    }
    std::size_t count = collision.filings_under(cells);
    for (const Entity entity : leave_out)
        count -= collision.filings_of(entity, cells);
    return count;
}

std::vector<Triangle> nearby_triangles(const WorldCollision& collision, const Rect& area) {
    std::vector<Triangle> triangles;
    HashSet<const Triangle*> seen;
    collision.cells_under(area).for_each([&](IVec2 cell) {
        for (const WorldCollision::Run& run : collision.runs_in(cell)) {
            for (const Triangle* triangle : run.triangles) {
                if (seen.insert(triangle).second) triangles.push_back(*triangle);
            }
        }
    });
    return triangles;
}

} // namespace veldra::render
