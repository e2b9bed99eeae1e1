#include "standin_game.hpp"
#include "veldra-base/text.hpp"

#include <gmock/gmock.h>

#include <map>
#include <set>

namespace {

using namespace veldra;
using game_runs::StandinGame;
using testing::HasSubstr;

/// The world models of the stand-in's listfile, as "id;path" lines.
std::string world_models(const Path& home) {
    const std::string listfile = read_text_file(home / "cache" / "listfile" / "community-listfile.csv").value();
    std::string models;
    for (const std::string_view line : split_lines(listfile)) {
        if (line.contains(";world/") && line.ends_with(".m2")) models += std::string(line) + "\n";
    }
    return models;
}

TEST_F(StandinGame, TheCatalogExportJudgesTheListedModelsAndQuits) {
    const Path list = home / "models.txt";
    const std::string models = world_models(home.path());
    ASSERT_FALSE(models.empty());
    // Neither added line is part of `models`, so a result line made from one would fail the lookup
    // below.
    ASSERT_TRUE(replace_file(list, "no model here\n" + models + "x;world/none.m2\n"));

    const auto run = play({{"HALVORIA_CATALOG", path_text(list)}});
    EXPECT_EQ(run.exit_code, 0);
    const std::string result = read_text_file(home / "models.txt.out").value_or("");

    std::map<std::string, std::string> kind_of_path;
    std::set<std::string> kinds;
    std::size_t last_place = 0;
    for (const std::string_view line : split_lines(result)) {
        const std::vector<std::string_view> fields = split(line, ';');
        ASSERT_EQ(fields.size(), 7u) << line;
        const std::string listed = fmt::format("\n{};{}\n", fields[1], fields[6]);
        // The newlines on both sides make whole lines match, so id 12 is not found inside 112; the
        // one put in front lets the first line match too.
        const std::size_t place = ("\n" + models).find(listed);
        ASSERT_NE(place, std::string::npos) << line;
        // Strictly rising places also rule out repeats: the first line gives 0 + 1 > 0, but the
        // same line again would give 1 > 1.
        EXPECT_GT(place + 1, last_place) << "in list order: " << line;
        last_place = place + 1;
        kinds.emplace(fields[0]);
        kind_of_path.emplace(fields[6], fields[0]);
    }
    EXPECT_EQ(kinds, (std::set<std::string>{"beam", "deck", "hop"}));
    // A path missing from the result reads as an empty kind here and fails the comparison.
    EXPECT_EQ(kind_of_path["world/azeroth/elwynn/passivedoodads/elwynn_supportbeam01.m2"], "beam");
    EXPECT_EQ(kind_of_path["world/azeroth/elwynn/passivedoodads/elwynn_boardwalk01.m2"], "deck");
    EXPECT_EQ(kind_of_path["world/azeroth/elwynn/passivedoodads/elwynn_crate01.m2"], "hop");
    // A moving trap part is nothing to stand on.
    EXPECT_FALSE(kind_of_path.contains("world/generic/traps/goblin_sawblade01.m2"));

    // Without its list the run fails and leaves the result alone.
    ASSERT_TRUE(remove_file(list));
    EXPECT_NE(play({{"HALVORIA_CATALOG", path_text(list)}}).exit_code, 0);
    EXPECT_EQ(read_text_file(home / "models.txt.out").value_or(""), result);
    EXPECT_THAT(log_text(), HasSubstr("catalog: cannot read the model list"));
}

} // namespace
