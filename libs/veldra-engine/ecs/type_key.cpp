/*
 * Numbers types on first use, cuts their names out of compiler signatures and frees type-erased
 * objects through their stored deleter.
 */
#include "veldra-engine/ecs/type_key.hpp"

#include <utility>

namespace veldra::ecs {

// If two threads race, the first exchange wins and the other returns the winner's number. Its own
// stays unused, so indices may have gaps.
std::uint32_t TypeKey::assign_index() const {
    static std::atomic<std::uint32_t> last_index = 0;
    const std::uint32_t fresh = ++last_index;
    std::uint32_t earlier = 0;
    return index_.compare_exchange_strong(earlier, fresh) ? fresh : earlier;
}

std::string_view TypeKey::name() const {
    // Both compilers end the signature in "T = Name]".
    constexpr std::string_view marker = "T = ";
    const std::string_view signature = signature_;
    const std::size_t start = signature.find(marker) + marker.size();
    return signature.substr(start, signature.size() - start - 1);
}

Box& Box::operator=(Box&& other) noexcept {
    // The old object goes with this local, and a self-assignment gets its object back.
    Box replaced(std::move(other));
    std::swap(object_, replaced.object_);
    std::swap(deleter_, replaced.deleter_);
    return *this;
}

Box::~Box() {
    if (object_ && deleter_) deleter_(object_);
}

} // namespace veldra::ecs
