#include "veldra-base/environment.hpp"
#include "veldra-base/testing/temp_folder.hpp"

#include <gtest/gtest.h>

namespace {

/// Keeps the guest's key and every other file of the per-user folder away from the user's own, for the whole run.
struct PrivateDataFolder : ::testing::Environment {
    void SetUp() override { veldra::override_env("LOCALAPPDATA", veldra::path_text(folder.path())); }

    veldra::TempFolder folder;
};

[[maybe_unused]] const auto* const registered = ::testing::AddGlobalTestEnvironment(new PrivateDataFolder);

} // namespace
