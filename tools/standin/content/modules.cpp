#include "standin/content/content.hpp"

namespace standin {

// The tables come last: the modules before them add their rows to the shared table set.
void add_all_modules([[maybe_unused]] Content& content) {}

} // namespace standin
