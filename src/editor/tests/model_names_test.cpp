#include "editor/model_names.hpp"

#include <set>
#include <string>

#include <gtest/gtest.h>

namespace halvoria::editor {
namespace {

struct Named {
    std::string_view path;
    std::string_view german;
    std::string_view english;
};

TEST(ModelNames, FileNamesReadAsWhatAndWhoseStyle) {
    const auto cases = std::to_array<Named>({
        // kt is no keyword: the object alone.
        {"world/expansion07/doodads/kultiras/8kt_crate01.m2", "Kiste", "Crate"},
        {"kultiras_crate_01.m2", "Kul-Tiras-Kiste", "Kul Tiran Crate"},
        // The same word holds ballista and ballistawinch: the longer keyword wins.
        {"vr_ballistawinch_02.m2", "Vrykul-Ballista-Winde", "Vrykul Ballista Winch"},
        // A style keyword of four letters or more may begin a longer word.
        {"world/x/nightelfbench.m2", "Nachtelfen-Bank", "Night Elf Bench"},
        // A short keyword must be the whole word: "nest" is not "ne".
        {"ne_nest01.m2", "Nachtelfen-Nest", "Night Elf Nest"},
        // The word that comes first gives the object, whatever the table order.
        {"lantern_crate.m2", "Laterne", "Lantern"},
        {"ORC_BARREL.M2", "Ork-Fass", "Orc Barrel"},
    });
    for (const Named& named : cases) {
        const ModelWords words = model_words(named.path);
        EXPECT_EQ(compose_name(Language::German, words.style, words.object, "?"), named.german) << named.path;
        EXPECT_EQ(compose_name(Language::English, words.style, words.object, "?"), named.english) << named.path;
    }
}

TEST(ModelNames, WithoutAnObjectWordTheFallbackStands) {
    const ModelWords digits = model_words("world/a/12_34-5.m2");
    EXPECT_EQ(digits.object, nullptr);
    EXPECT_EQ(digits.style, nullptr);
    EXPECT_EQ(compose_name(Language::German, digits.style, digits.object, "Ding"), "Ding");

    const ModelWords dwarf = model_words("dwarf_01.m2");
    ASSERT_NE(dwarf.style, nullptr);
    EXPECT_EQ(dwarf.style->keyword, "dwarf");
    // The piece that holds the keyword gives way to the style word.
    EXPECT_EQ(compose_name(Language::German, dwarf.style, nullptr, "Dwarf Thing"), "Zwergen-Thing");
    EXPECT_EQ(compose_name(Language::English, dwarf.style, nullptr, "Dwarf Thing"), "Dwarven Thing");
    // A fallback that already names the style stays as it is.
    EXPECT_EQ(compose_name(Language::English, dwarf.style, nullptr, "Dwarven Gear"), "Dwarven Gear");
    EXPECT_EQ(compose_name(Language::German, dwarf.style, nullptr, "Dwarven Gear"), "Zwergen-Dwarven Gear");
    EXPECT_EQ(compose_name(Language::German, dwarf.style, nullptr, "Dwarf"), "Zwergen");

    const auto [german, english] = piece_names({Language::German, Language::English}, dwarf, {"Ding", "Thing"});
    EXPECT_EQ(german, "Zwergen-Ding");
    EXPECT_EQ(english, "Dwarven Thing");
}

TEST(ModelNames, AModelByItsPathWearsItsStyleEvenWithTheCallersName) {
    // A tray tile or the chosen piece: only a style word in the file name, so the caller's name follows it.
    EXPECT_EQ(model_name(Language::German, "world/dw_thing01.m2", "Teil"), "Zwergen-Teil");
    EXPECT_EQ(model_name(Language::English, "world/dw_thing01.m2", "Piece"), "Dwarven Piece");
    EXPECT_EQ(model_name(Language::English, "world/orc_barrel.m2", "Piece"), "Orc Barrel");
    EXPECT_EQ(model_name(Language::English, std::nullopt, "Crate"), "Crate");
    EXPECT_EQ(model_name(Language::English, "world/12_34.m2", "Crate"), "Crate");
}

TEST(ModelNames, DictionariesAreWellFormed) {
    EXPECT_EQ(object_words().size(), 283u);
    EXPECT_EQ(style_words().size(), 138u);
    std::set<std::string_view> object_names;
    for (const NameRow& row : object_words()) {
        object_names.insert(row.german);
        object_names.insert(row.english);
    }
    for (const NameRow& row : style_words()) {
        // A style name that were also an object's would read as two things.
        EXPECT_FALSE(object_names.contains(row.german)) << row.german;
        EXPECT_FALSE(object_names.contains(row.english)) << row.english;
    }
    for (const auto table : {object_words(), style_words()}) {
        for (const NameRow& row : table) {
            EXPECT_FALSE(row.german.empty() || row.english.empty()) << row.keyword;
            for (const char c : row.keyword)
                EXPECT_TRUE(c >= 'a' && c <= 'z') << row.keyword;
        }
    }
}

} // namespace
} // namespace halvoria::editor
