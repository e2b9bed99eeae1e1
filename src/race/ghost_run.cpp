/*
 * Turns runs into bytes and back, and finds the pose of a run at a given time. A local ghost is
 * kept in a file named after its race key, with the floats of its samples written in full. A board
 * run is text instead: samples are thinned, rounded to integers, written in columns, deflated and
 * base64 encoded, and unpack_run undoes all but the thinning and rounding. Both layouts start with
 * a magic number, hero, time and sample count, and each reader must follow its writer field by
 * field. ghost_pose expects samples sorted by time.
 */
#include "race/ghost_run.hpp"

#include "base/folders.hpp"
#include "veldra-base/base64.hpp"
#include "veldra-base/compression.hpp"
#include "veldra-base/log.hpp"
#include "veldra-base/numbers.hpp"
#include "veldra-base/text.hpp"
#include "veldra-engine/scene/transform.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <fmt/format.h>

namespace halvoria::race {
namespace {

constexpr Logger logger{"halvoria::ghost"};

constexpr std::uint32_t ghost_magic = four_cc("QRT1");
constexpr std::uint32_t board_magic = four_cc("QRP1");
constexpr std::size_t header_size = 16;
// Eight floats and a four-byte flag field: 8 * 4 + 4 = 36. It must match what encode_ghost_file
// writes for a sample.
constexpr std::size_t file_sample_size = 36;
// Time 2, position 3 * 4, heading 2, direction 2, air time 2 and flags 1 make 21 bytes. The column
// offsets in unpack_run rest on the same widths.
constexpr std::size_t board_sample_size = 21;
/// Beyond this a board run is refused: an hour at twenty samples a second.
constexpr std::size_t most_board_samples = 72'000;
constexpr std::size_t largest_board_body = header_size + board_sample_size * most_board_samples;
/// Metres from the origin beyond which no course reaches.
constexpr float farthest_coordinate = 100'000.0f;
constexpr int board_compression = 9;
// Tried in turn until the text fits. Of twenty samples a second they keep ten, five or two and a
// half.
constexpr std::array<std::size_t, 3> board_strides{2, 4, 8};
constexpr std::uint32_t largest_hero = 28;

constexpr std::uint32_t run_flag = 1;
constexpr std::uint32_t airborne_flag = 2;
constexpr std::uint32_t jumping_flag = 4;

std::uint32_t flags_of(const GhostSample& sample) {
    return (sample.run ? run_flag : 0) | (sample.airborne ? airborne_flag : 0) | (sample.jumping ? jumping_flag : 0);
}

void set_flags(GhostSample& sample, std::uint32_t flags) {
    sample.run = (flags & run_flag) != 0;
    sample.airborne = (flags & airborne_flag) != 0;
    sample.jumping = (flags & jumping_flag) != 0;
}

/// The shorter way from `from` to `to`, both turns about the vertical axis.
float blended_heading(float from, float to, float share) {
    Quat a = rotation_y(from);
    Quat b = rotation_y(to);
    float cosine = glm::dot(a, b);
    // A quaternion and its negative are the same turn, and a negative dot product means the long
    // way round. Flipping one makes 170 to -170 degrees pass through 180, a way of 20 degrees and
    // not 340.
    if (cosine < 0.0f) {
        b = -b;
        cosine = -cosine;
    }
    const Quat blended = cosine > 0.9999999f ? glm::normalize(a * (1.0f - share) + b * share) : glm::slerp(a, b, share);
    return EulerAngles::of(blended).yaw;
}

/// Besides control characters, what some system refuses in a file name (Windows the most), and "%" itself, so that
/// two keys never share a file.
constexpr std::string_view escaped_characters = "/\\:*?\"<>|%";
/// What earlier builds escaped: they kept the rest of the name as it stood, which only Windows refused.
constexpr std::string_view earlier_escaped_characters = "/\\:%";

/// Keeps the name to one file in one folder, whatever a shared course is called.
std::string file_name_of(std::string_view key, std::string_view escaped = escaped_characters) {
    std::string name;
    for (const char character : key) {
        // As a signed char, a byte of a non-ASCII letter would be negative and count as below
        // 0x20. Unsigned, it stays in the name as it is, while a colon becomes %3A.
        const auto byte = static_cast<unsigned char>(character);
        if (byte < 0x20 || byte == 0x7f || escaped.contains(character))
            name += fmt::format("%{:02X}", byte);
        else
            name += character;
    }
    return name + ".ghost";
}

std::uint32_t millis_of(float seconds) {
    return round_to<std::uint32_t>(static_cast<double>(std::max(seconds, 0.0f)) * 1000.0);
}

std::int32_t centimetres_of(float metres) {
    return round_to<std::int32_t>(static_cast<double>(metres) * 100.0);
}

std::uint16_t turn_fraction(float heading) {
    // fmod keeps the sign, so a negative angle is moved up by one turn: minus a quarter turn
    // becomes 0.75 * 65536 = 49152. An angle that rounds to a full turn gives 65536, which the
    // cast to 16 bits wraps to 0, the same heading.
    double angle = std::fmod(static_cast<double>(heading), static_cast<double>(tau));
    if (angle < 0.0) angle += static_cast<double>(tau);
    return static_cast<std::uint16_t>(saturate_cast<std::uint32_t>(angle / static_cast<double>(tau) * 65536.0));
}

std::int8_t direction_byte(float component) {
    return static_cast<std::int8_t>(std::clamp(round_to<int>(std::clamp(component, -1.0f, 1.0f) * 127.0f), -128, 127));
}

Bytes board_body(const GhostRun& run, std::size_t stride) {
    std::vector<const GhostSample*> kept;
    // Index 0 is always kept, the last sample only if the stride meets it: ten samples at stride 4
    // keep 0, 4 and 8.
    for (std::size_t index = 0; index < run.samples.size(); index += stride)
        kept.push_back(&run.samples[index]);

    ByteWriter body;
    body.u32(board_magic).u32(run.hero).f32(run.time).u32(static_cast<std::uint32_t>(kept.size()));
    std::uint32_t previous_millis = 0;
    for (const GhostSample* sample : kept) {
        const std::uint32_t millis = millis_of(sample->time);
        body.u16(static_cast<std::uint16_t>(millis < previous_millis ? 0 : std::min(millis - previous_millis, 65535u)));
        previous_millis = millis;
    }
    // Each axis is a column of its own, holding differences in centimetres. The subtraction is
    // unsigned and wraps, so a step from 500 to 480 is stored as 2^32 - 20, and the wrapping sum
    // in unpack_run brings back 480.
    for (int axis = 0; axis < 3; ++axis) {
        std::int32_t previous = 0;
        for (const GhostSample* sample : kept) {
            const std::int32_t value = centimetres_of(sample->position[axis]);
            body.u32(static_cast<std::uint32_t>(value) - static_cast<std::uint32_t>(previous));
            previous = value;
        }
    }
    for (const GhostSample* sample : kept)
        body.u16(turn_fraction(sample->heading));
    for (const GhostSample* sample : kept)
        body.i8(direction_byte(sample->direction.x)).i8(direction_byte(sample->direction.z));
    for (const GhostSample* sample : kept)
        body.u16(saturate_cast<std::uint16_t>(std::max(sample->air_time, 0.0f) * 1000.0f));
    for (const GhostSample* sample : kept)
        body.u8(static_cast<std::uint8_t>(flags_of(*sample)));
    return body.take();
}

} // namespace

std::optional<GhostSample> ghost_pose(std::span<const GhostSample> samples, float time) {
    if (samples.empty() || time < samples.front().time) return std::nullopt;
    // Finds the first sample later than the time. The check above rules out the very first one, so
    // stepping back by 1 cannot go below index 0.
    const auto after = std::ranges::upper_bound(samples, time, {}, &GhostSample::time);
    const std::size_t index = static_cast<std::size_t>(after - samples.begin()) - 1;
    const GhostSample& from = samples[index];
    if (index + 1 == samples.size())
        return GhostSample{.time = time, .position = from.position, .heading = from.heading};

    const GhostSample& to = samples[index + 1];
    // Between samples at 1.00 and 1.05, time 1.02 gives a share of 0.4.
    const float share = std::clamp((time - from.time) / std::max(to.time - from.time, 0.0001f), 0.0f, 1.0f);
    // Only position and heading are blended; direction, air time and flags hold from the earlier
    // sample until the next is reached.
    GhostSample pose = from;
    pose.time = time;
    pose.position = from.position * (1.0f - share) + to.position * share;
    pose.heading = blended_heading(from.heading, to.heading, share);
    return pose;
}

Bytes encode_ghost_file(const GhostRun& run) {
    ByteWriter file;
    file.u32(ghost_magic).u32(run.hero).f32(run.time).u32(static_cast<std::uint32_t>(run.samples.size()));
    for (const GhostSample& sample : run.samples) {
        file.f32(sample.time).f32(sample.position.x).f32(sample.position.y).f32(sample.position.z);
        file.f32(sample.heading).f32(sample.direction.x).f32(sample.direction.z).f32(sample.air_time);
        file.u32(flags_of(sample));
    }
    return file.take();
}

std::optional<GhostRun> parse_ghost_file(ByteView bytes) {
    ByteReader file(bytes);
    if (file.u32() != ghost_magic) return std::nullopt;
    GhostRun run{.hero = file.u32(), .time = file.f32()};
    const std::uint32_t count = file.u32();
    // The count is checked against the bytes left before the reserve, so a damaged file cannot ask
    // for a huge vector.
    if (!file.ok() || !file.has(count, file_sample_size)) return std::nullopt;
    run.samples.reserve(count);
    for (std::uint32_t index = 0; index < count; ++index) {
        GhostSample& sample = run.samples.emplace_back();
        sample.time = file.f32();
        for (int axis = 0; axis < 3; ++axis)
            sample.position[axis] = file.f32();
        sample.heading = file.f32();
        sample.direction.x = file.f32();
        sample.direction.z = file.f32();
        sample.air_time = file.f32();
        set_flags(sample, file.u8());
        file.skip(3);
    }
    if (!file.ok()) return std::nullopt;
    return run;
}

Path ghost_file_path(std::string_view race_key) {
    return saves_folder() / "ghosts" / path_from_text(file_name_of(race_key));
}

std::optional<GhostRun> load_ghost(std::string_view race_key) {
    auto bytes = read_file(ghost_file_path(race_key));
    // A ghost that an earlier build saved under the name as it stood, where the system allowed that name.
    if (const std::string earlier = file_name_of(race_key, earlier_escaped_characters);
        !bytes && earlier != file_name_of(race_key))
        bytes = read_file(saves_folder() / "ghosts" / path_from_text(earlier));
    if (!bytes) return std::nullopt;
    return parse_ghost_file(*bytes);
}

void store_ghost(std::string_view race_key, const GhostRun& run) {
    const Path path = ghost_file_path(race_key);
    (void)create_folders(path.parent_path());
    if (const auto written = replace_file(path, ByteView(encode_ghost_file(run))); !written)
        logger.warn("saving the ghost: {}", written.error().message());
}

std::optional<std::string> pack_board_run(const GhostRun& run, std::size_t max_length) {
    for (const std::size_t stride : board_strides) {
        std::string text = to_base64(compress(DeflateFormat::Raw, board_body(run, stride), board_compression));
        if (text.size() <= max_length) return text;
    }
    return std::nullopt;
}

// save_ghost fills the recording's own time only for a finished new best, so the time is taken
// from the caller here and the recording stays unchanged.
std::optional<std::string> pack_ghost_run(const Recording& recording, float time, std::size_t max_length) {
    return pack_board_run(GhostRun{.samples = recording.run.samples, .hero = recording.run.hero, .time = time},
                          max_length);
}

std::optional<GhostRun> unpack_run(std::string_view text) {
    const auto packed = from_base64(trim(text));
    if (!packed) return std::nullopt;
    const auto body = decompress(DeflateFormat::Raw, *packed, largest_board_body);
    if (!body || body->size() < header_size) return std::nullopt;

    ByteReader header(*body);
    if (header.u32() != board_magic) return std::nullopt;
    GhostRun run{.hero = std::min(header.u32(), largest_hero), .time = header.f32()};
    const std::uint64_t count = header.u32();
    // The length must fit the count exactly. The 64-bit count keeps the product from wrapping, and
    // the limit on decompression thereby holds it to 72000 samples.
    if (!std::isfinite(run.time) || body->size() != header_size + board_sample_size * count) return std::nullopt;
    if (count == 0) return std::nullopt;

    const ByteView samples = ByteView(*body).subspan(header_size);
    // A column starts after all the earlier ones: with three samples, xs begins at byte 2 * 3 = 6
    // and ys at 6 * 3 = 18.
    const auto stream = [&](std::size_t offset_per_sample) { return ByteReader(samples, offset_per_sample * count); };
    ByteReader times = stream(0);
    ByteReader xs = stream(2), ys = stream(6), zs = stream(10);
    ByteReader headings = stream(14), directions = stream(16), air_times = stream(18), flags = stream(20);

    std::uint32_t millis = 0;
    std::array<std::uint32_t, 3> centimetres{};
    run.samples.resize(count);
    for (GhostSample& sample : run.samples) {
        millis += times.u16();
        centimetres[0] += xs.u32();
        centimetres[1] += ys.u32();
        centimetres[2] += zs.u32();
        sample.time = static_cast<float>(millis) / 1000.0f;
        for (int axis = 0; axis < 3; ++axis)
            sample.position[axis] = static_cast<float>(static_cast<std::int32_t>(centimetres[axis])) / 100.0f;
        // Shifting by pi around the fmod brings the angle into -pi to pi: 49152 is 1.5 pi, plus pi
        // is 2.5 pi, modulo 2 pi is 0.5 pi, minus pi gives -0.5 pi.
        const double turn = headings.u16() / 65536.0 * static_cast<double>(tau) + static_cast<double>(pi);
        sample.heading = static_cast<float>(std::fmod(turn, static_cast<double>(tau)) - static_cast<double>(pi));
        const float x = static_cast<float>(directions.i8()) / 127.0f;
        const float z = static_cast<float>(directions.i8()) / 127.0f;
        sample.direction = Vec3(x, 0.0f, z);
        sample.air_time = static_cast<float>(air_times.u16()) / 1000.0f;
        set_flags(sample, flags.u8());
        // The summed centimetres can reach about 21 million metres either way; one sample out of
        // range refuses the whole run.
        if (glm::any(glm::greaterThan(glm::abs(sample.position), Vec3(farthest_coordinate)))) return std::nullopt;
    }
    return run;
}

} // namespace halvoria::race
