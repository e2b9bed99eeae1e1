/*
 * Measures reading many small files from a generated build, on one thread and on eight, and
 * opening a full-size generated installation. The reading figures are ratios, so they depend
 * little on the machine: the storage is held against bare inflate and MD5 of the same streams,
 * then against itself with more threads. Each subject prepares its data in a temporary folder
 * before the timed part begins. The opening is also judged by peak memory, which is reset just
 * before it.
 */
#include "figure.hpp"
#include "standin/install/install.hpp"
#include "standin/testing/installation.hpp"
#include "standin/writers/casc_build.hpp"
#include "veldra-base/compression.hpp"
#include "veldra-base/crypto.hpp"
#include "veldra-base/os/process.hpp"
#include "veldra-base/os/system_info.hpp"
#include "veldra-base/random.hpp"
#include "veldra-base/testing/temp_folder.hpp"
#include "veldra-casc/casc.hpp"
#include "veldra-data/game_data.hpp"

#include <atomic>
#include <fmt/format.h>
#include <malloc.h>
#include <thread>

namespace {

using namespace veldra;

constexpr std::uint32_t file_count = 512;
constexpr std::size_t file_size = 256 << 10;
constexpr int runs = 5;

/// Compresses to about half, as models and textures do.
Bytes sample_content(std::uint32_t seed) {
    // The odd seed matters: an xorshift generator that starts from zero yields nothing but zeros,
    // and `2 * seed + 1` cannot be zero, even when it wraps. Files 0, 1 and 2 start from 1, 3 and
    // 5, so their contents differ.
    Xorshift32 random{2 * seed + 1};
    Bytes content(file_size);
    // Values run from 0 to 15, so each byte of eight bits carries four bits of information, and
    // that is where the half comes from.
    for (std::uint8_t& byte : content)
        byte = static_cast<std::uint8_t>(random.next() % 16);
    return content;
}

double seconds_to_read_all(const casc::CascStorage& storage, int thread_count) {
    return bench::median_seconds(runs, [&] {
        // The counter is declared before the threads and so outlives them: the vector is destroyed
        // first, and a `jthread` joins in its destructor. The measured time therefore includes
        // starting and joining the threads.
        std::atomic<std::uint32_t> next_id = 0;
        std::vector<std::jthread> threads;
        threads.reserve(thread_count);
        for (int i = 0; i < thread_count; ++i) {
            threads.emplace_back([&] {
                // The atomic increment hands each id to exactly one thread, and a thread that is
                // done early takes more work. Each thread draws one id past the end before it
                // stops, so with 8 threads the counter ends at 520.
                for (std::uint32_t id = next_id++; id < file_count; id = next_id++)
                    ensure(storage.read_file(id).has_value(), "a file does not read");
            });
        }
    });
}

void measure_reading() {
    std::vector<standin::StoredFile> files;
    std::vector<Bytes> streams;
    for (std::uint32_t id = 0; id < file_count; ++id) {
        const Bytes content = sample_content(id);
        // Unnamed copies are the slow case: only they are hashed when read.
        files.emplace_back(standin::StoredFile::encode(id, content)).local = standin::LocalCopy::Unnamed;
        const Bytes frame = standin::write_blte_frame(content, standin::BlteMode::Zlib);
        // A BLTE frame begins with one byte that names its encoding. The bare inflate needs the
        // zlib stream behind it.
        streams.emplace_back(frame.begin() + 1, frame.end());
    }
    const TempFolder folder;
    standin::save_tree(standin::write_casc_build(files).installation, folder.path()).value();
    const auto storage = casc::CascStorage::open({folder.path()}).value();

    // One buffer serves all streams, so the baseline pays for no allocation per file.
    Bytes content(file_size);
    const double bare = bench::median_seconds(runs, [&] {
        for (const Bytes& stream : streams) {
            decompress_into(DeflateFormat::Zlib, stream, content).value();
            md5(content);
        }
    });
    const double one_thread = seconds_to_read_all(storage, 1);
    // If the bare work takes 0.8 s and the storage 1.0 s, the figure is 80 %, which is the bound
    // itself.
    bench::at_least("reading, against bare inflate and MD5", 100 * bare / one_thread, 80, "%");
    bench::at_least("reading on 8 threads, against one", one_thread / seconds_to_read_all(storage, 8), 5, "times");
}

/// Makes `os::peak_memory` forget the measurements before this one.
void reset_peak_memory() {
    // Free heap pages go back to the kernel first. Writing 5 to `clear_refs` then sets the peak to
    // what is resident at that moment, so in the other order the freed pages would still count.
    malloc_trim(0);
    append_to_file("/proc/self/clear_refs", "5").value();
}

void measure_opening() {
    const TempFolder folder;
    // The generator runs as a process of its own, so its memory does not enter the peak measured
    // here.
    const os::Command generate{standin::testing::program_dir() / "halvoria-standin",
                               {"install", path_text(folder.path()), "--full-size"}};
    ensure(os::run_process(generate).value().exit_code == 0, "the full-size installation was not written");
    const auto settings = casc::StorageSettings::load_file(standin::InstallPaths(folder.path()).settings).value();

    reset_peak_memory();
    // The peak starts from what the process holds already, the libraries that earlier subjects loaded among it.
    const double resident = static_cast<double>(os::resident_memory()) / (1 << 20);
    // The opened data is a temporary that dies inside the lambda, so the time covers closing as
    // well.
    const double seconds = bench::seconds_of([&] { data::GameData::open(settings).value(); });
    bench::at_most("opening a full-size installation and its listfile", seconds, 3, "s");
    bench::at_most("peak memory of that", static_cast<double>(os::peak_memory()) / (1 << 20), 600, "MiB");
    fmt::print("  (held when the opening began: {:.0f} MiB)\n", resident);
}

const bench::Subject reading{"storage-read", measure_reading};
const bench::Subject opening{"storage-open", measure_opening};

} // namespace
