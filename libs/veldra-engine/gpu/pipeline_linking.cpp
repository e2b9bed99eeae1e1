#include "veldra-engine/gpu/pipeline_linking.hpp"

#include "veldra-base/hash_map.hpp"

#include <array>
#include <cstddef>
#include <optional>
#include <utility>

namespace veldra::gpu {
namespace {

constexpr std::uint32_t spirv_magic = 0x07230203;
constexpr std::size_t header_words = 5;
constexpr std::uint32_t word_count_shift = 16;
constexpr std::uint32_t opcode_mask = 0xffff;

enum Op : std::uint32_t {
    OpUndef = 1,
    OpName = 5,
    OpMemberName = 6,
    OpEntryPoint = 15,
    OpTypeInt = 21,
    OpTypeFloat = 22,
    OpTypeVector = 23,
    OpTypePointer = 32,
    OpConstantTrue = 41,
    OpConstantFalse = 42,
    OpConstant = 43,
    OpSpecConstantTrue = 48,
    OpSpecConstantFalse = 49,
    OpSpecConstant = 50,
    OpSpecConstantOp = 52,
    OpFunction = 54,
    OpFunctionEnd = 56,
    OpVariable = 59,
    OpLoad = 61,
    OpStore = 62,
    OpAccessChain = 65,
    OpInBoundsAccessChain = 66,
    OpDecorate = 71,
    OpMemberDecorate = 72,
    OpIAdd = 128,
    OpISub = 130,
    OpIMul = 132,
    OpLogicalEqual = 164,
    OpLogicalNotEqual = 165,
    OpLogicalOr = 166,
    OpLogicalAnd = 167,
    OpLogicalNot = 168,
    OpSelect = 169,
    OpIEqual = 170,
    OpINotEqual = 171,
    OpUGreaterThan = 172,
    OpUGreaterThanEqual = 174,
    OpULessThan = 176,
    OpULessThanEqual = 178,
    OpShiftRightLogical = 194,
    OpShiftLeftLogical = 196,
    OpBitwiseOr = 197,
    OpBitwiseXor = 198,
    OpBitwiseAnd = 199,
    OpNot = 200,
    OpLabel = 248,
    OpBranch = 249,
    OpBranchConditional = 250,
    OpSwitch = 251,
    OpDecorateId = 332,
    OpDecorateString = 5632,
    OpMemberDecorateString = 5633,
};

enum Decoration : std::uint32_t { SpecId = 1, BuiltIn = 11, Location = 30 };
enum BuiltInValue : std::uint32_t { FragCoord = 15, PointCoord = 16, FrontFacing = 17 };
enum StorageClass : std::uint32_t { Input = 1, Output = 3 };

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

/// The result of a specialisation constant's operation on 32-bit integers and booleans, or nothing for the others.
std::optional<std::uint32_t> evaluated(std::span<const std::uint32_t> operation,
                                       const HashMap<std::uint32_t, std::uint32_t>& values) {
    std::array<std::uint32_t, 3> a{};
    const std::size_t count = operation.size() - 1;
    if (operation.empty() || count > a.size()) return std::nullopt;
    for (std::size_t index = 0; index < count; ++index) {
        const auto value = values.find(operation[1 + index]);
        if (value == values.end()) return std::nullopt;
        a[index] = value->second;
    }
    const std::uint32_t op = operation[0];
    const std::size_t arity = op == OpLogicalNot || op == OpNot ? 1 : op == OpSelect ? 3 : 2;
    if (count != arity) return std::nullopt;
    switch (op) {
    case OpIAdd: return a[0] + a[1];
    case OpISub: return a[0] - a[1];
    case OpIMul: return a[0] * a[1];
    case OpLogicalEqual:
    case OpIEqual: return a[0] == a[1];
    case OpLogicalNotEqual:
    case OpINotEqual: return a[0] != a[1];
    case OpLogicalOr: return a[0] != 0 || a[1] != 0;
    case OpLogicalAnd: return a[0] != 0 && a[1] != 0;
    case OpLogicalNot: return a[0] == 0;
    case OpSelect: return a[0] != 0 ? a[1] : a[2];
    case OpUGreaterThan: return a[0] > a[1];
    case OpUGreaterThanEqual: return a[0] >= a[1];
    case OpULessThan: return a[0] < a[1];
    case OpULessThanEqual: return a[0] <= a[1];
    case OpShiftRightLogical: return a[1] < narrow_bits ? std::optional(a[0] >> a[1]) : std::nullopt;
    case OpShiftLeftLogical: return a[1] < narrow_bits ? std::optional(a[0] << a[1]) : std::nullopt;
    case OpBitwiseOr: return a[0] | a[1];
    case OpBitwiseXor: return a[0] ^ a[1];
    case OpBitwiseAnd: return a[0] & a[1];
    case OpNot: return ~a[0];
    default: return std::nullopt;
    }
}

/// The values of the 32-bit integer and boolean constants that can be worked out, with the specialisation constants
/// of ids below `constants.size()` taken from there.
HashMap<std::uint32_t, std::uint32_t> constant_values(const std::vector<Instruction>& instructions,
                                                      std::span<const std::uint32_t> constants) {
    HashMap<std::uint32_t, std::uint32_t> spec_ids;
    HashSet<std::uint32_t> narrow_integers;
    HashMap<std::uint32_t, std::uint32_t> values;
    const auto chosen = [&](std::uint32_t id, std::uint32_t fallback) {
        const auto spec_id = spec_ids.find(id);
        return spec_id != spec_ids.end() && spec_id->second < constants.size() ? constants[spec_id->second] : fallback;
    };
    for (const auto& [op, words] : instructions) {
        if (op == OpDecorate && words.size() >= 4 && words[2] == SpecId) spec_ids[words[1]] = words[3];
        if (op == OpTypeInt && words.size() >= 3 && words[2] == narrow_bits) narrow_integers.insert(words[1]);
        if (words.size() < 3) continue;
        const std::uint32_t id = words[2];
        const bool is_narrow_integer = words.size() == 4 && narrow_integers.contains(words[1]);
        switch (op) {
        case OpConstantTrue: values[id] = 1; break;
        case OpConstantFalse: values[id] = 0; break;
        case OpSpecConstantTrue: values[id] = chosen(id, 1) != 0; break;
        case OpSpecConstantFalse: values[id] = chosen(id, 0) != 0; break;
        case OpConstant:
            if (is_narrow_integer) values[id] = words[3];
            break;
        case OpSpecConstant:
            if (is_narrow_integer) values[id] = chosen(id, words[3]);
            break;
        case OpSpecConstantOp:
            if (const auto value = evaluated(words.subspan(3), values)) values[id] = *value;
            break;
        default: break;
        }
    }
    return values;
}

/// A block of a function: its instructions, label included, and the blocks it may branch to.
struct Block {
    std::size_t first = 0;
    std::size_t end = 0;
    std::vector<std::uint32_t> next;
};

/// The targets of a block's last instruction, where it branches: only the one taken where the choice is constant.
std::vector<std::uint32_t> successors(const Instruction& last, const HashMap<std::uint32_t, std::uint32_t>& values) {
    const auto& [op, words] = last;
    const auto value = [&](std::uint32_t id) {
        const auto found = values.find(id);
        return found != values.end() ? std::optional(found->second) : std::nullopt;
    };
    if (op == OpBranch && words.size() >= 2) return {words[1]};
    if (op == OpBranchConditional && words.size() >= 4) {
        const auto condition = value(words[1]);
        if (!condition) return {words[2], words[3]};
        return {*condition != 0 ? words[2] : words[3]};
    }
    if (op == OpSwitch && words.size() >= 3) {
        // A selector of known value has 32 bits, so each case is one literal and one label.
        if (const auto selector = value(words[1])) {
            for (std::size_t at = 3; at + 1 < words.size(); at += 2) {
                if (words[at] == *selector) return {words[at + 1]};
            }
            return {words[2]};
        }
        // Literals among the labels name no block, and so lead nowhere.
        return {words.begin() + 2, words.end()};
    }
    return {};
}

/// The ids that the instructions use other than to describe them, leaving out the blocks that no path from the start
/// of their function reaches once the constants are known.
HashSet<std::uint32_t> ids_used(const std::vector<Instruction>& instructions,
                                std::span<const std::uint32_t> constants) {
    const auto values = constant_values(instructions, constants);
    const auto note = [](HashSet<std::uint32_t>& used, const Instruction& instruction) {
        if (!describes(instruction.op) && instruction.op != OpVariable)
            used.insert(instruction.words.begin() + 1, instruction.words.end());
    };
    HashSet<std::uint32_t> used;
    HashMap<std::uint32_t, Block> blocks;
    std::vector<std::uint32_t> reached;
    bool function_starts = false;
    std::optional<std::uint32_t> block;
    for (std::size_t index = 0; index < instructions.size(); ++index) {
        const Instruction& instruction = instructions[index];
        if (instruction.op == OpFunction) function_starts = true;
        if (instruction.op == OpFunctionEnd) block.reset();
        if (instruction.op == OpLabel && instruction.words.size() >= 2) {
            block = instruction.words[1];
            blocks[*block] = {.first = index};
            if (std::exchange(function_starts, false)) reached.push_back(*block);
        }
        if (!block) {
            note(used, instruction);
            continue;
        }
        Block& current = blocks[*block];
        current.end = index + 1;
        current.next = successors(instruction, values);
    }

    HashSet<std::uint32_t> visited(reached.begin(), reached.end());
    while (!reached.empty()) {
        const auto found = blocks.find(reached.back());
        reached.pop_back();
        if (found == blocks.end()) continue;
        const Block& current = found->second;
        for (std::size_t index = current.first; index < current.end; ++index)
            note(used, instructions[index]);
        for (const std::uint32_t next : current.next) {
            if (visited.insert(next).second) reached.push_back(next);
        }
    }
    return used;
}

/// The ids that the instructions inside functions use, whatever the constants. An interface variable named nowhere
/// among them is used by no code at all: only global instructions describe it or list it.
HashSet<std::uint32_t> ids_named_in_functions(const std::vector<Instruction>& instructions) {
    HashSet<std::uint32_t> named;
    bool inside = false;
    for (const auto& [op, words] : instructions) {
        if (op == OpFunction) inside = true;
        if (inside && !describes(op)) named.insert(words.begin() + 1, words.end());
        if (op == OpFunctionEnd) inside = false;
    }
    return named;
}

/// Where the interface of an entry point starts: after its execution model, its function and its name, whose last word
/// holds the name's terminating zero.
std::size_t interface_start(std::span<const std::uint32_t> entry_point) {
    constexpr std::size_t name_start = 3;
    constexpr std::uint32_t byte_bits = 8, byte_mask = 0xff;
    for (std::size_t at = name_start; at < entry_point.size(); ++at) {
        const std::uint32_t word = entry_point[at];
        for (std::uint32_t shift = 0; shift < narrow_bits; shift += byte_bits) {
            if ((word >> shift & byte_mask) == 0) return at + 1;
        }
    }
    return entry_point.size();
}

/// The ids that the entry points list as their interface.
HashSet<std::uint32_t> interface_of(const std::vector<Instruction>& instructions) {
    HashSet<std::uint32_t> listed;
    for (const auto& [op, words] : instructions) {
        if (op == OpEntryPoint) listed.insert(words.begin() + interface_start(words), words.end());
    }
    return listed;
}

/// `module` with those of the `variables` that no code uses left out of the interface of its entry points. A software
/// device makes each input and output that an interface lists part of every vertex or triangle, used or not; one that
/// is left out it does not make at all.
std::vector<std::uint32_t> without_unused_in_interface(std::vector<std::uint32_t> module,
                                                       const std::vector<std::uint32_t>& variables) {
    if (variables.empty()) return module;
    const auto instructions = instructions_of(module);
    if (!instructions) return module;
    const auto named = ids_named_in_functions(*instructions);
    HashSet<std::uint32_t> leaving;
    for (const std::uint32_t variable : variables) {
        if (!named.contains(variable)) leaving.insert(variable);
    }
    if (leaving.empty()) return module;
    std::vector<std::uint32_t> kept_words(module.begin(), module.begin() + header_words);
    for (const auto& [op, words] : *instructions) {
        if (op != OpEntryPoint) {
            kept_words.insert(kept_words.end(), words.begin(), words.end());
            continue;
        }
        const std::size_t first = kept_words.size();
        const std::size_t start = interface_start(words);
        kept_words.insert(kept_words.end(), words.begin(), words.begin() + static_cast<std::ptrdiff_t>(start));
        for (const std::uint32_t id : words.subspan(start)) {
            if (!leaving.contains(id)) kept_words.push_back(id);
        }
        const auto count = static_cast<std::uint32_t>(kept_words.size() - first);
        kept_words[first] = count << word_count_shift | OpEntryPoint;
    }
    return kept_words;
}

/// An interface variable of the stage, as far as matching it by location goes.
struct Variable {
    std::uint32_t id = 0;
    std::optional<std::uint32_t> location;
    bool is_built_in = false;
    /// The built-in value that the variable as a whole stands for.
    std::optional<std::uint32_t> built_in;
    /// A 32-bit scalar or vector, which fills exactly its one location.
    bool is_narrow = false;
    /// Named by any instruction that is not a mere description.
    bool is_used = false;

    /// Its one location, or nothing where it has none or takes more.
    std::optional<std::uint32_t> single_location() const {
        return is_narrow && location && *location < location_count ? location : std::nullopt;
    }
};

std::vector<Variable> variables_of(const std::vector<Instruction>& instructions, std::uint32_t storage,
                                   const HashSet<std::uint32_t>& used) {
    HashMap<std::uint32_t, std::uint32_t> locations;
    // Built-in variables, and the blocks of built-in members such as `gl_PerVertex`.
    HashSet<std::uint32_t> built_ins, narrow_types;
    HashMap<std::uint32_t, std::uint32_t> values_of_built_ins, pointees;
    std::vector<Variable> variables;
    for (const auto& [op, words] : instructions) {
        const bool decorates = (op == OpDecorate || op == OpDecorateId) && words.size() >= 3;
        if (decorates && words[2] == Location && words.size() >= 4) locations[words[1]] = words[3];
        if (decorates && words[2] == BuiltIn) built_ins.insert(words[1]);
        if (decorates && words[2] == BuiltIn && words.size() >= 4) values_of_built_ins[words[1]] = words[3];
        if (op == OpMemberDecorate && words.size() >= 4 && words[3] == BuiltIn) built_ins.insert(words[1]);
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
    }
    for (Variable& variable : variables) {
        if (const auto location = locations.find(variable.id); location != locations.end())
            variable.location = location->second;
        variable.is_built_in |= built_ins.contains(variable.id);
        if (const auto built_in = values_of_built_ins.find(variable.id); built_in != values_of_built_ins.end())
            variable.built_in = built_in->second;
        variable.is_used = used.contains(variable.id);
    }
    return variables;
}

/// The locations of the variables of `storage` that the code uses.
Locations locations_used(std::span<const std::uint32_t> module, std::uint32_t storage,
                         std::span<const std::uint32_t> constants) {
    const auto instructions = instructions_of(module);
    if (!instructions) return every_location;
    Locations found = 0;
    for (const Variable& variable : variables_of(*instructions, storage, ids_used(*instructions, constants))) {
        if (!variable.is_used || variable.is_built_in) continue;
        const auto location = variable.single_location();
        if (!location) return every_location;
        found |= Locations{1} << *location;
    }
    return found;
}

/// Of a built-in input that only tells the fragment stage about the fragment: declaring it changes nothing about how
/// fragments are made, as declaring the sample's number or position would.
bool describes_the_fragment(std::uint32_t built_in) {
    return built_in == FragCoord || built_in == PointCoord || built_in == FrontFacing;
}

/// A way of reaching a variable through a pointer to it: the instruction, and the word that holds the pointer.
struct Access {
    std::uint32_t op;
    std::size_t pointer_word;
};

constexpr Access store_access{.op = OpStore, .pointer_word = 1};
constexpr Access load_access{.op = OpLoad, .pointer_word = 3};

/// `module` without the accesses of kind `access` to the `variables`, nor the pointers into them, for each of those
/// variables that the module reaches in no other way. A removed load leaves an undefined value of its type under its
/// id, which is only sound where no code that runs uses it. The variables stay declared.
std::vector<std::uint32_t> without_accesses(std::span<const std::uint32_t> module,
                                            const std::vector<Instruction>& instructions,
                                            const std::vector<std::uint32_t>& variables, Access access) {
    std::vector<std::uint32_t> kept_words(module.begin(), module.end());
    if (variables.empty()) return kept_words;

    // Each variable, and each pointer into one, to the variable's id.
    HashMap<std::uint32_t, std::uint32_t> variable_of;
    for (const std::uint32_t variable : variables)
        variable_of[variable] = variable;

    // Variables that are used otherwise keep everything.
    HashSet<std::uint32_t> in_other_use;
    const auto note_uses = [&](std::span<const std::uint32_t> operands) {
        for (const std::uint32_t word : operands) {
            if (const auto variable = variable_of.find(word); variable != variable_of.end())
                in_other_use.insert(variable->second);
        }
    };
    const auto is_access = [&](const Instruction& instruction) {
        return instruction.op == access.op && instruction.words.size() > access.pointer_word &&
               variable_of.contains(instruction.words[access.pointer_word]);
    };
    for (const Instruction& instruction : instructions) {
        const auto& [op, words] = instruction;
        if (describes(op) || op == OpVariable) continue;
        const bool points_into = (op == OpAccessChain || op == OpInBoundsAccessChain) && words.size() >= 4;
        if (points_into && variable_of.contains(words[3])) {
            const std::uint32_t variable = variable_of.at(words[3]);
            variable_of[words[2]] = variable;
            note_uses(words.subspan(4));
        } else if (is_access(instruction)) {
            note_uses(words.subspan(access.pointer_word + 1));
        } else {
            note_uses(words.subspan(1));
        }
    }

    const auto goes = [&](std::uint32_t id) {
        const auto variable = variable_of.find(id);
        return variable != variable_of.end() && !in_other_use.contains(variable->second);
    };
    const auto is_pointer_into_variable = [&](std::uint32_t id) {
        const auto variable = variable_of.find(id);
        return variable != variable_of.end() && variable->second != id;
    };
    // A pointer goes with its names and decorations.
    kept_words.resize(header_words);
    for (const Instruction& instruction : instructions) {
        const auto& [op, words] = instruction;
        bool dropped = false;
        if (is_access(instruction)) {
            dropped = goes(words[access.pointer_word]);
            if (dropped && op == OpLoad)
                kept_words.insert(kept_words.end(), {3 << word_count_shift | OpUndef, words[1], words[2]});
        } else if ((op == OpAccessChain || op == OpInBoundsAccessChain) && words.size() >= 4) {
            dropped = goes(words[2]);
        } else if ((op == OpName || op == OpDecorate || op == OpDecorateId || op == OpDecorateString) &&
                   words.size() >= 2) {
            dropped = is_pointer_into_variable(words[1]) && goes(words[1]);
        }
        if (!dropped) kept_words.insert(kept_words.end(), words.begin(), words.end());
    }
    return kept_words;
}

/// The locations of the variables of `storage` that the interface of `module` lists.
Locations locations_listed(std::span<const std::uint32_t> module, std::uint32_t storage) {
    const auto instructions = instructions_of(module);
    if (!instructions) return every_location;
    const auto listed = interface_of(*instructions);
    Locations found = 0;
    for (const Variable& variable : variables_of(*instructions, storage, {})) {
        if (!listed.contains(variable.id) || variable.is_built_in) continue;
        const auto location = variable.single_location();
        if (!location) return every_location;
        found |= Locations{1} << *location;
    }
    return found;
}

} // namespace

Locations input_locations_read(std::span<const std::uint32_t> fragment, std::span<const std::uint32_t> constants) {
    return locations_used(fragment, Input, constants);
}

Locations output_locations_written(std::span<const std::uint32_t> vertex, std::span<const std::uint32_t> constants) {
    return locations_used(vertex, Output, constants);
}

Locations input_locations_listed(std::span<const std::uint32_t> fragment) {
    return locations_listed(fragment, Input);
}

Locations output_locations_listed(std::span<const std::uint32_t> vertex) {
    return locations_listed(vertex, Output);
}

std::vector<std::uint32_t> without_unread_outputs(std::span<const std::uint32_t> vertex, Locations read,
                                                  Locations listed) {
    const auto instructions = instructions_of(vertex);
    if (!instructions) return {vertex.begin(), vertex.end()};
    std::vector<std::uint32_t> unread, unlisted;
    for (const Variable& variable : variables_of(*instructions, Output, {})) {
        const auto location = variable.single_location();
        if (variable.is_built_in || !location || (read >> *location & 1) != 0) continue;
        unread.push_back(variable.id);
        if ((listed >> *location & 1) == 0) unlisted.push_back(variable.id);
    }
    return without_unused_in_interface(without_accesses(vertex, *instructions, unread, store_access), unlisted);
}

std::vector<std::uint32_t> without_unreached_input_loads(std::span<const std::uint32_t> fragment,
                                                         std::span<const std::uint32_t> constants) {
    const auto instructions = instructions_of(fragment);
    if (!instructions) return {fragment.begin(), fragment.end()};
    std::vector<std::uint32_t> unreached;
    for (const Variable& variable : variables_of(*instructions, Input, ids_used(*instructions, constants))) {
        const bool is_plain =
            !variable.is_built_in || (variable.built_in && describes_the_fragment(*variable.built_in));
        if (is_plain && !variable.is_used) unreached.push_back(variable.id);
    }
    return without_unused_in_interface(without_accesses(fragment, *instructions, unreached, load_access), unreached);
}

} // namespace veldra::gpu
