/*
 * Moves a boxed message to the end of its log.
 */
#include "veldra-engine/ecs/message.hpp"

namespace veldra::ecs {

void append_message(MessageLog& log, Box message) {
    log.entries.push_back(std::move(message));
}

} // namespace veldra::ecs
