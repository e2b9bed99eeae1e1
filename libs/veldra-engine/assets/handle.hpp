#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

namespace veldra {

/// Names an asset among those of its type without keeping it alive. The default value names none.
struct AssetId {
    /// Small and dense, so that it can index a table; used again after the asset is freed.
    std::uint32_t index = 0;
    std::uint32_t generation = 0;

    explicit constexpr operator bool() const { return generation != 0; }
    constexpr std::uint64_t bits() const { return std::uint64_t{generation} << 32 | index; }
    friend constexpr auto operator<=>(const AssetId&, const AssetId&) = default;
};

constexpr std::size_t hash_value(AssetId id) {
    return id.bits();
}

/// Keeps an asset alive; the last handle to go frees it at the end of that frame. The default value is empty.
/// Handles may be copied and dropped on any thread, and `T` may be incomplete.
template <class T>
class Handle {
public:
    Handle() = default;
    explicit Handle(std::shared_ptr<const AssetId> share) : share_(std::move(share)) {}

    AssetId id() const { return share_ ? *share_ : AssetId{}; }
    /// How many handles to this asset there are, this one included.
    std::size_t use_count() const { return static_cast<std::size_t>(share_.use_count()); }
    explicit operator bool() const { return share_ != nullptr; }
    friend bool operator==(const Handle&, const Handle&) = default;

private:
    std::shared_ptr<const AssetId> share_;
};

} // namespace veldra

template <>
struct std::hash<veldra::AssetId> {
    std::size_t operator()(veldra::AssetId id) const noexcept { return hash_value(id); }
};
