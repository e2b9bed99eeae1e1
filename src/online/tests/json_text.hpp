#pragma once

#include "veldra-base/records/json.hpp"

#include <gtest/gtest.h>

#include <string_view>

namespace halvoria::online {

/// A value from JSON text that the test itself wrote; a typo fails the test.
inline veldra::Value json(std::string_view text) {
    auto value = veldra::parse_json(text);
    EXPECT_TRUE(value) << text;
    return value ? *value : veldra::Value();
}

} // namespace halvoria::online
