#include "shell/i18n.hpp"

#include <gmock/gmock.h>

#include "veldra-base/embedded.hpp"
#include "veldra-base/testing/log_capture.hpp"
#include "veldra-base/testing/scoped_env.hpp"
#include "veldra-engine/l10n/message_bundle.hpp"

namespace halvoria {
namespace {

MessageBundle faultless_bundle(std::string_view tag) {
    MessageBundle bundle(tag);
    for (const EmbeddedFile& file : embedded::game_files()) {
        if (!file.name.starts_with(fmt::format("locales/{}/", tag))) continue;
        const auto faults = bundle.add_resource(file.text());
        EXPECT_THAT(faults.syntax_errors, testing::IsEmpty()) << file.name;
        EXPECT_THAT(faults.repeated_keys, testing::IsEmpty()) << file.name;
    }
    return bundle;
}

TEST(I18n, BothLanguagesHaveTheSameKeysAndArguments) {
    const MessageBundle german = faultless_bundle("de");
    const MessageBundle english = faultless_bundle("en");
    ASSERT_FALSE(german.keys().empty());
    for (const std::string& key : english.keys())
        EXPECT_TRUE(german.contains(key)) << key;
    for (const std::string& key : german.keys()) {
        EXPECT_TRUE(english.contains(key)) << key;
        EXPECT_EQ(german.variables(key), english.variables(key)) << key;
    }
}

TEST(I18n, AnUnknownKeyShowsItselfAndIsReportedOnce) {
    const LogCapture log;
    EXPECT_EQ(translate("no-such-key"), "no-such-key");
    EXPECT_EQ(translate("no-such-key"), "no-such-key");
    EXPECT_EQ(log.count("no text for 'no-such-key'"), 1);
}

TEST(I18n, MakesKeysFromGermanNames) {
    EXPECT_EQ(slug("site", "ÄÖ-Ü ß!"), "site-aeoe-ue-ss");
    EXPECT_EQ(slug("hero", " é "), "hero");
    EXPECT_EQ(named("site", "Mein Turm"), "Mein Turm");
}

TEST(I18n, TheSwitchGoesBeforeTheSettings) {
    {
        const ScopedEnv language("HALVORIA_LANG", "en_US");
        EXPECT_EQ(choose_language("de"), Language::English);
    }
    const ScopedEnv language("HALVORIA_LANG", "fr");
    EXPECT_EQ(choose_language("Deutsch"), Language::German);
}

} // namespace
} // namespace halvoria
