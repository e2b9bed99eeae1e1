// The texts of the setup page's lobby that other features keep filled: the group's chat and the streamer's join hint.
#pragma once

namespace halvoria::online {

/// The group's latest chat lines.
struct ChatLines {};
/// The line being typed into the group's chat, or what to do to type one.
struct ChatField {};
/// How the streamer's chat joins the race.
struct JoinHint {};

} // namespace halvoria::online
