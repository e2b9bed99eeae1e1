#pragma once

#include <memory>
#include <optional>

#include "veldra-base/bytes.hpp"

namespace veldra {

/// An asset: the bytes of an Ogg, MP3 or WAV file, which are decoded while they play. Cheap to copy.
class AudioClip {
public:
    /// Reads the file's header, so make a long clip on a loading task.
    explicit AudioClip(Bytes file);

    /// Nothing when the bytes are no sound that can be played.
    [[nodiscard]] std::optional<double> seconds() const { return seconds_; }
    [[nodiscard]] ByteView bytes() const { return *file_; }

private:
    std::shared_ptr<const Bytes> file_;
    std::optional<double> seconds_;
};

} // namespace veldra
