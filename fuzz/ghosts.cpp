#include "race/ghost_run.hpp"
#include "target.hpp"
#include "veldra-base/base64.hpp"
#include "veldra-base/bytes.hpp"
#include "veldra-base/compression.hpp"

#include <cmath>

namespace {

using namespace veldra;
namespace race = halvoria::race;

race::GhostRun sample_run() {
    race::GhostRun run{.hero = 3, .time = 41.5f};
    for (int index = 0; index < 40; ++index) {
        const float time = static_cast<float>(index) * 0.05f;
        run.samples.push_back({.time = time,
                               .position = {time * 3.0f, std::sin(time), -time},
                               .heading = time - 1.0f,
                               .direction = {0.6f, 0.0f, 0.8f},
                               .air_time = index % 7 == 0 ? 0.25f : 0.0f,
                               .run = index % 2 == 0,
                               .airborne = index % 7 == 0});
    }
    return run;
}

/// Every pose between the samples, a little before the first and after the last.
void follow(const race::GhostRun& run) {
    if (run.samples.empty()) return;
    const float first = run.samples.front().time, last = run.samples.back().time;
    for (int step = -1; step <= 9; ++step)
        (void)race::ghost_pose(run.samples, first + (last - first) * static_cast<float>(step) / 8.0f);
}

/// The bytes as a ghost file from the saves folder, as the text of a board's run, and as the body of a board's run
/// that is packed the way a board sends it, so that its fields are reached without getting through the packing.
void read_ghosts(fuzz::Input bytes) {
    if (const auto file = race::parse_ghost_file(bytes)) follow(*file);
    if (const auto board = race::unpack_run(text_of(bytes))) follow(*board);
    if (const auto packed = race::unpack_run(to_base64(compress(DeflateFormat::Raw, bytes, 1)))) follow(*packed);
}

fuzz::Seeds ghost_seeds() {
    const race::GhostRun run = sample_run();
    const std::string board = race::pack_board_run(run).value_or("");
    const auto body = decompress(DeflateFormat::Raw, from_base64(board).value_or(Bytes{}), 1 << 20);
    return {race::encode_ghost_file(run), to_bytes(board), body.value_or(Bytes{})};
}

const fuzz::Target ghosts{"ghosts", read_ghosts, ghost_seeds};

} // namespace
