// Which news the title screen shows, and whether they open by themselves.
#pragma once

#include "base/menu_state.hpp"
#include "base/settings.hpp"
#include "update/update.hpp"

#include <string>
#include <vector>

namespace halvoria::update {

/// A fresh release's own notes in a German interface (they are written in German only), else this build's
/// embedded news in the interface's language.
std::vector<std::string> current_news(const UpdateHandover* handover);

/// On the first visit of the mode cards in a run, opens the news unless this build's were read
/// (`HALVORIA_DEV_NEWS=open` opens them anyway). Whether there are news at all.
bool news_step(const UpdateHandover* handover, Updates& updates, const Settings& settings, menu::MenuPicker* picker);

/// Marks this build's news as read and saves the settings, once.
void mark_news_read(Settings& settings);

} // namespace halvoria::update
