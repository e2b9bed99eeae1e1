/*
 * Turns content files into the stored copies that a build is made of. form_of picks a storage form
 * by file id, encode_file makes the bytes and encodes them in that form, and encode_content does
 * this in parallel and joins the results. The samples have to be added in the order of rare_forms,
 * since form_of finds a sample's form by its distance from first_sample_id.
 */
#include "standin/install/encode.hpp"

#include "veldra-base/random.hpp"
#include "veldra-engine/tasks/task.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <iterator>

namespace standin {

using namespace veldra;

namespace {

struct StorageForm {
    std::string_view name;
    BlteStyle style{};
    LocalCopy local = LocalCopy::Named;
    bool loose = false;
};

constexpr StorageForm usual_form{"zlib"};
constexpr StorageForm encrypted_form{"encrypted", {.chunk_size = 16 << 10, .key = encryption_key}};

/// Each of these stores one file in `rarity`.
constexpr StorageForm rare_forms[] = {
    {"plain", {.mode = BlteMode::Plain}},   {"lz4", {.mode = BlteMode::Lz4}},
    {"nested", {.mode = BlteMode::Nested}}, {"single-frame", {.chunk_size = 0}},
    {"unnamed", {}, LocalCopy::Unnamed},    {"headerless", {}, LocalCopy::Headerless},
    {"loose", {}, LocalCopy::Named, true},  encrypted_form,
};
constexpr std::uint64_t rarity = 40;

constexpr std::uint32_t first_sample_id = 8'999'000;

std::string sample_path(const StorageForm& form) {
    return fmt::format("standin/{}.txt", form.name);
}

const StorageForm& form_of(std::uint32_t file_id, std::string_view path) {
    // The subtraction is unsigned, so an id below first_sample_id wraps to a huge number and fails
    // the test. Id 8'999'001 gives 1, which is lz4.
    if (const std::uint32_t sample = file_id - first_sample_id; sample < std::size(rare_forms))
        return rare_forms[sample];
    // The lot depends on the id alone, so a file draws the same one on every run. Lots 0 to 7 name
    // a rare form; 8 to 39 leave the file as zlib.
    const std::uint64_t lot = splitmix64(file_id) % rarity;
    if (lot >= std::size(rare_forms)) return usual_form;
    // Whoever opens the installation without its key file should lose no more than a few sounds.
    if (rare_forms[lot].style.key && !path.starts_with("sound/")) return usual_form;
    return rare_forms[lot];
}

std::vector<StoredFile> encode_file(std::uint32_t file_id, const Content::File& file) {
    const Bytes bytes = file.make();
    const StorageForm& form = form_of(file_id, file.path);
    std::vector<StoredFile> copies;
    StoredFile& stored = copies.emplace_back(StoredFile::encode(file_id, bytes, form.style));
    stored.local = form.local;
    stored.loose = form.loose;
    stored.content_flags = file.path.empty() ? casc::content_flag::no_name_hash : 0;
    // The twin has to come right after its encrypted copy, because manifest_of drops the entry
    // before it. Growing `copies` may invalidate `stored`, so nothing may use that reference from
    // here on.
    if (form.style.key) copies.emplace_back(StoredFile::encode(file_id, bytes)).local = LocalCopy::Unlisted;
    return copies;
}

} // namespace

void add_storage_samples(Content& content) {
    std::uint32_t file_id = first_sample_id;
    for (const StorageForm& form : rare_forms) {
        content.add(file_id++, sample_path(form),
                    [name = form.name] { return to_bytes(fmt::format("This file is stored as: {}\n", name)); });
    }
}

std::vector<StoredFile> encode_content(const Content& content) {
    std::vector<const std::pair<const std::uint32_t, Content::File>*> files;
    for (const auto& file : content.files())
        files.push_back(&file);
    // Each task fills only its own slot, so no lock is needed and the order of ids holds whichever
    // task ends first.
    std::vector<std::vector<StoredFile>> encoded(files.size());
    parallel_for(files.size(), [&](std::size_t i) { encoded[i] = encode_file(files[i]->first, files[i]->second); });

    std::vector<StoredFile> stored;
    for (auto& copies : encoded)
        std::ranges::move(copies, std::back_inserter(stored));
    return stored;
}

} // namespace standin
