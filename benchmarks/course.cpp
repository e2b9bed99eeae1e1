#include "course/model_shape.hpp"
#include "course/testing/box_world.hpp"
#include "figure.hpp"
#include "standin/install/install.hpp"
#include "standin/testing/installation.hpp"
#include "veldra-base/fatal.hpp"
#include "veldra-casc/casc.hpp"

#include <fmt/format.h>

namespace {

using namespace halvoria::course;

/// Blocks of this subject's own: those of `box_world` are kept for the tests' whole run, and here they would stay in
/// the memory of every subject after this one.
BuildInputs blocks_of(SiteId site, const ShapeLookup& blocks) {
    return {.load_shape = blocks, .ground = open_water(site_row(site))};
}

/// Every start lays a course out, so this is loading time.
void measure_layouts() {
    const ShapeLookup blocks = box_shapes();
    for (const SiteId site : all_sites) {
        const BuildInputs inputs = blocks_of(site, blocks);
        const double seconds = bench::seconds_of([&] { (void)build_course(BuiltFrom::level(site), inputs); });
        bench::at_most(fmt::format("lay out {} on blocks", site_name(site)), seconds,
                       site == SiteId::Himmelsleiter ? 5.0 : 1.0, "s");
    }

    // Without launch pads no layout is good enough, so every attempt is made.
    BuildInputs unlucky = blocks_of(SiteId::Himmelsleiter, blocks);
    unlucky.load_shape = [shapes = unlucky.load_shape](std::uint32_t fdid) {
        return fdid == launch_pad_model ? nullptr : shapes(fdid);
    };
    const double seconds =
        bench::seconds_of([&] { (void)build_course(BuiltFrom::level(SiteId::Himmelsleiter), unlucky); });
    bench::at_most("lay out Himmelsleiter on blocks, all 60 attempts", seconds, 5.0, "s");
}

/// From the start of the build to the finished course, with every shape built from the stand-in's model files, as a
/// start of the game does. The ground is open water: the terrain's queries are the scenery's figures.
void measure_standin_layouts() {
    const standin::InstallPaths paths(standin::testing::installation_dir());
    const auto storage = veldra::casc::CascStorage::open({.wow_dir = paths.flavor, .keyfile = paths.keyfile});
    veldra::ensure(storage.has_value(), "the stand-in installation opens");
    for (const SiteId site : all_sites) {
        const BuildInputs inputs{.load_shape = [&](std::uint32_t fdid) { return shape_from_model(*storage, fdid); },
                                 .ground = open_water(site_row(site))};
        const double seconds = bench::seconds_of([&] { (void)build_course(BuiltFrom::level(site), inputs); });
        bench::at_most(fmt::format("lay out {} on the stand-in's models, shapes included", site_name(site)), seconds,
                       site == SiteId::Himmelsleiter ? 5.0 : 1.0, "s");
    }
}

const bench::Subject course{"course", measure_layouts};
const bench::Subject standin_course{"course-standin", measure_standin_layouts};

} // namespace
