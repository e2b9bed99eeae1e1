#pragma once

#include <expected>
#include <utility>

// Passing failures up from a function that returns `std::expected`.

/// Declares or assigns `target` from the value of `result`, or returns its error from the enclosing function:
///
///     VELDRA_TRY(const auto header, read_header(bytes));
///
/// It is several statements, so it needs braces below an `if` or a loop.
#define VELDRA_TRY(target, ...) VELDRA_TRY_AS(VELDRA_JOIN(tried_, __LINE__), target, __VA_ARGS__)

/// Returns the error of `result`, if it has one, from the enclosing function.
#define VELDRA_CHECK(...)                                                                                              \
    do {                                                                                                               \
        if (auto checked = (__VA_ARGS__); !checked) return std::unexpected(std::move(checked).error());                \
    } while (false)

#define VELDRA_TRY_AS(result, target, ...)                                                                             \
    auto result = (__VA_ARGS__);                                                                                       \
    if (!result) return std::unexpected(std::move(result).error());                                                    \
    target = *std::move(result)

#define VELDRA_JOIN(a, b) VELDRA_JOIN_EXPANDED(a, b)
#define VELDRA_JOIN_EXPANDED(a, b) a##b
