#pragma once

#include "base/i18n.hpp"

namespace halvoria {

/// Speaks a language until the end of the scope.
class LanguageScope {
public:
    explicit LanguageScope(Language language) { set_language(language); }
    LanguageScope(const LanguageScope&) = delete;
    LanguageScope& operator=(const LanguageScope&) = delete;
    ~LanguageScope() { set_language(before_); }

private:
    Language before_ = current_language();
};

} // namespace halvoria
