/*
 * Chooses the news for the title screen and decides once per run whether they open unasked. The
 * read mark is this build's stamp in the settings, so another build's news count as unread.
 */
#include "update/news.hpp"

#include "base/build_info.hpp"
#include "base/i18n.hpp"
#include "update/patch_notes.hpp"
#include "veldra-base/environment.hpp"

namespace halvoria::update {

std::vector<std::string> current_news(const UpdateHandover* handover) {
    if (handover && handover->kind == UpdateHandover::Kind::Fresh && !handover->notes.empty() &&
        current_language() != Language::English)
        return handover->notes;
    return menu::whats_new(current_language());
}

bool news_step(const UpdateHandover* handover, Updates& updates, const Settings& settings, menu::MenuPicker* picker) {
    if (current_news(handover).empty()) return false;
    // A roll-back's card speaks first: the news open by themselves once the player has put it away.
    const bool rolled_back = handover && handover->kind == UpdateHandover::Kind::CameBack && !updates.later;
    if (!updates.news_opened && !rolled_back) {
        // Set before the other conditions are looked at: the one decision is spent even if the
        // news were already read or there is no picker.
        updates.news_opened = true;
        const bool forced = env_text("HALVORIA_DEV_NEWS") == "open";
        if ((settings.news_read != build_stamp || forced) && picker) *picker = menu::MenuPicker::News;
    }
    return true;
}

void mark_news_read(Settings& settings) {
    // The early return spares a write of the settings for news already marked.
    if (settings.news_read == build_stamp) return;
    settings.news_read = build_stamp;
    save_settings(settings);
}

} // namespace halvoria::update
