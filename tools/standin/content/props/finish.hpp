#pragma once

#include "standin/art/canvas.hpp"
#include "standin/content/content.hpp"
#include "standin/writers/model.hpp"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace halvoria::course {
struct Theme;
}

namespace standin::props {

/// What a finish is mainly made of. It decides the textures, and which families of pieces come in it.
enum class Stuff : std::uint8_t { Wood, Stone, Ice, Magma };

/// The look of one people's props. Any family of pieces can be built in any finish of its stuff.
struct Finish {
    /// Begins the file names; the editor makes a style's name of it.
    std::string_view name;
    std::string_view folder;
    /// Null for the pieces that appear on every site.
    const halvoria::course::Theme* theme = nullptr;
    Stuff stuff = Stuff::Wood;
    art::Color body;
    art::Color frame;
    art::Color metal;
    /// What grows or lies on a rock.
    art::Color cover;
    /// Cloth on wood; crystals and inlays on the rest.
    art::Color accent;
};

std::span<const Finish> all_finishes();
const Finish& finish_named(std::string_view name);

/// The materials of a finish.
enum class Coat : std::uint8_t {
    Boards, ///< Planks or masonry.
    Frame,  ///< Timber or dressed stone.
    Rough,  ///< Bark or bare rock.
    Metal,
    Cover,
    Emblem, ///< A picture for a round or square top: year rings or an inlay.
    Accent,
};

inline constexpr std::size_t coat_count = 7;

/// A model under construction, as one mesh for each coat.
class Prop {
public:
    /// Adds something that can be stood on or run into.
    Prop& solid(Coat coat, const Mesh& mesh);
    /// Adds something too small to matter to a runner.
    Prop& ornament(Coat coat, const Mesh& mesh);
    Prop& transform(const veldra::Mat4& transform);

    [[nodiscard]] veldra::Aabb bounds() const;

    /// The model in a finish, whose textures are added to `content` when first needed.
    [[nodiscard]] Model in_finish(Content& content, const Finish& finish) const;

private:
    std::array<Mesh, coat_count> meshes_;
    Mesh collision_;
};

} // namespace standin::props
