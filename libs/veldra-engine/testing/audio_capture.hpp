#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <thread>

#include "veldra-base/files.hpp"
#include "veldra-base/os/process.hpp"
#include "veldra-base/testing/temp_folder.hpp"

namespace veldra {

/// Sends what the process plays into a file, through OpenAL's wave writer. Make it before the first sound: OpenAL
/// reads its settings once, so the file is the same for the whole process and each opening of the device empties it.
class AudioCapture {
public:
    AudioCapture() { (void)remove_file(folder() / "out.wav"); }

    /// The stereo frames written so far.
    [[nodiscard]] std::size_t frames() const {
        const Bytes file = read_file(folder() / "out.wav").value_or(Bytes{});
        const std::size_t chunk = text_of(file).find("data");
        return chunk == std::string_view::npos ? 0 : (file.size() - std::min(file.size(), chunk + 8)) / frame_bytes;
    }

    /// The root mean square of the left and the right channel from the frame `from` on.
    [[nodiscard]] std::array<float, 2> loudness(std::size_t from = 0) const {
        const Bytes file = read_file(folder() / "out.wav").value_or(Bytes{});
        const std::size_t chunk = text_of(file).find("data");
        if (chunk == std::string_view::npos || chunk + 8 + from * frame_bytes > file.size()) return {};
        std::array<double, 2> energy{};
        double frames = 1.0;
        for (ByteReader samples(file, chunk + 8 + from * frame_bytes); samples.has(2, sizeof(float)); ++frames) {
            for (double& channel : energy)
                channel += std::pow(samples.f32(), 2);
        }
        return {static_cast<float>(std::sqrt(energy[0] / frames)), static_cast<float>(std::sqrt(energy[1] / frames))};
    }

    /// Waits until something has been heard, at most a minute.
    [[nodiscard]] bool wait_for_sound(float level = 0.01f) const {
        for (int attempt = 0; attempt < 1200; ++attempt) {
            if (const auto [left, right] = loudness(); left + right > level) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

private:
    static constexpr std::size_t frame_bytes = 2 * sizeof(float);

    static const TempFolder& folder() {
        static const TempFolder made;
        static const Path settings =
            made.write("alsoft.conf", "drivers=wave\nchannels=stereo\nsample-type=float32\nhrtf=false\n[wave]\nfile=" +
                                          (made / "out.wav").string() + "\n");
        [[maybe_unused]] static const bool chosen =
            (os::set_environment_variable("ALSOFT_CONF", path_text(settings)), true);
        return made;
    }
};

} // namespace veldra
