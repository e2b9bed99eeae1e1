/*
 * Checks the two forms in which a ghost's run is kept, and how it is read back in time. The file
 * form holds the samples in full, the board form is a thinned and compressed text with coarser
 * numbers, and each is tested by a round trip and by bytes put together by hand, which can break
 * one rule at a time. The last tests ask a list of samples for the pose at a given moment and turn
 * run times into text.
 */
#include "race/ghost.hpp"
#include "veldra-base/base64.hpp"
#include "veldra-base/compression.hpp"
#include "veldra-base/testing/log_capture.hpp"
#include "veldra-base/testing/scoped_env.hpp"
#include "veldra-base/testing/temp_folder.hpp"
#include "veldra-base/time_text.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace halvoria::race {
namespace {

GhostSample at(float time, Vec3 position = Vec3(0.0f), float heading = 0.0f) {
    return {.time = time, .position = position, .heading = heading};
}

GhostRun run_of(std::size_t count, float spacing = 0.05f) {
    GhostRun run{.hero = 3, .time = 12.5f};
    // Each sample's x is its own index, so a test can tell from the positions which samples were
    // kept.
    for (std::size_t index = 0; index < count; ++index)
        run.samples.push_back(at(static_cast<float>(index) * spacing, Vec3(static_cast<float>(index), 2.0f, -1.0f)));
    return run;
}

/// A ghost file written by hand: the header, then `samples` whole samples of which each has only `flags` set.
Bytes ghost_file(std::uint32_t count, std::uint32_t samples, std::uint32_t hero = 0, std::uint32_t flags = 0) {
    ByteWriter file;
    // The header is 16 bytes: tag, hero, run time and count, four bytes each. The count is given
    // apart from the number of samples written, so that a test can make the two disagree.
    file.text("QRT1").u32(hero).f32(30.0f).u32(count);
    for (std::uint32_t index = 0; index < samples; ++index)
        file.f32(static_cast<float>(index))
            .f32(1.0f)
            .f32(2.0f)
            .f32(3.0f)
            .f32(0.5f)
            .f32(1.0f)
            .f32(0.0f)
            .f32(0.25f)
            .u32(flags);
    return file.take();
}

// Packs a body as the board form does, raw deflate and then base64, so that a test can spoil the
// body alone while both wrappings stay sound.
std::string packed_body(ByteView body) {
    return to_base64(compress(DeflateFormat::Raw, body, 9));
}

/// A board body of one sample at `x` centimetres with run time `time`.
Bytes board_body(std::int32_t x, float time = 10.0f) {
    ByteWriter body;
    body.text("QRP1").u32(0).f32(time).u32(1);
    // One sample takes 21 bytes: a step in time (2), the position (12), heading (2), direction
    // (2), air time (2) and flags (1).
    body.u16(0).i32(x).i32(0).i32(0).u16(0).i8(0).i8(0).u16(0).u8(0);
    return body.take();
}

TEST(GhostFile, KeepsEverySampleFieldThroughAFile) {
    GhostRun run = run_of(3);
    // Each flag and each optional field is set on some sample and left out on another, so a
    // mixed-up order would show.
    run.samples[1].direction = Vec3(0.6f, 0.0f, -0.8f);
    run.samples[1].air_time = 0.4f;
    run.samples[1].run = true;
    run.samples[2].airborne = true;
    run.samples[2].jumping = true;
    const Bytes file = encode_ghost_file(run);
    EXPECT_EQ(file.size(), 16u + 36u * 3u);
    EXPECT_EQ(parse_ghost_file(file), run);
}

TEST(GhostFile, RefusesShortOrForeignFilesAndReadsOnlyWhatItKnows) {
    EXPECT_FALSE(parse_ghost_file(ghost_file(2, 1))) << "the count promises more than the file holds";
    // One byte short of the header.
    EXPECT_FALSE(parse_ghost_file(ByteView(ghost_file(0, 0)).first(15)));
    Bytes foreign = ghost_file(1, 1);
    foreign[0] = 'X';
    EXPECT_FALSE(parse_ghost_file(foreign));

    // A file without samples is a valid empty run, while the board form refuses one.
    const auto empty = parse_ghost_file(ghost_file(0, 0));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->samples.empty());

    // The low bits 101 set the first flag, run, and the third, jumping, but not airborne between
    // them. The higher bits are all set and must be ignored.
    Bytes longer = ghost_file(1, 2, 40, 0xFFFF'FFF8u | 0b101u);
    const auto run = parse_ghost_file(longer);
    ASSERT_TRUE(run) << "bytes after the last sample are ignored";
    ASSERT_EQ(run->samples.size(), 1u);
    EXPECT_EQ(run->hero, 40u) << "the spawn clamps the hero, not the file";
    const GhostSample& sample = run->samples[0];
    EXPECT_TRUE(sample.run);
    EXPECT_FALSE(sample.airborne);
    EXPECT_TRUE(sample.jumping);
    EXPECT_EQ(sample.direction, Vec3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(sample.position, Vec3(1.0f, 2.0f, 3.0f));
}

TEST(GhostFile, ItsNameStaysOneFileInTheGhostsFolderWhateverTheKey) {
    const TempFolder saves;
    const ScopedEnv moved("HALVORIA_SAVES", path_text(saves.path()));
    // Characters with a meaning in paths are written as % and two hex digits, while dots, spaces
    // and letters beyond ASCII stay as they are. The percent sign is coded as well, or a key that
    // holds "%3A" would share its file with one that holds a colon.
    const struct {
        std::string_view key;
        std::string_view name;
    } cases[] = {
        {"Solo-Fennhalde", "Solo-Fennhalde.ghost"},
        {"custom:Solo:../../evil", "custom%3ASolo%3A..%2F..%2Fevil.ghost"},
        {"custom:Solo:a\\b\nc", "custom%3ASolo%3Aa%5Cb%0Ac.ghost"},
        {"custom:Solo:100%", "custom%3ASolo%3A100%25.ghost"},
        {"custom:Solo:Gipfel über Nebel", "custom%3ASolo%3AGipfel über Nebel.ghost"},
        {"custom:Solo:Wer zuerst?", "custom%3ASolo%3AWer zuerst%3F.ghost"},
        {"custom:Solo:<\"Turm\"|*>", "custom%3ASolo%3A%3C%22Turm%22%7C%2A%3E.ghost"},
    };
    for (const auto& [key, name] : cases) {
        const Path path = ghost_file_path(key);
        EXPECT_EQ(path_text(path.filename()), name) << key;
        EXPECT_EQ(path.parent_path(), saves.path() / "ghosts") << key;
    }
}

TEST(GhostFile, AStoredRunLoadsAgainAndAFailedWriteIsOnlyAWarning) {
    const TempFolder saves;
    const ScopedEnv moved("HALVORIA_SAVES", path_text(saves.path()));
    EXPECT_FALSE(load_ghost("Solo-Fennhalde"));
    GhostRun run = run_of(4);
    run.samples[2].direction = Vec3(0.0f, 0.7f, 1.0f);
    store_ghost("custom:Solo:../x", run);
    // The expected run is flattened by hand, since only x and z of the direction come back.
    run.samples[2].direction.y = 0.0f;
    EXPECT_EQ(load_ghost("custom:Solo:../x"), run) << "the direction's height is not stored";
    EXPECT_FALSE(path_exists(saves.path() / "x.ghost"));

    const LogCapture log;
    // A plain file now stands where the save folder should be, so no ghosts folder can be made in
    // it and the write has to fail.
    ASSERT_TRUE(replace_file(saves.path() / "blocked", std::string_view("")));
    const ScopedEnv blocked("HALVORIA_SAVES", path_text(saves.path() / "blocked"));
    store_ghost("Solo-Fennhalde", run);
    EXPECT_TRUE(log.contains("saving the ghost: "));
}

TEST(GhostFile, ARunThatEarlierBuildsSavedUnderTheKeyAsItStoodStillLoads) {
    const TempFolder saves;
    const ScopedEnv moved("HALVORIA_SAVES", path_text(saves.path()));
    const std::string_view key = "custom:Solo:Wer zuerst?";
    const GhostRun earlier = run_of(2);
    ASSERT_TRUE(create_folders(saves.path() / "ghosts"));
    // The older name codes the colons but leaves the question mark as it is.
    ASSERT_TRUE(replace_file(saves.path() / "ghosts" / "custom%3ASolo%3AWer zuerst?.ghost",
                             ByteView(encode_ghost_file(earlier))));
    EXPECT_EQ(load_ghost(key), earlier);
    const GhostRun better = run_of(3);
    store_ghost(key, better);
    // Both files exist by now. Three samples instead of two show that the current name is tried
    // before the older one.
    EXPECT_EQ(load_ghost(key), better) << "a new best is read from its own name";
}

TEST(BoardRun, ThinsToEverySecondSampleAndFurtherWhenTooLong) {
    const GhostRun run = run_of(10);
    const std::string every_second = pack_board_run(run).value();
    const auto unpacked = unpack_run(every_second);
    ASSERT_TRUE(unpacked);
    ASSERT_EQ(unpacked->samples.size(), 5u);
    // Of the ten samples, 0, 2, 4, 6 and 8 remain.
    for (std::size_t kept = 0; kept < 5; ++kept)
        EXPECT_FLOAT_EQ(unpacked->samples[kept].position.x, static_cast<float>(kept * 2)) << kept;
    EXPECT_EQ(unpacked->hero, 3u);
    EXPECT_EQ(unpacked->time, 12.5f);

    // Positions that do not compress away, so that fewer samples give a shorter text.
    GhostRun noisy = run_of(401);
    // A fixed start gives the same texts in each run. The product wraps at 32 bits, which is well
    // defined for unsigned numbers, and the shift leaves 24 bits, as many as a float holds
    // exactly.
    std::uint32_t noise = 12345;
    for (GhostSample& sample : noisy.samples) {
        noise = noise * 1664525u + 1013904223u;
        sample.position.y = static_cast<float>(noise >> 8) / 1000.0f;
    }
    const std::string second = pack_board_run(noisy).value();
    EXPECT_EQ(unpack_run(second)->samples.size(), 201u);
    // A limit one character below the last text forces the next coarser step. Of 401 samples,
    // every second leaves 201, every fourth 101 and every eighth 51; after that the packing gives
    // up.
    const std::string fourth = pack_board_run(noisy, second.size() - 1).value();
    EXPECT_EQ(unpack_run(fourth)->samples.size(), 101u);
    const std::string eighth = pack_board_run(noisy, fourth.size() - 1).value();
    EXPECT_EQ(unpack_run(eighth)->samples.size(), 51u);
    EXPECT_FALSE(pack_board_run(noisy, eighth.size() - 1));
}

TEST(BoardRun, EncodesTimesHeadingsAndHeroesWithinTheirRanges) {
    GhostRun run{.hero = 40};
    // Each time stands twice because packing keeps only every second sample: 0, 2, 4 and 6
    // survive, which is why the headings are set on those.
    for (const float time : {0.0f, 0.0f, 0.1f, 0.1f, 0.2f, 0.2f, 70.2f, 70.2f})
        run.samples.push_back(at(time));
    run.samples[2].heading = -0.1f;
    run.samples[4].heading = tau;
    run.samples[6].heading = pi;
    const auto unpacked = unpack_run(pack_board_run(run).value());
    ASSERT_TRUE(unpacked);
    // The board form limits the hero to 28, whereas the file above kept 40 as it was.
    EXPECT_EQ(unpacked->hero, 28u);
    ASSERT_EQ(unpacked->samples.size(), 4u);
    EXPECT_FLOAT_EQ(unpacked->samples[1].time, 0.1f);
    EXPECT_FLOAT_EQ(unpacked->samples[2].time, 0.2f);
    // The step is stored as milliseconds in two bytes, at most 65,535. The gap of 70 s is cut to
    // that, so the sample comes out at 65.735 s instead of 70.2.
    EXPECT_FLOAT_EQ(unpacked->samples[3].time, 0.2f + 65.535f) << "a long gap is cut to the longest step";
    EXPECT_NEAR(unpacked->samples[1].heading, -0.1f, 0.0001f);
    EXPECT_FLOAT_EQ(unpacked->samples[2].heading, 0.0f) << "a full turn is none";
    EXPECT_FLOAT_EQ(unpacked->samples[3].heading, -pi) << "headings come back in -pi..pi";
}

TEST(BoardRun, RefusesEveryDamagedText) {
    const std::string sound = pack_board_run(run_of(4)).value();
    // White space around the text is allowed, as copying may add it.
    EXPECT_TRUE(unpack_run(" \n" + sound + "\r\n "));
    // Packing an empty run succeeds; it is the reading that refuses it.
    EXPECT_FALSE(unpack_run(pack_board_run(GhostRun{}).value())) << "a run without samples";
    EXPECT_FALSE(unpack_run("QRP1"));
    EXPECT_FALSE(unpack_run(sound.substr(0, sound.size() - 1)));
    // This one decodes and inflates without trouble, but what comes out lacks the tag.
    EXPECT_FALSE(unpack_run(packed_body(bytes_of("not deflated"))));

    // The limit itself is still accepted, and one more is refused.
    EXPECT_TRUE(unpack_run(packed_body(board_body(10'000'000))));
    EXPECT_FALSE(unpack_run(packed_body(board_body(10'000'001)))) << "farther than any course";
    EXPECT_FALSE(unpack_run(packed_body(board_body(0, std::nanf("")))));
    Bytes longer = board_body(0);
    // A single byte too many spoils a board body, while a file may have more after its last
    // sample.
    longer.push_back(0);
    EXPECT_FALSE(unpack_run(packed_body(longer)));

    ByteWriter huge;
    // The body really holds all the samples it promises, 21 zero bytes each, so only their number
    // can be the reason for the refusal.
    huge.text("QRP1").u32(0).f32(1.0f).u32(72'001).zeros(21 * 72'001);
    EXPECT_FALSE(unpack_run(packed_body(huge.view())));
}

TEST(BoardRun, NeedsCanonicalFill) {
    const std::string text = to_base64(compress(DeflateFormat::Raw, board_body(0), 9));
    ASSERT_TRUE(unpack_run(text));
    // Base64 adds fill only when the number of bytes is no multiple of three, so whether there is
    // any to cut off depends on the compressed length.
    const std::size_t fill = text.find('=');
    if (fill == std::string::npos) GTEST_SKIP() << "this body needs no fill";
    EXPECT_FALSE(unpack_run(text.substr(0, fill)));
}

TEST(GhostPose, FollowsTheRunBetweenItsSamples) {
    // The headings 3.1 and -3.1 are only about 0.08 apart through pi but 6.2 the other way. The
    // third sample follows the second by a hundredth of a millisecond and lies 10 m further on.
    const std::vector<GhostSample> samples{at(1.0f, Vec3(0.0f), 3.1f), at(2.0f, Vec3(10.0f, 0.0f, 0.0f), -3.1f),
                                           at(2.00001f, Vec3(20.0f, 0.0f, 0.0f), -3.1f),
                                           at(3.0f, Vec3(20.0f, 0.0f, 0.0f), -3.1f)};
    EXPECT_FALSE(ghost_pose({}, 1.0f));
    EXPECT_FALSE(ghost_pose(samples, 0.99f));
    EXPECT_EQ(ghost_pose(samples, 1.0f)->position, Vec3(0.0f));
    EXPECT_EQ(ghost_pose(samples, 2.0f)->position, Vec3(10.0f, 0.0f, 0.0f));

    const GhostSample halfway = ghost_pose(samples, 1.5f).value();
    EXPECT_FLOAT_EQ(halfway.position.x, 5.0f);
    EXPECT_NEAR(std::abs(halfway.heading), pi, 0.001f) << "turns the short way, through pi";

    // The moment is 0.000005 s after the second sample. Over 0.0001 s that is a twentieth of the
    // way, 10.5 m; over the real gap it would be half, 15 m.
    EXPECT_NEAR(ghost_pose(samples, 2.000005f)->position.x, 10.5f, 0.05f) << "close samples blend over 0.0001 s";

    GhostSample moving = at(0.0f, Vec3(3.0f), 1.0f);
    moving.direction = Vec3(1.0f, 0.0f, 0.0f);
    moving.air_time = 0.5f;
    moving.airborne = true;
    const std::vector<GhostSample> one{moving};
    // Past the last sample the position and heading are kept, but all signs of movement are
    // cleared, so the ghost does not run on the spot or hang in the air.
    const GhostSample end = ghost_pose(one, 100.0f).value();
    EXPECT_EQ(end.position, Vec3(3.0f));
    EXPECT_EQ(end.heading, 1.0f);
    EXPECT_EQ(end.direction, Vec3(0.0f)) << "it stands at the end of its run";
    EXPECT_FALSE(end.airborne);
    EXPECT_EQ(end.air_time, 0.0f);
}

TEST(GhostTagText, ShowsMinutesAndTenthsRoundedBeforeTheSplit) {
    // The last case shows why the order matters: 59.96 rounds to 60.0 first and gives 01:00.0,
    // where splitting first would give 00:60.0.
    const std::pair<float, std::string_view> cases[] = {
        {0.0f, "00:00.0"}, {65.3f, "01:05.3"}, {125.4f, "02:05.4"}, {600.0f, "10:00.0"}, {59.96f, "01:00.0"}};
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(race_time_text(seconds), text) << seconds;
}

} // namespace
} // namespace halvoria::race
