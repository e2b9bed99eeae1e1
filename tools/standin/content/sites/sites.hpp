#pragma once

namespace standin {

class Content;

/// The maps that the game's sites lie on: ground, liquids, plants, stones, buildings and lamps, with their `Map`,
/// `LiquidType` and `LiquidMaterial` rows.
void add_sites(Content& content);

} // namespace standin
