/*
 * Hooks the gamepad into the app's schedule. In `PreUpdate` the scripted pad runs before the input
 * stage and the navigation after it, so a scripted press can steer the focus within its own frame;
 * ring, highlight and texts follow in `Update`.
 */
#include "ui/pad/pad_plugin.hpp"

#include "base/sets.hpp"
#include "ui/pad/dev_pad.hpp"
#include "ui/pad/device_texts.hpp"
#include "ui/pad/focus_ring.hpp"
#include "ui/pad/navigation.hpp"
#include "veldra-engine/app/app.hpp"
#include "veldra-engine/ui/interface_plugin.hpp"

namespace halvoria {

void PadPlugin::build(App& app) {
    app.add_plugin<InterfacePlugin>();
    app.init_resource<PadNav, UiActions>();
    app.add(Startup, spawn_focus_ring);
    app.add(PreUpdate, group(play_dev_pad).before(Stage::Input));
    app.add(PreUpdate, group(navigate_pad).after(Stage::Input));
    app.add(Update, group(show_focus_ring, highlight_focus));
    app.add(Update, group(show_device_texts).in_set(ShellSet::DeviceTexts));
}

} // namespace halvoria
