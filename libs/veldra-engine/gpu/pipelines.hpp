#pragma once

#include "veldra-base/embedded.hpp"
#include "veldra-base/files.hpp"
#include "veldra-base/hash_map.hpp"
#include "veldra-engine/assets/handle.hpp"
#include "veldra-engine/ecs/entity.hpp"
#include "veldra-engine/gpu/device.hpp"

#include <array>
#include <atomic>
#include <condition_variable>
#include <optional>
#include <thread>

namespace veldra::gpu {

struct VertexInput {
    std::vector<VkVertexInputBindingDescription> bindings;
    std::vector<VkVertexInputAttributeDescription> attributes;
};

enum class Blending : std::uint8_t { None, Straight, Premultiplied, Multiply };

/// What a pass draws into. An undefined format is an attachment that is not there.
struct PassFormat {
    VkFormat color = VK_FORMAT_UNDEFINED;
    VkFormat depth = VK_FORMAT_UNDEFINED;
    VkSampleCountFlagBits samples = VK_SAMPLE_COUNT_1_BIT;

    bool operator==(const PassFormat&) const = default;
};

/// All that tells one pipeline from another. Viewport, scissor, cull mode and front face are set while drawing.
struct PipelineKey {
    const EmbeddedFile* vertex_shader = nullptr;
    /// Null for a pass that writes only depth.
    const EmbeddedFile* fragment_shader = nullptr;
    /// The specialisation constants of both stages, by id.
    std::array<std::uint32_t, 10> constants{};
    VkPipelineLayout layout = VK_NULL_HANDLE;
    /// Null for none. Compared by address, and must last as long as the program.
    const VertexInput* input = nullptr;
    VkPrimitiveTopology topology = VK_PRIMITIVE_TOPOLOGY_TRIANGLE_LIST;
    PassFormat pass;
    Blending blending = Blending::None;
    bool tests_depth = false;
    bool writes_depth = false;
    bool clamps_depth = false;

    bool operator==(const PipelineKey&) const = default;
};

std::size_t hash_value(const PipelineKey& key);

/// A pipeline that may still be compiling.
class Pipeline {
public:
    Pipeline(const PipelineKey& key, std::uint32_t number) : key_(key), number_(number) {}

    /// Small and unique, to sort draws by.
    std::uint32_t number() const { return number_; }
    const PipelineKey& key() const { return key_; }

    /// Null until it is compiled. Throws `DeviceFailure` if that failed.
    VkPipeline handle() const;
    /// Blocks until it is compiled.
    VkPipeline wait() const;

    /// Notes that `camera`'s pictures draw with it, or are about to. Main thread only.
    void note_drawn_by(Entity camera) const;
    /// Also notes the image that the camera draws into: none for the window.
    void note_drawn_by(Entity camera, AssetId target) const;

private:
    friend class PipelineCache;

    PipelineKey key_;
    std::uint32_t number_;
    /// The one camera whose pictures have drawn with it, until a second one does.
    mutable Entity drawn_by_{};
    mutable bool drawn_by_several_ = false;
    /// The one target drawn into with it, until a second one is.
    mutable std::optional<AssetId> drawn_into_{};
    mutable bool drawn_into_several_ = false;
    VkPipeline handle_ = VK_NULL_HANDLE;
    /// Publishes `handle_`.
    std::atomic<VkResult> result_ = VK_NOT_READY;
};

/// Compiles each pipeline once, on a thread of its own, and keeps the driver's work in a file between runs.
class PipelineCache {
public:
    /// `file` may be empty.
    PipelineCache(Device& device, Path file);
    ~PipelineCache();

    /// Starts compiling on the first request. The result lives as long as the cache.
    const Pipeline& request(const PipelineKey& key);

    /// Compiles on the calling thread if need be, so as not to wait behind other requests.
    VkPipeline require(const PipelineKey& key);

    std::uint32_t size() const { return count_of(pipelines_); }
    std::uint32_t pending() const { return pending_; }

    /// Lets go of the compiled pipelines that `camera` alone has drawn with, and keeps their keys for `wake`. The
    /// driver's objects go once the frames in flight are done with them. Nothing happens while the camera rests.
    void rest(Entity camera);
    /// Asks again for what `rest` let go for `camera`; it compiles in the background.
    void wake(Entity camera);
    bool is_resting(Entity camera) const { return resting_.contains(camera); }
    /// Lets go of the compiled pipelines that were drawn into the render target `target` alone, which is gone. The
    /// driver's objects go once the frames in flight are done with them.
    void let_go_of_target(AssetId target);

    /// Changes whenever pipelines are let go: a pipeline kept from a request before the change may be gone.
    std::uint64_t epoch() const { return epoch_; }

private:
    /// The pipeline, and whether it is new and so has yet to be compiled.
    std::pair<Pipeline&, bool> find_or_add(const PipelineKey& key);
    void work(const std::stop_token& stop);
    void compile(Pipeline& pipeline);
    /// Lets go of the compiled pipelines that `is_own` picks, and adds their keys to `gone`.
    template <typename Own>
    void let_go(const Own& is_own, std::vector<PipelineKey>& gone);
    void save() const;

    Device& device_;
    Path file_;
    Owned<VkPipelineCache> cache_;
    HashMap<PipelineKey, std::unique_ptr<Pipeline>> pipelines_;
    /// Never reused, so that a number taken by a pipeline let go cannot stand for another one.
    std::uint32_t next_number_ = 0;
    std::uint64_t epoch_ = 0;
    /// The keys of the pipelines that `rest` let go, by camera.
    HashMap<Entity, std::vector<PipelineKey>> resting_;
    std::atomic<std::uint32_t> pending_ = 0;
    std::mutex mutex_;
    std::condition_variable_any wake_;
    std::deque<Pipeline*> queue_;
    std::jthread worker_;
};

} // namespace veldra::gpu
