#include "course/testing/box_world.hpp"
#include "figure.hpp"

#include <fmt/format.h>

namespace {

using namespace halvoria::course;

/// Every start lays a course out, so this is loading time.
void measure_layouts() {
    for (const SiteId site : all_sites) {
        const BuildInputs inputs = box_world(site);
        const double seconds = bench::seconds_of([&] { (void)build_course(BuiltFrom::level(site), inputs); });
        bench::at_most(fmt::format("lay out {} on blocks", site_name(site)), seconds,
                       site == SiteId::Himmelsleiter ? 5.0 : 1.0, "s");
    }

    // Without launch pads no layout is good enough, so every attempt is made.
    BuildInputs unlucky = box_world(SiteId::Himmelsleiter);
    unlucky.load_shape = [shapes = unlucky.load_shape](std::uint32_t fdid) {
        return fdid == launch_pad_model ? nullptr : shapes(fdid);
    };
    const double seconds =
        bench::seconds_of([&] { (void)build_course(BuiltFrom::level(SiteId::Himmelsleiter), unlucky); });
    bench::at_most("lay out Himmelsleiter on blocks, all 60 attempts", seconds, 5.0, "s");
}

const bench::Subject course{"course", measure_layouts};

} // namespace
