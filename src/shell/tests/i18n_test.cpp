/*
 * Checks the embedded texts of both languages against each other, and then the functions that look
 * texts up, make keys, choose the language and format numbers. The current language is state
 * shared by the whole process, so tests that depend on it set it first, mostly through a
 * `LanguageScope`. Expected server notices are themselves built with `translate`, which keeps that
 * test independent of the language in force.
 */
#include "base/i18n.hpp"

#include <gmock/gmock.h>

#include "veldra-base/embedded.hpp"
#include "veldra-base/testing/log_capture.hpp"
#include "veldra-base/testing/scoped_env.hpp"
#include "veldra-base/text.hpp"
#include "veldra-engine/l10n/message_bundle.hpp"

#include "shell/tests/language_scope.hpp"

namespace halvoria {
namespace {

// Puts all files under `locales/<tag>/` into one bundle, so a key repeated in two files of a
// language is reported as well, under the name of the later file.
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
    // Without this, two empty bundles would pass both loops below.
    ASSERT_FALSE(german.keys().empty());
    for (const std::string& key : english.keys())
        EXPECT_TRUE(german.contains(key)) << key;
    for (const std::string& key : german.keys()) {
        EXPECT_TRUE(english.contains(key)) << key;
        // Comparing the arguments in one direction is enough, because the two loops together
        // require equal sets of keys.
        EXPECT_EQ(german.variables(key), english.variables(key)) << key;
    }
}

TEST(I18n, EachLanguageKeepsItsTextsInTheSameTwelveFiles) {
    const std::vector<std::string> expected{"boards.ftl",  "common.ftl",   "editor-work.ftl", "editor.ftl",
                                            "library.ftl", "menu.ftl",     "online.ftl",      "race.ftl",
                                            "server.ftl",  "settings.ftl", "system.ftl",      "ui.ftl"};
    for (const std::string_view tag : {"de", "en"}) {
        std::vector<std::string> files;
        for (const EmbeddedFile& file : embedded::game_files()) {
            if (const auto name = strip_prefix(file.name, fmt::format("locales/{}/", tag))) files.emplace_back(*name);
        }
        // The embedded files need not come in order, while `expected` is sorted by name.
        std::ranges::sort(files);
        EXPECT_EQ(files, expected) << tag;
    }
}

TEST(I18n, AnUnknownKeyShowsItselfAndIsReportedOnce) {
    const LogCapture log;
    EXPECT_EQ(translate("no-such-key"), "no-such-key");
    EXPECT_EQ(translate("no-such-key"), "no-such-key");
    // Both calls return the key, but only the first one writes to the log.
    EXPECT_EQ(log.count("no text for 'no-such-key'"), 1);
}

TEST(I18n, MakesKeysFromGermanNames) {
    // Umlauts and ß are spelled out, the space becomes a dash and the exclamation mark is dropped.
    // In the next line nothing usable is left of the name, so the prefix stands without a dash.
    EXPECT_EQ(slug("site", "ÄÖ-Ü ß!"), "site-aeoe-ue-ss");
    EXPECT_EQ(slug("hero", " é "), "hero");
    EXPECT_EQ(named("site", "Mein Turm"), "Mein Turm");
}

TEST(I18n, TheSwitchGoesBeforeTheSettings) {
    {
        const ScopedEnv language("HALVORIA_LANG", "en_US");
        EXPECT_EQ(choose_language("de"), Language::English);
    }
    // "fr" is no language of the game, so the setting decides; it may be a tag such as "de" or the
    // language's own name.
    const ScopedEnv language("HALVORIA_LANG", "fr");
    EXPECT_EQ(choose_language("Deutsch"), Language::German);
}

TEST(I18n, ServerNoticesTellTheTimeLeftInTheirLargestUnit) {
    using Arguments = std::vector<std::pair<std::string, std::string>>;
    // Units change at two of the larger one: 119 minutes stay minutes, 120 become 2 hours, and
    // 2880 become 2 days. Parts are rounded up, so 2879 minutes are 48 hours and 2881 are 3 days.
    // Zero shows as 1 minute, a leading plus is accepted, and a negative or unreadable value means
    // forever.
    const struct {
        std::string minutes;
        std::string left;
    } cases[] = {
        {"0", translate("time-minutes", {{"n", 1}})},
        {"119", translate("time-minutes", {{"n", 119}})},
        {"120", translate("time-hours", {{"n", 2}})},
        {"2879", translate("time-hours", {{"n", 48}})},
        {"2880", translate("time-days", {{"n", 2}})},
        {"+2881", translate("time-days", {{"n", 3}})},
        {"-5", translate("time-forever")},
        {"soon", translate("time-forever")},
    };
    for (const auto& [minutes, left] : cases) {
        const std::string text = server_text("banned", "Gesperrt", Arguments{{"minutes", minutes}});
        EXPECT_THAT(text, testing::HasSubstr(left)) << minutes;
    }
    // For a code without a text of its own, the server's wording is shown as it came.
    EXPECT_EQ(server_text("no-such-code", "Vom Server"), "Vom Server");
    EXPECT_EQ(server_text("", "Vom Server"), "Vom Server");
}

TEST(I18n, NumbersShowWithTheDecimalMarkOfTheLanguage) {
    const struct {
        Language language;
        TextArgument value;
        const char* shown;
    } cases[] = {
        {Language::German, {"value", 1.5f}, "Breite 1,5 m"},
        {Language::German, {"value", 12}, "Breite 12 m"},
        {Language::German, {"value", "1.5"}, "Breite 1.5 m"},
        {Language::English, {"value", 1.5f}, "Width 1.5 m"},
    };
    for (const auto& [language, value, shown] : cases) {
        const LanguageScope scope(language);
        // Only numeric arguments get the decimal mark of the language; the string "1.5" keeps its
        // point in German too. The span `{&value, 1}` passes the one argument without a copy.
        EXPECT_EQ(translate("editor-trap-width", {&value, 1}), shown);
    }
    const LanguageScope german(Language::German);
    EXPECT_EQ(decimal_text(-0.25, 2), "-0,25");
    EXPECT_EQ(decimal_text(2.0, 0), "2");
    EXPECT_EQ(decimal_text(-0.04, 1), "0,0") << "what shows as zero has no sign";
    EXPECT_EQ(decimal_text(-0.4, 0), "0");
    // Rounds to -0.1, which is not zero, so the sign stays, unlike for -0.04 above.
    EXPECT_EQ(decimal_text(-0.06, 1), "-0,1");
}

TEST(I18n, EachLanguageCanBeReadAloneAndPadPlaceholdersStay) {
    set_language(Language::English);
    EXPECT_EQ(translate("lang-name"), "English");
    EXPECT_EQ(translate_in(Language::German, "lang-name"), "Deutsch");
    // Unlike `translate`, which falls back to the key, this returns no value for an unknown key.
    EXPECT_EQ(translate_in(Language::English, "no-such-key"), std::nullopt);
    // `{A}` must come through as literal text and not be taken for an argument of the message.
    EXPECT_THAT(translate("menu-picker-pad"), testing::HasSubstr("{A}"));
    // No scope object is used here, so German is set again by hand before other tests run.
    set_language(Language::German);
}

} // namespace
} // namespace halvoria
