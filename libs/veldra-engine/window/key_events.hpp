#pragma once

#include "veldra-engine/input/keyboard.hpp"

#include <string_view>
#include <vector>

struct SDL_KeyboardEvent; // NOLINT(readability-identifier-naming): SDL's name, declared ahead of its header.

namespace veldra {

/// Makes keyboard messages of SDL's events, in which a key and the text it types arrive one after the other.
class KeyTranslator {
public:
    void add_key(const SDL_KeyboardEvent& event);
    void add_text(std::string_view text);

    /// The messages so far, in order.
    std::vector<KeyboardInput> take();

private:
    std::vector<KeyboardInput> inputs_;
    /// The last message is a press that has not been given a text.
    bool awaits_text_ = false;
};

} // namespace veldra
