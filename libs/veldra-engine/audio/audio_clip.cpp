/*
 * Moves the bytes into shared storage first, then decodes from there to learn the length.
 */
#include "veldra-engine/audio/audio_clip.hpp"

#include "veldra-engine/audio/decoder.hpp"

namespace veldra {

AudioClip::AudioClip(Bytes file) : file_(std::make_shared<const Bytes>(std::move(file))) {
    if (const AudioDecoder decoder(*file_); decoder.is_open()) seconds_ = decoder.seconds();
}

} // namespace veldra
