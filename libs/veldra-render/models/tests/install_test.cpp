/*
 * Checks that a ReopenInstall event opens the install found from the working directory, that
 * InstallStatus tells the outcome, and that a failed reopening keeps the data opened before. The
 * working directory belongs to the whole process, so the fixture puts it back.
 */
#include "standin/testing/installation.hpp"
#include "veldra-base/testing/log_capture.hpp"
#include "veldra-base/testing/scoped_env.hpp"
#include "veldra-render/models/tests/model_fixture.hpp"

#include <gtest/gtest.h>

namespace veldra::render {
namespace {

class StandinInstall : public testing::Test {
protected:
    // This body runs before the members are destroyed, so the process has left `elsewhere` by the
    // time that folder goes.
    ~StandinInstall() override { std::filesystem::current_path(started_in_); }

    const InstallStatus& status() { return app.world().resource<InstallStatus>(); }

    ScopedEnv no_repair{"VELDRA_REPAIR", "0"};
    TempFolder elsewhere;
    App app;

private:
    Path started_in_ = std::filesystem::current_path();
};

TEST_F(StandinInstall, OpensOnRequestAfterAFailureAndKeepsTheDataAfterAnother) {
    const LogCapture log;
    const auto open_in = [&](const Path& folder) {
        std::filesystem::current_path(folder);
        app.world().send(ReopenInstall{});
        // The second request arrives while the first is still to be served; the count of 1 below
        // shows that it causes no second failure.
        app.world().send(ReopenInstall{});
        app.update(4);
    };
    // The list is not closed, so the settings cannot be parsed and opening from this folder fails.
    replace_file(elsewhere.path() / "veldra.toml", "wow_dir = [").value();
    app.add_plugin<OpenInstallPlugin>();

    open_in(elsewhere.path());
    EXPECT_EQ(status().kind, InstallStatus::Kind::Failed);
    EXPECT_EQ(log.count(status().text), 1) << "requests during an opening are dropped";

    open_in(standin::testing::installation_dir() / "home");
    ASSERT_EQ(status(), InstallStatus::ready("wow 12.1.5.70783 (enUS)")) << status().text;
    // A copy, which also keeps the data alive, so that the comparison at the end can only match
    // the same object.
    const Install opened = app.world().resource<Install>();
    EXPECT_TRUE(opened.texture_cache->generic_string().ends_with("/wow/12.1.5.70783"));

    open_in(elsewhere.path());
    EXPECT_EQ(status().kind, InstallStatus::Kind::Failed);
    EXPECT_EQ(app.world().resource<Install>().data, opened.data);
}

} // namespace
} // namespace veldra::render
