#include "base/storm.hpp"

#include "veldra-base/environment.hpp"
#include "veldra-base/numbers.hpp"
#include "veldra-base/random.hpp"

#include <algorithm>
#include <cmath>

namespace halvoria::race {
namespace {

/// Seconds over which a wave rises to its full strength, and falls again before it ends.
constexpr float ramp_seconds = 3.0f;
/// "WEATHER" and a zero byte, read as a big-endian number: the weekly tower's storms differ from any other seed's.
constexpr std::uint64_t weekly_storm_salt = 0x5745415448455200;

/// The test wave: from 5 s on, for an hour.
constexpr float test_wave_start = 5.0f;
constexpr float test_wave_length = 3600.0f;
constexpr float test_wave_direction = 1.0f;

/// Seconds: no wave ends closer than this to the time limit, nor may one be shorter.
constexpr float quiet_end = 30.0f;
constexpr float shortest_wave = 30.0f;
/// The first wave starts between these two; a wave lasts up to `shortest_wave` + `wave_spread`.
constexpr float first_wave = 60.0f;
constexpr float first_wave_spread = 90.0f;
constexpr float wave_spread = 15.0f;
/// Seconds from one wave's end to the next one's start.
constexpr float calm_between = 90.0f;
constexpr float calm_spread = 120.0f;
/// A full circle as a 32-bit float, as every machine rounds it.
constexpr float full_turn = 6.2831855f;

/// Limits of at least these many seconds have room for two and three waves.
constexpr float two_wave_limit = 480.0f;
constexpr float three_wave_limit = 1200.0f;

std::optional<StormKind> storm_kind_of(course::SiteId site) {
    switch (site) {
    case course::SiteId::Fennhalde: return StormKind::Snow;
    case course::SiteId::Kristallsee:
    case course::SiteId::Kueste: return StormKind::Rain;
    case course::SiteId::Sulfuronspitze: return StormKind::Ash;
    case course::SiteId::Dirazud: return StormKind::Arcane;
    case course::SiteId::Himmelsleiter: return std::nullopt;
    }
    return std::nullopt;
}

/// `HALVORIA_WEATHER`: "off", "always" or a seed. Anything else counts as unset.
std::optional<StormSeed> weather_override() {
    const std::optional<std::string> text = env_text("HALVORIA_WEATHER");
    if (!text) return std::nullopt;
    if (*text == "off") return StormSeed{};
    if (*text == "always") return StormSeed{endless_storm_seed};
    if (const auto seed = parse_number<std::uint64_t>(*text)) return StormSeed{seed};
    return std::nullopt;
}

/// The draws of the wave schedule, the same on every machine.
struct StormDraws {
    explicit StormDraws(std::uint64_t seed) : generator{splitmix64(seed) | 1} {}

    float next() { return static_cast<float>(generator.next() >> 40) * 0x1p-24f; }

    Xorshift64 generator;
};

std::size_t wanted_waves(float limit) {
    if (limit >= three_wave_limit) return 3;
    if (limit >= two_wave_limit) return 2;
    return 1;
}

} // namespace

float StormWave::ramp(float time) const {
    return std::clamp(std::min((time - start) / ramp_seconds, (end() - time) / ramp_seconds), 0.0f, 1.0f);
}

StormSeed pick_weather(Mode mode, std::optional<StormSeed> agreed, bool weather_on, std::uint64_t week,
                       std::uint64_t race_seed) {
    if (const std::optional<StormSeed> forced = weather_override()) return *forced;
    if (agreed) return *agreed;
    switch (mode) {
    case Mode::Wochenturm: return week ^ weekly_storm_salt;
    case Mode::Endlos:
    case Mode::Solo: return std::nullopt;
    case Mode::Wettkampf: return weather_on ? StormSeed{race_seed} : std::nullopt;
    }
    return std::nullopt;
}

std::vector<StormWave> storm_waves(course::SiteId site, std::uint64_t seed, float limit) {
    const std::optional<StormKind> kind = storm_kind_of(site);
    if (!kind) return {};
    if (seed == endless_storm_seed) return {{test_wave_start, test_wave_length, test_wave_direction, *kind}};
    if (!std::isfinite(limit)) return {};

    const std::size_t wanted = wanted_waves(limit);
    StormDraws draws(seed);
    std::vector<StormWave> waves;
    float start = first_wave + first_wave_spread * draws.next();
    const auto no_room = [&] { return start + shortest_wave > limit - quiet_end; };
    if (no_room()) return {};
    do {
        float length = shortest_wave + wave_spread * draws.next();
        const float direction = full_turn * draws.next();
        length = std::min(length, limit - quiet_end - start);
        waves.push_back({start, length, direction, *kind});
        start = start + length + calm_between + calm_spread * draws.next();
    } while (waves.size() < wanted && !no_room());
    return waves;
}

} // namespace halvoria::race
