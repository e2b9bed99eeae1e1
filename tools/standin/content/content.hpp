#pragma once

#include "veldra-base/bytes.hpp"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

namespace standin {

/// The version under which the stand-in installation presents itself.
constexpr const char* build_version = "12.1.5.70783";

/// Makes one file's bytes. Makers run later, on all cores and in any order: capture by value (or by
/// `shared_ptr<const T>`), leave `Content` alone, and give the same bytes on every run.
using MakeBytes = std::function<veldra::Bytes()>;

/// Whose FileDataIDs `Content::allocate` hands out. Each range counts by itself, so a file added to
/// one module does not renumber another's. All lie above the ids that the game names.
enum class IdRange : std::uint8_t { Tables, Sites, Sky, Pieces, Figures, Items, Traps, Spells, Sounds, Interface };

/// Everything that goes into the stand-in installation, as the content modules declare it.
/// Declaring is single-threaded and should be cheap; the work belongs in the makers.
class Content {
public:
    struct File {
        std::string path; ///< For the listfile: lower case, forward slashes. Empty leaves the file unnamed.
        MakeBytes make;
    };

    explicit Content(std::optional<std::filesystem::path> definitions_folder = std::nullopt);

    /// A FileDataID that nothing else uses, for a file that must be referred to before it is added.
    std::uint32_t allocate(IdRange range);

    /// Adds a file under a given id. An id or path that is taken is a bug, and throws.
    void add(std::uint32_t file_id, std::string path, MakeBytes make);

    /// Adds a file under a newly allocated id, and returns the id.
    std::uint32_t add(IdRange range, std::string path, MakeBytes make);

    [[nodiscard]] bool contains(std::uint32_t file_id) const { return files_.contains(file_id); }

    /// The file already added under `path`, so that modules can share a texture or a sound.
    [[nodiscard]] std::optional<std::uint32_t> id_of(const std::string& path) const;

    /// Adds `<table>.dbd` to the player's definitions folder.
    void add_definition(std::string table, std::string text);

    /// Adds a file to the game's web host, under a path such as "shots/solo.jpg".
    void add_web_file(std::string path, MakeBytes make) { web_files_.push_back({std::move(path), std::move(make)}); }

    /// The real definitions whose newest layouts the tables are to be written in, if any were given.
    [[nodiscard]] const std::optional<std::filesystem::path>& definitions_folder() const { return definitions_folder_; }

    /// The one `T` that all modules fill together, such as the table set. Made on first use; it
    /// outlives the makers, which may keep a reference to read it.
    template <class T>
    T& shared() {
        auto& slot = shared_[typeid(T)];
        if (!slot) {
            slot = std::make_shared<T>();
        }
        return *static_cast<T*>(slot.get());
    }

    [[nodiscard]] const std::map<std::uint32_t, File>& files() const { return files_; }
    [[nodiscard]] const std::map<std::string, std::string>& definitions() const { return definitions_; }
    [[nodiscard]] const std::vector<File>& web_files() const { return web_files_; }

private:
    std::optional<std::filesystem::path> definitions_folder_;
    std::map<std::uint32_t, File> files_;
    std::map<std::string, std::uint32_t> ids_by_path_;
    std::map<std::string, std::string> definitions_;
    std::vector<File> web_files_;
    std::map<IdRange, std::uint32_t> allocated_;
    std::map<std::type_index, std::shared_ptr<void>> shared_;
};

/// Runs every content module (the list is in modules.cpp).
void add_all_modules(Content& content);

} // namespace standin
