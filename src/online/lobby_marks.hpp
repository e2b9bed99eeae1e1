// The texts of the setup page's lobby that other features keep filled: the streamer's join hint.
#pragma once

namespace halvoria::online {

/// How the streamer's chat joins the race.
struct JoinHint {};

} // namespace halvoria::online
