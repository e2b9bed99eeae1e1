#include "veldra-engine/l10n/text_argument.hpp"

#include "veldra-base/value_text.hpp"

namespace veldra {

TextArgument::TextArgument(std::string_view name, std::string_view text) : name(name), text(text) {}

TextArgument::TextArgument(std::string_view name, float number)
    : name(name), text(float_text(number)), number(number) {}

TextArgument::TextArgument(std::string_view name, double number)
    : name(name), text(float_text(number)), number(number) {}

// Out of line, because hundreds of call sites would each compile them.
TextArgument::TextArgument(const TextArgument&) = default;
TextArgument::~TextArgument() = default;

} // namespace veldra
