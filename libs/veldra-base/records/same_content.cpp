#include "veldra-base/records/same_content.hpp"

#include <algorithm>

namespace veldra {
namespace {

bool same_members(const Value::Object& a, const Value::Object& b) {
    if (a.size() != b.size()) return false;
    std::vector<bool> used(b.size(), false);
    for (const auto& [name, value] : a) {
        bool found = false;
        for (std::size_t index = 0; index < b.size(); ++index) {
            if (used[index] || b[index].first != name || !same_content(value, b[index].second)) continue;
            used[index] = found = true;
            break;
        }
        if (!found) return false;
    }
    return true;
}

} // namespace

bool same_content(const Value& a, const Value& b) {
    if (a.kind() != b.kind()) return false;
    if (const Value::Object* left = a.as_object()) return same_members(*left, *b.as_object());
    if (const Value::Array* left = a.as_array()) {
        const Value::Array& right = *b.as_array();
        return left->size() == right.size() && std::ranges::equal(*left, right, same_content);
    }
    return a == b;
}

} // namespace veldra
