// Made-up answers to every board request, for trying the boards' screens without a server. `Online` gives them in
// place of the server's while `HALVORIA_DEV_BOARDS` is set.
#pragma once

#include "veldra-online/from_server.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace halvoria::profile {

/// `HALVORIA_DEV_BOARDS` is present, with any value.
bool dev_boards();

/// The player's own line: `me`, or a stand-in name when nobody is signed in.
veldra::online::Player fake_me(const std::optional<veldra::online::Player>& me);

/// The `index`-th made-up player of a list that `seed` turns.
veldra::online::Player fake_name(std::uint32_t index, std::uint64_t seed);

/// A hundred entries, the player's at place 37, with times that depend on the key.
veldra::online::from_server::Board fake_board(std::string_view key, std::string_view course,
                                              const std::optional<veldra::online::Player>& me = std::nullopt);

/// The place on `fake_board` that the run would take.
veldra::online::from_server::TimeSaved fake_time_saved(std::string_view key, std::string_view course, double seconds,
                                                       std::uint32_t reached);

/// A hundred players, the player's at place 12.
veldra::online::from_server::Ranking fake_ranking(std::uint32_t bracket,
                                                  const std::optional<veldra::online::Player>& me = std::nullopt);

/// The player's own local ghost of the board's race, packed as a board keeps it.
std::optional<std::string> fake_ghost(std::string_view key);

} // namespace halvoria::profile
