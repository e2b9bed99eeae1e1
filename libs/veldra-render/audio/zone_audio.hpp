#pragma once

namespace veldra::render {

/// Component of a camera: the music and ambience of the zone that it is in are played.
struct ZoneAudio {};

} // namespace veldra::render
