/*
 * Runs the real plugins from the loading phase against a test installation and checks that the
 * skin ends up with both pictures. The fixture moves the working directory of the whole process
 * into the installation's home for each test and moves it back afterwards.
 */
#include "base/phase.hpp"
#include "standin/testing/installation.hpp"
#include "ui/skin.hpp"
#include "ui/ui_plugin.hpp"
#include "veldra-base/files.hpp"
#include "veldra-base/testing/log_capture.hpp"
#include "veldra-base/testing/scoped_env.hpp"
#include "veldra-engine/engine.hpp"
#include "veldra-render/models/install.hpp"

#include <gtest/gtest.h>

namespace halvoria {
namespace {

class StandinUiSkin : public testing::Test {
protected:
    StandinUiSkin() { std::filesystem::current_path(standin::testing::installation_dir() / "home"); }
    ~StandinUiSkin() override { std::filesystem::current_path(started_in_); }

    ScopedEnv no_repair{"VELDRA_REPAIR", "0"};

private:
    // Initialised before the constructor's body changes the directory, so it holds the one to
    // return to.
    Path started_in_ = std::filesystem::current_path();
};

TEST_F(StandinUiSkin, TakesTheButtonCornerAndTheOrnamentOnceTheDataAreOpen) {
    const LogCapture log;
    App app;
    app.init_state(Phase::Loading).add_plugin<UiPlugin>().add_plugin<render::OpenInstallPlugin>();
    // The installation has to open within these updates, and the skin can load only after that.
    app.update(6);
    ASSERT_TRUE(app.world().has_resource<render::Install>());
    const UiSkin& skin = app.world().resource<UiSkin>();
    ASSERT_TRUE(skin.loaded);
    const auto& images = app.world().resource<Assets<Image>>();
    ASSERT_TRUE(skin.button && skin.ornament);
    EXPECT_EQ(images.get(*skin.button)->size(), button_skin_size);
    EXPECT_GT(images.get(*skin.ornament)->width, 1u);
    EXPECT_FALSE(log.contains("interface texture"));
}

} // namespace
} // namespace halvoria
