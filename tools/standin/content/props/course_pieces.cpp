#include "course/model_roles.hpp"
#include "course/prop_models.hpp"
#include "standin/art/shapes.hpp"
#include "standin/content/add_files.hpp"
#include "standin/content/props/families.hpp"
#include "standin/content/props/glows.hpp"
#include "standin/content/props/props.hpp"

#include <map>
#include <vector>

#include <fmt/format.h>

namespace standin {
namespace {

using namespace halvoria::course;
using namespace props;
using namespace veldra;

/// Shifts the details of all pieces, and with them every laid-out course. The tallest tower comes about on only one
/// set of shapes in a few: when a change of shapes loses it, count this up until the tests pass.
constexpr std::uint32_t detail_seed = 11;

/// The trap rolls this barrel on an axle 0.6 above the deck and with its foot 0.55 from the middle.
constexpr float rolling_barrel_radius = 0.66f;
constexpr float rolling_barrel_height = 1.1f;

/// What one model is to be.
struct Order {
    ModelRole role = ModelRole::Crate;
    const Theme* theme = nullptr;
    /// The scale at which it has its family's size.
    float scale = 1;
};

/// A model in several lists is made for the first of them, unless it is a stair.
std::map<std::uint32_t, Order> gather_orders() {
    std::map<std::uint32_t, Order> orders;
    for (const ModelUse& use : layout_model_uses()) {
        const Order wanted{use.role, use.theme, (use.model.scale_min + use.model.scale_max) / 2};
        Order& order = orders.try_emplace(use.model.fdid, wanted).first->second;
        if (use.role == ModelRole::Stair) order = wanted;
    }
    return orders;
}

struct Design {
    const Finish* finish;
    Family family;
};

/// Deals out the finishes of a theme and their families in turn, so that every list gets its share of each.
class Designer {
public:
    Design design(std::uint32_t id, const Order& order) {
        if (id == barrel_model.fdid) return {&finish_named("elwynn"), {"keg", rolling_barrel}};
        if (id == moving_platform_model.fdid) return {&finish_named("dwarf"), {"platform", rune_platform}};
        if (order.role == ModelRole::StartDock) return {&finish_named("stormwind"), {"dock", dock}};
        if (order.role == ModelRole::LaunchPad) return {&finish_named("uldum"), {"launchpad", launch_pad}};

        std::vector<const Finish*> finishes;
        for (const Finish& finish : all_finishes()) {
            const bool suits = order.role != ModelRole::Stair || finish.stuff == Stuff::Wood;
            if (finish.theme == order.theme && suits) finishes.push_back(&finish);
        }
        const std::size_t turn = turns_[{order.theme ? order.theme->title : "", order.role}]++;
        const Finish* finish = finishes[turn % finishes.size()];
        if (order.role == ModelRole::Stair) return {finish, {"crate_large", stair_crate}};
        const auto families = families_for(order.role, finish->stuff);
        return {finish, families[(turn / finishes.size() + turn % finishes.size()) % families.size()]};
    }

    std::string path_for(const Design& design) {
        const auto stem = fmt::format("world/{}/{}_{}", design.finish->folder, design.finish->name, design.family.name);
        return fmt::format("{}{:02}.m2", stem, ++copies_[stem]);
    }

private:
    static Prop rolling_barrel(std::uint32_t /*seed*/) { return barrel(rolling_barrel_radius, rolling_barrel_height); }

    static std::span<const Family> families_for(ModelRole role, Stuff stuff) {
        if (role == ModelRole::Deck) return deck_families(stuff);
        return role == ModelRole::Beam || role == ModelRole::Hurdle ? beam_families(stuff) : crate_families(stuff);
    }

    std::map<std::pair<std::string_view, ModelRole>, std::size_t> turns_;
    std::map<std::string, int> copies_;
};

} // namespace

void add_course_pieces(Content& content) {
    Designer designer;
    for (const auto& [id, order] : gather_orders()) {
        const Design design = designer.design(id, order);
        const float to_model = 1 / (id == barrel_model.fdid ? barrel_model.scale : order.scale);
        Prop prop = design.family.build(id + detail_seed);
        prop.transform(art::scaled(Vec3(to_model)) * art::at({0, 0, -prop.bounds().min.z}));

        Model model = prop.in_finish(content, *design.finish);
        if (order.role == ModelRole::LaunchPad)
            model.particles = {updraught(content, prop.bounds(), design.finish->accent)};
        add_model(content, {IdRange::Pieces, designer.path_for(design), id}, std::move(model));
    }
}

} // namespace standin
