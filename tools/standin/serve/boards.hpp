#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "veldra-online/from_server.hpp"
#include "veldra-online/to_server.hpp"

namespace standin {

/// Who asks, as the boards see a player.
struct BoardPlayer {
    veldra::online::Player player;
    /// Whether the player is shown to others.
    bool listed = true;
};

/// The leaderboards of one season, with each player's best run and its recording. Not safe between threads.
class Boards {
public:
    static constexpr std::uint32_t season = 1;
    static constexpr std::string_view season_name = "Vavo-Season";
    /// The endless climb counts the section reached before the time.
    static constexpr std::string_view endless_board = "endlos";
    static constexpr std::size_t shown_entries = 100;

    veldra::online::from_server::TimeSaved submit(const BoardPlayer& who,
                                                  const veldra::online::to_server::SubmitTime& run, double now);
    [[nodiscard]] veldra::online::from_server::Board board(const BoardPlayer& who,
                                                           const veldra::online::to_server::GetBoard& request) const;
    [[nodiscard]] veldra::online::from_server::Ghost ghost(const veldra::online::to_server::GetGhost& request) const;

    /// A player's name or listing changed.
    void update(const BoardPlayer& who);

private:
    struct Run {
        BoardPlayer who;
        veldra::online::BoardEntry entry;
        std::optional<std::string> ghost;
    };
    using Key = std::pair<std::string, std::string>;

    /// In place order, each player once.
    [[nodiscard]] std::vector<const Run*> ordered(const Key& key) const;

    std::map<Key, std::map<veldra::online::PlayerId, Run>> runs_;
};

} // namespace standin
