/*
 * Checks the trimming of SPIR-V modules to the interface that two linked stages share. A fragment
 * stage is read under given specialisation constants to find the input locations it uses; the
 * vertex stage then loses the writes to the others, and both can drop the unused variables from
 * their interface lists. The sets of locations are bit masks, so the tests compare and intersect
 * them as plain values. Engine shaders serve as real cases, and two small test shaders bring out
 * branches, partial writes and outputs that are read back.
 */
#include "veldra-engine/gpu/context.hpp"
#include "veldra-engine/gpu/pipeline_linking.hpp"
#include "veldra-engine/gpu/tests/stage.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace veldra::gpu {
namespace {

// Builds the mask with one bit for each location: at({0, 2}) is binary 101, which is 5. A location
// named twice changes nothing.
Locations at(std::initializer_list<std::uint32_t> locations) {
    Locations set = 0;
    for (const std::uint32_t location : locations)
        set |= Locations{1} << location;
    return set;
}

/// How many instructions load the fragment's coordinates.
std::size_t coordinate_loads(std::span<const std::uint32_t> module) {
    constexpr std::uint32_t load = 61, decorate = 71, built_in = 11, frag_coord = 15;
    std::vector<std::uint32_t> coordinates;
    std::size_t loads = 0;
    // A SPIR-V module starts with a header of five words. The upper half of an instruction's first
    // word is its length in words, the lower half its opcode, so adding the length leads to the
    // next instruction.
    for (std::size_t at = 5; at < module.size(); at += module[at] >> 16) {
        const std::span<const std::uint32_t> words = module.subspan(at, module[at] >> 16);
        // Decorations come before the functions in a module, so one pass knows all decorated
        // variables before it meets the first load.
        if ((words[0] & 0xffff) == decorate && words.size() >= 4 && words[2] == built_in && words[3] == frag_coord)
            coordinates.push_back(words[1]);
        // The fourth word of a load is the pointer it reads from, after its result type and result
        // id.
        if ((words[0] & 0xffff) == load && words.size() >= 4 &&
            std::ranges::find(coordinates, words[3]) != coordinates.end())
            ++loads;
    }
    return loads;
}

TEST(PipelineLinking, AMaterialsVertexStageWritesOnlyWhatItsFragmentStageReads) {
    const auto vertex = spirv_of(*engine_shader("mesh.vert"));
    // The cases below take away from this set, so they mean nothing unless the vertex stage starts
    // out with all five.
    ASSERT_EQ(output_locations_written(vertex), at({0, 1, 2, 3, 4}));
    const struct {
        const char* fragment;
        Locations read;
    } cases[] = {{"standard.frag", at({0, 1, 2, 3})}, {"shadow_mask.frag", at({2, 3})}, {nullptr, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fragment ? c.fragment : "no fragment stage");
        // The values are given in the order of the shader's constants; the second turns the base
        // texture on.
        const std::vector<std::uint32_t> with_base_texture{0, 1};
        const Locations read =
            c.fragment ? input_locations_read(spirv_of(*engine_shader(c.fragment)), with_base_texture) : 0;
        EXPECT_EQ(read, c.read);
        EXPECT_EQ(output_locations_written(without_unread_outputs(vertex, read)), c.read);
        // The outputs that the linked fragment stage no longer lists leave the interface too.
        const Locations listed = c.fragment ? input_locations_listed(without_unreached_input_loads(
                                                  spirv_of(*engine_shader(c.fragment)), with_base_texture))
                                            : 0;
        EXPECT_EQ(listed, c.read);
        EXPECT_EQ(output_locations_listed(without_unread_outputs(vertex, read, listed)), c.read);
        // Without the third argument the writes still go, but the variables stay listed, so all
        // five remain in the interface.
        EXPECT_EQ(output_locations_listed(without_unread_outputs(vertex, read)), at({0, 1, 2, 3, 4}));
    }
}

TEST(PipelineLinking, AnInputCountsAsReadOnlyWhereTheConstantsLeadToItsUse) {
    const auto fragment = spirv_of(Shader(embedded::engine_test_shaders(), "linking.frag").file());
    // In these cases the first constant picks between two inputs: 2 leads to location 1, while 7
    // or the default leads to location 2. The second constant adds location 3 when it is 8 or
    // 0xff. Location 0 is read throughout.
    const struct {
        std::vector<std::uint32_t> constants;
        Locations read;
    } cases[] = {{{}, at({0, 2})}, {{2}, at({0, 1})}, {{7, 8}, at({0, 2, 3})}, {{2, 0xff}, at({0, 1, 3})}};
    for (const auto& c : cases)
        EXPECT_EQ(input_locations_read(fragment, c.constants), c.read) << testing::PrintToString(c.constants);

    // Without a base texture, the masked shadow pass reads only the vertex colour.
    const auto mask = spirv_of(*engine_shader("shadow_mask.frag"));
    EXPECT_EQ(input_locations_read(mask, std::vector<std::uint32_t>{0, 0}), at({3}));
    EXPECT_EQ(input_locations_read(mask, std::vector<std::uint32_t>{0, 1}), at({2, 3}));
}

TEST(PipelineLinking, AFragmentStageLosesItsLoadsOfTheInputsThatItsConstantsLeaveUnread) {
    const auto fragment = spirv_of(Shader(embedded::engine_test_shaders(), "linking.frag").file());
    const std::vector<std::vector<std::uint32_t>> constants{{}, {2}, {7, 8}, {2, 0xff}};
    for (const auto& chosen : constants) {
        const auto linked = without_unreached_input_loads(fragment, chosen);
        const Locations kept = input_locations_read(fragment, chosen);
        EXPECT_EQ(input_locations_listed(linked), kept) << testing::PrintToString(chosen);
        // What the chosen constants read is read as before; what they leave unread is read under no constants at all.
        for (const auto& other : constants) {
            // Trimming is final. With {2} chosen, locations 0 and 1 are kept; {7, 8} reads 0, 2
            // and 3 in the untrimmed shader, so of the trimmed one it reads just location 0.
            EXPECT_EQ(input_locations_read(linked, other), input_locations_read(fragment, other) & kept)
                << testing::PrintToString(chosen) << " then " << testing::PrintToString(other);
        }
    }

    // Without a base texture, a material's texture coordinates go.
    const auto material = spirv_of(*engine_shader("standard.frag"));
    const std::vector<std::uint32_t> with_base_texture{0, 1}, without{0, 0};
    EXPECT_EQ(input_locations_read(without_unreached_input_loads(material, with_base_texture), with_base_texture),
              at({0, 1, 2, 3}));
    // The constants ask for the base texture again, yet location 2 stays away, because its load
    // was taken out and not merely skipped.
    EXPECT_EQ(input_locations_read(without_unreached_input_loads(material, without), with_base_texture), at({0, 1, 3}));

    // The fragment's coordinates, which only the dither reads, go with it.
    const std::vector<std::uint32_t> dithered{0x2000, 0};
    // Makes sure that there are loads to lose, so that the zero below shows a removal.
    ASSERT_GT(coordinate_loads(material), 0u);
    EXPECT_EQ(coordinate_loads(without_unreached_input_loads(material, dithered)), coordinate_loads(material));
    EXPECT_EQ(coordinate_loads(without_unreached_input_loads(material, without)), 0u);
}

TEST(PipelineLinking, AnOutputWrittenByPartsGoesAndOneReadBackStays) {
    const auto vertex = spirv_of(Shader(embedded::engine_test_shaders(), "linking.vert").file());
    ASSERT_EQ(output_locations_written(vertex), at({0, 1, 2, 3}));
    // Locations 1 and 3 go. Location 2 is not read by the next stage either, but the vertex stage
    // reads it back itself, so its writes must stay.
    EXPECT_EQ(output_locations_written(without_unread_outputs(vertex, at({0}))), at({0, 2}));
    EXPECT_EQ(output_locations_written(without_unread_outputs(vertex, every_location)), at({0, 1, 2, 3}));
    // Of the unwritten outputs, only those that the next stage still lists stay in the interface.
    EXPECT_EQ(output_locations_listed(without_unread_outputs(vertex, at({0}), 0)), at({0, 2}));
    // Location 1 is no longer written but stays declared, because the next stage still lists it.
    EXPECT_EQ(output_locations_listed(without_unread_outputs(vertex, at({0}), at({1}))), at({0, 1, 2}));
}

TEST(PipelineLinking, WhatIsNotSpirvIsLeftAsItIsAndCountsAsReadingEverything) {
    const std::vector<std::uint32_t> words{1, 2, 3, 4, 5, 6};
    // The words lack the SPIR-V magic number. Claiming that every location is read is the cautious
    // answer, since a caller then drops no output.
    EXPECT_EQ(input_locations_read(words), every_location);
    EXPECT_EQ(without_unread_outputs(words, 0), words);
    // Forty words keep the header valid, so the damage has to be noticed while walking the
    // instructions.
    const auto start = spirv_of(*engine_shader("mesh.vert")).first(40);
    std::vector<std::uint32_t> cut(start.begin(), start.end());
    cut.back() = 0xffff0000; // an instruction that runs past the end
    EXPECT_EQ(output_locations_written(cut), every_location);
}

} // namespace
} // namespace veldra::gpu
