/*
 * Checks the restart decision, the parsing of the count and the new process's command one by one,
 * then runs the plugin in a headless app. Variables are set through `ScopedEnv`, and the tests
 * that may save settings point `HALVORIA_SAVES` at a temporary folder first.
 */
#include "recover/recover_plugin.hpp"

#include "base/folders.hpp"
#include "veldra-base/testing/scoped_env.hpp"
#include "veldra-base/testing/temp_folder.hpp"
#include "veldra-engine/engine.hpp"

#include <gmock/gmock.h>

namespace halvoria::recover {
namespace {

// One row: the error and settings going in, then the reason and settings expected back. The
// settings are checked even where no reason is expected.
struct DecisionCase {
    RenderErrorKind kind;
    float elapsed;
    std::uint8_t quality;
    bool little_memory;
    std::optional<std::string_view> reason;
    std::uint8_t quality_after;
    bool little_memory_after;
};

TEST(RenderErrors, LowerTheGraphicsStepByStepAndRestartOnlyWhereItHelps) {
    const TempFolder saves;
    const ScopedEnv moved{"HALVORIA_SAVES", path_text(saves.path())};
    // The memory rows go down the ladder: quality, then `little_memory`, then nothing left to
    // lower. Their run time of 1 second shows that the 60-second limit does not apply to them,
    // while 59.9 and 60 stand on either side of it for a lost device.
    const std::vector<DecisionCase> cases{
        {RenderErrorKind::OutOfMemory, 1, quality_high, false, "memory", quality_low, false},
        {RenderErrorKind::OutOfMemory, 1, quality_low, false, "memory", quality_low, true},
        {RenderErrorKind::OutOfMemory, 1, quality_low, true, std::nullopt, quality_low, true},
        {RenderErrorKind::DeviceLost, 59.9f, quality_high, false, std::nullopt, quality_high, false},
        {RenderErrorKind::DeviceLost, 60, quality_high, false, "driver", quality_high, false},
        {RenderErrorKind::DeviceLost, std::numeric_limits<float>::quiet_NaN(), quality_high, false, std::nullopt,
         quality_high, false},
        {RenderErrorKind::Validation, 100, quality_high, false, std::nullopt, quality_high, false},
        {RenderErrorKind::Internal, 100, quality_high, false, std::nullopt, quality_high, false},
    };
    // The file is removed for each row, or one saved by an earlier row would pass for a save by
    // this one.
    for (const DecisionCase& row : cases) {
        (void)remove_file(saves / "settings.toml");
        // `quality_auto` starts as true so that a lowering can be seen to clear it.
        Settings settings{.quality = row.quality, .quality_auto = true, .little_memory = row.little_memory};
        EXPECT_EQ(restart_reason(row.kind, row.elapsed, &settings), row.reason) << to_string(row.kind);
        EXPECT_EQ(settings.quality, row.quality_after);
        EXPECT_EQ(settings.little_memory, row.little_memory_after);
        // Whatever was lowered is saved at once, and nothing else is.
        const bool lowered = row.kind == RenderErrorKind::OutOfMemory && row.reason;
        EXPECT_EQ(settings.quality_auto, !lowered);
        EXPECT_EQ(path_exists(saves / "settings.toml"), lowered);
        if (lowered) {
            EXPECT_EQ(load_settings().quality, quality_low);
        }
    }
}

// The whole text must be a number: "+2" counts as 2, while "2x" and " 1" count as 0, as does the
// negative "-1".
TEST(RenderErrors, TheRestartCountIsAPlainNumberElseNone) {
    for (const auto& [text, count] : std::vector<std::pair<std::optional<std::string>, std::uint32_t>>{
             {std::nullopt, 0}, {"2", 2}, {"+2", 2}, {"3", 3}, {"-1", 0}, {"2x", 0}, {"", 0}, {" 1", 0}}) {
        const ScopedEnv restarts{"HALVORIA_GPU_RESTARTS", text};
        EXPECT_EQ(restarts_so_far(), count) << text.value_or("unset");
    }
}

TEST(RenderErrors, TheNewProcessCarriesTheReasonTheCountAndNoFakedFailure) {
    // Set so that the optional fifth change appears in the command.
    const ScopedEnv shot_after{"HALVORIA_DEV_SHOT_AFTER", "8"};
    const os::Command command = restart_command("/game/halvoria", "memory", 2);
    EXPECT_EQ(command.program, "/game/halvoria");
    EXPECT_EQ(command.arguments, os::program_arguments());
    using Change = std::pair<std::string, std::optional<std::string>>;
    // The order is free, but an extra or absent change fails the match.
    EXPECT_THAT(command.environment, testing::UnorderedElementsAre(Change{"HALVORIA_GPU_RESTARTED", "memory"},
                                                                   Change{"HALVORIA_GPU_RESTARTS", "3"},
                                                                   Change{"HALVORIA_DEV_GPU_LOST", std::nullopt},
                                                                   Change{"HALVORIA_DEV_GPU_OOM", std::nullopt},
                                                                   Change{"HALVORIA_SHOT_AT", "8"}));
}

TEST(RenderErrors, AFakedFailureUnderVerificationEndsTheRunWithoutARestart) {
    const TempFolder saves;
    const ScopedEnv moved{"HALVORIA_SAVES", path_text(saves.path())};
    const ScopedEnv verify{"HALVORIA_VERIFY", ""};
    const ScopedEnv lost{"HALVORIA_DEV_GPU_LOST", "30"};
    const ScopedEnv oom{"HALVORIA_DEV_GPU_OOM", "5"};
    App app(RunMode::headless(1.0));
    app.insert_resource(Settings{});
    app.add_plugin<RecoverPlugin>();
    // The lost device's moment wins over that of full memory.
    app.update(10);
    // The moment for full memory, 5, has passed and that for the lost device, 30, has not: had the
    // former counted, the run would be over by now.
    EXPECT_EQ(app.exit_status(), std::nullopt);
    app.update(22);
    EXPECT_EQ(app.exit_status(), 1);
    // A lost device leaves the quality alone; full memory would have lowered it.
    EXPECT_EQ(app.world().resource<Settings>().quality, quality_high);
}

} // namespace
} // namespace halvoria::recover
