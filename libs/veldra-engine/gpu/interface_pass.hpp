#pragma once

#include "veldra-engine/gpu/images.hpp"
#include "veldra-engine/gpu/pass.hpp"

namespace veldra {
struct UiDrawList;
}

namespace veldra::gpu {

/// What the interface draws into when it does not share a multisampled pass. Where it shares a pass with meshes, that
/// pass has depth, so the passes of its own carry depth too: with dynamic rendering a pipeline's formats have to be
/// the pass's, and a software device keeps the compiled shaders of each pipeline apart, several megabytes apiece.
inline constexpr PassFormat interface_format{.color = target_format, .depth = depth_format};

/// Gives a pass of `interface_format` on `targets.color` the depth that it lacks: the scratch depth of meshes drawn
/// on a target of that size, so that where they are drawn it costs no memory. It is neither cleared nor tested.
void add_interface_depth(Context& context, PassTargets& targets);

/// Paints an interface into a pass of `format` on `target` that has y pointing down and no multisampling; the pass's
/// depth, if it has one, is neither tested nor written.
void record_interface(Context& context, GpuImages& images, const UiDrawList& list, const Texture& target,
                      const PassFormat& format = interface_format);

} // namespace veldra::gpu
