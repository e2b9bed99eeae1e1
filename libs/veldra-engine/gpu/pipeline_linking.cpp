#include "veldra-engine/gpu/pipeline_linking.hpp"

#include "veldra-base/hash_map.hpp"

#include <optional>

namespace veldra::gpu {
namespace {

constexpr std::uint32_t spirv_magic = 0x07230203;
constexpr std::size_t header_words = 5;
constexpr std::uint32_t word_count_shift = 16;
constexpr std::uint32_t opcode_mask = 0xffff;

enum Op : std::uint32_t {
    OpName = 5,
    OpMemberName = 6,
    OpEntryPoint = 15,
    OpTypeInt = 21,
    OpTypeFloat = 22,
    OpTypeVector = 23,
    OpTypePointer = 32,
    OpVariable = 59,
    OpStore = 62,
    OpAccessChain = 65,
    OpInBoundsAccessChain = 66,
    OpDecorate = 71,
    OpMemberDecorate = 72,
    OpDecorateId = 332,
    OpDecorateString = 5632,
    OpMemberDecorateString = 5633,
};

constexpr std::uint32_t decoration_built_in = 11;
constexpr std::uint32_t decoration_location = 30;
constexpr std::uint32_t storage_input = 1;
constexpr std::uint32_t storage_output = 3;
/// Of a scalar that fills no more than one location as a vector.
constexpr std::uint32_t narrow_bits = 32;
constexpr std::uint32_t location_count = 64;

struct Instruction {
    std::uint32_t op;
    /// The whole instruction, its first word included.
    std::span<const std::uint32_t> words;
};

/// Instructions that name or decorate an id, or list it as part of an interface, without using it.
bool describes(std::uint32_t op) {
    switch (op) {
    case OpName:
    case OpMemberName:
    case OpEntryPoint:
    case OpDecorate:
    case OpMemberDecorate:
    case OpDecorateId:
    case OpDecorateString:
    case OpMemberDecorateString: return true;
    default: return false;
    }
}

std::optional<std::vector<Instruction>> instructions_of(std::span<const std::uint32_t> module) {
    if (module.size() < header_words || module[0] != spirv_magic) return std::nullopt;
    std::vector<Instruction> instructions;
    for (std::size_t at = header_words; at < module.size();) {
        const std::size_t count = module[at] >> word_count_shift;
        if (count == 0 || count > module.size() - at) return std::nullopt;
        instructions.push_back({module[at] & opcode_mask, module.subspan(at, count)});
        at += count;
    }
    return instructions;
}

/// An interface variable of the stage, as far as matching it by location goes.
struct Variable {
    std::uint32_t id = 0;
    std::optional<std::uint32_t> location;
    bool is_built_in = false;
    /// A 32-bit scalar or vector, which fills exactly its one location.
    bool is_narrow = false;
    /// Named by any instruction that is not a mere description.
    bool is_used = false;

    /// Its one location, or nothing where it has none or takes more.
    std::optional<std::uint32_t> single_location() const {
        return is_narrow && location && *location < location_count ? location : std::nullopt;
    }
};

std::vector<Variable> variables_of(const std::vector<Instruction>& instructions, std::uint32_t storage) {
    HashMap<std::uint32_t, std::uint32_t> locations;
    // Built-in variables, and the blocks of built-in members such as `gl_PerVertex`.
    HashSet<std::uint32_t> built_ins, narrow_types;
    HashMap<std::uint32_t, std::uint32_t> pointees;
    HashSet<std::uint32_t> used;
    std::vector<Variable> variables;
    for (const auto& [op, words] : instructions) {
        const bool decorates = (op == OpDecorate || op == OpDecorateId) && words.size() >= 3;
        if (decorates && words[2] == decoration_location && words.size() >= 4) locations[words[1]] = words[3];
        if (decorates && words[2] == decoration_built_in) built_ins.insert(words[1]);
        if (op == OpMemberDecorate && words.size() >= 4 && words[3] == decoration_built_in) built_ins.insert(words[1]);
        if ((op == OpTypeInt || op == OpTypeFloat) && words.size() >= 3 && words[2] == narrow_bits)
            narrow_types.insert(words[1]);
        if (op == OpTypeVector && words.size() >= 3 && narrow_types.contains(words[2])) narrow_types.insert(words[1]);
        if (op == OpTypePointer && words.size() >= 4) pointees[words[1]] = words[3];
        if (op == OpVariable && words.size() >= 4 && words[3] == storage) {
            const auto pointee = pointees.find(words[1]);
            const bool is_known = pointee != pointees.end();
            variables.push_back({.id = words[2],
                                 .is_built_in = is_known && built_ins.contains(pointee->second),
                                 .is_narrow = is_known && narrow_types.contains(pointee->second)});
        }
        if (!describes(op) && op != OpVariable) used.insert(words.begin() + 1, words.end());
    }
    for (Variable& variable : variables) {
        if (const auto location = locations.find(variable.id); location != locations.end())
            variable.location = location->second;
        variable.is_built_in |= built_ins.contains(variable.id);
        variable.is_used = used.contains(variable.id);
    }
    return variables;
}

/// The locations of the variables of `storage` that the code uses.
Locations locations_used(std::span<const std::uint32_t> module, std::uint32_t storage) {
    const auto instructions = instructions_of(module);
    if (!instructions) return every_location;
    Locations found = 0;
    for (const Variable& variable : variables_of(*instructions, storage)) {
        if (!variable.is_used || variable.is_built_in) continue;
        const auto location = variable.single_location();
        if (!location) return every_location;
        found |= Locations{1} << *location;
    }
    return found;
}

} // namespace

Locations input_locations_read(std::span<const std::uint32_t> fragment) {
    return locations_used(fragment, storage_input);
}

Locations output_locations_written(std::span<const std::uint32_t> vertex) {
    return locations_used(vertex, storage_output);
}

std::vector<std::uint32_t> without_unread_outputs(std::span<const std::uint32_t> vertex, Locations read) {
    std::vector<std::uint32_t> kept_words(vertex.begin(), vertex.end());
    const auto instructions = instructions_of(vertex);
    if (!instructions) return kept_words;

    // Each unread output, and each pointer into one, to the output's id.
    HashMap<std::uint32_t, std::uint32_t> output_of;
    for (const Variable& variable : variables_of(*instructions, storage_output)) {
        const auto location = variable.single_location();
        if (!variable.is_built_in && location && (read >> *location & 1) == 0) output_of[variable.id] = variable.id;
    }
    if (output_of.empty()) return kept_words;

    // Outputs that are used otherwise than as the target of a store keep everything.
    HashSet<std::uint32_t> in_other_use;
    const auto note_uses = [&](std::span<const std::uint32_t> operands) {
        for (const std::uint32_t word : operands) {
            if (const auto output = output_of.find(word); output != output_of.end())
                in_other_use.insert(output->second);
        }
    };
    for (const auto& [op, words] : *instructions) {
        if (describes(op) || op == OpVariable) continue;
        const bool points_into = (op == OpAccessChain || op == OpInBoundsAccessChain) && words.size() >= 4;
        if (points_into && output_of.contains(words[3])) {
            const std::uint32_t output = output_of.at(words[3]);
            output_of[words[2]] = output;
            note_uses(words.subspan(4));
        } else if (op == OpStore && words.size() >= 3 && output_of.contains(words[1])) {
            note_uses(words.subspan(2));
        } else {
            note_uses(words.subspan(1));
        }
    }

    // A pointer or a store that belongs to an output in no other use goes, with the names and decorations of the
    // pointer; the output itself stays declared, and the driver drops it as unused.
    const auto goes = [&](std::uint32_t id) {
        const auto output = output_of.find(id);
        return output != output_of.end() && !in_other_use.contains(output->second);
    };
    const auto is_pointer_into_output = [&](std::uint32_t id) {
        const auto output = output_of.find(id);
        return output != output_of.end() && output->second != id;
    };
    kept_words.resize(header_words);
    for (const auto& [op, words] : *instructions) {
        bool dropped = false;
        if (op == OpStore && words.size() >= 3) {
            dropped = goes(words[1]);
        } else if ((op == OpAccessChain || op == OpInBoundsAccessChain) && words.size() >= 4) {
            dropped = goes(words[2]);
        } else if ((op == OpName || op == OpDecorate || op == OpDecorateId || op == OpDecorateString) &&
                   words.size() >= 2) {
            dropped = is_pointer_into_output(words[1]) && goes(words[1]);
        }
        if (!dropped) kept_words.insert(kept_words.end(), words.begin(), words.end());
    }
    return kept_words;
}

} // namespace veldra::gpu
