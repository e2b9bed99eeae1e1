/*
 * Joins the registered targets to libFuzzer, one target per process. Constructors of static
 * `Target` objects fill a registry before `main`; the initialiser then picks one by name, and each
 * input goes to the reader that was picked.
 */
#include "target.hpp"

#include <cstdlib>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <map>

namespace fuzz {
namespace {

struct Reader {
    void (*read)(Input);
    Seeds (*seeds)();
};

// The map lives inside a function because static objects of different source files are constructed
// in no fixed order: the first `Target` to register creates it. Its keys are views, so names must
// outlive the map, as string literals do.
std::map<std::string_view, Reader>& readers() {
    static std::map<std::string_view, Reader> registered;
    return registered;
}

// Set once by the initialiser, which libFuzzer calls before the first input; until then both
// pointers are null.
Reader chosen;

void write_seeds(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    int number = 0;
    for (const auto& seed : chosen.seeds()) {
        // Seeds of an earlier run with the same number are overwritten.
        std::ofstream(folder / fmt::format("seed-{}", number++), std::ios::binary)
            .write(reinterpret_cast<const char*>(seed.data()), std::ssize(seed));
    }
}

} // namespace

Target::Target(std::string_view name, void (*read)(Input), Seeds (*seeds)()) {
    // A second target of the same name replaces the first, so names must be unique across all
    // files.
    readers()[name] = {read, seeds};
}

} // namespace fuzz

/// `FUZZ_TARGET` chooses the reader, and without it their names are listed. `FUZZ_CORPUS` receives its seeds.
// NOLINTNEXTLINE(readability-identifier-naming): the name is libFuzzer's.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* name = std::getenv("FUZZ_TARGET");
    const auto found = fuzz::readers().find(name ? name : "");
    if (found == fuzz::readers().end()) {
        for (const auto& reader : fuzz::readers())
            fmt::print("{}\n", reader.first);
        // An unknown name ends with status 2, while a plain request for the list counts as
        // success.
        std::exit(name ? 2 : 0);
    }
    fuzz::chosen = found->second;
    if (const char* corpus = std::getenv("FUZZ_CORPUS")) fuzz::write_seeds(corpus);
    return 0;
}

// NOLINTNEXTLINE(readability-identifier-naming): the name is libFuzzer's.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::chosen.read({data, size});
    return 0;
}
