#pragma once

#include "veldra-base/bytes.hpp"
#include "veldra-engine/gpu/buffer.hpp"
#include "veldra-engine/render/status.hpp"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace veldra::gpu {

/// Everything that one frame in flight has to itself: its commands, and memory that lasts only as long as they do.
class Frame {
public:
    explicit Frame(Device& device);

    /// Waits until the device has finished this frame's previous commands, then runs their `when_finished` calls.
    void wait();
    bool is_finished() const;

    /// Starts recording the renderer's frame `number`; `wait` must have returned.
    void begin(std::uint64_t number);
    /// That of the frame being recorded or in flight.
    std::uint64_t number() const { return number_; }
    /// The transfer stage waits for `acquired`, and `drawn` is signalled at the end. Either may be null.
    void submit(VkSemaphore acquired, VkSemaphore drawn);

    /// Commands that run before all of `drawing`, so they may be recorded in the middle of a rendering pass. For
    /// copies and transitions: the first call orders them after the previous frames' reads, and the frame's reads
    /// after them. A frame that never asks waits for no earlier frame before it draws.
    VkCommandBuffer uploads();
    VkCommandBuffer drawing() const { return drawing_; }

    /// Bytes for the processor to fill and this frame's commands to read, aligned for any use.
    BufferSlice allocate(VkDeviceSize size);
    BufferSlice stage(ByteView bytes);
    /// Has staged bytes copied into long-lived memory before the frame draws. Once a frame for each byte.
    void upload(const BufferSlice& staged, const BufferSlice& target);

    void when_finished(std::function<void()> call) { finish_calls_.push_back(std::move(call)); }

    /// Bytes held for `allocate`.
    VkDeviceSize scratch_bytes() const;
    /// Bytes handed out by `allocate` since `begin`, and those counted by `count_staged`.
    VkDeviceSize staged_bytes() const { return staged_bytes_; }
    /// Counts bytes that this frame's commands upload from memory of their own, or that the processor writes in place
    /// for them, as if staged.
    void count_staged(VkDeviceSize size) { staged_bytes_ += size; }

    /// Ends the device's time of the commands recorded since the last mark, or since `begin`, under `pass`. A mark
    /// outside a rendering pass measures the whole of what came before it.
    void mark(std::string pass);
    /// The device's milliseconds of each marked stretch of the frame that the last `wait` saw finished, none if they
    /// were not timed; nothing once taken, or if that wait found nothing new.
    std::optional<FramePassTimes> take_pass_times() { return std::exchange(pass_times_, std::nullopt); }

    /// Where passes are timed: counts the samples that the draws recorded until `stop_counting` leave, for the pass
    /// times' `fragments` under `shader`, and the fragment shader's invocations in them, for their `invocations`; or,
    /// for draws that are `kept_only`, the samples alone, for their `kept`. Outside any rendering pass, or inside the
    /// one that it stops in.
    std::optional<std::uint32_t> start_counting(VkCommandBuffer commands, std::string_view shader,
                                                bool kept_only = false);
    void stop_counting(VkCommandBuffer commands, std::optional<std::uint32_t> count) const;
    /// Whether the opaque draws are to be drawn once more after them, where passes are timed, to count what the
    /// picture keeps of each (`VELDRA_COUNT_KEPT`).
    bool counts_kept() const { return samples_ && counts_kept_; }

    /// Writes a timestamp that nothing reads, in or out of a rendering pass, up to a few times a frame; false where
    /// the queue keeps no time or the frame has written its share. A software device takes it as the end of a batch:
    /// it starts drawing what was recorded before while it sets up what follows.
    bool hand_over(VkCommandBuffer commands);

private:
    void read_pass_times();
    /// Adds the counts of `queries`, one for each of `counted_`, to the sums by shader of the draws that are
    /// `kept_only` or not.
    void add_counts(VkQueryPool queries, bool kept_only,
                    std::vector<std::pair<std::string, std::uint64_t>>& sums) const;

    Device& device_;
    Owned<VkCommandPool> pool_;
    Owned<VkFence> fence_;
    VkCommandBuffer uploads_ = VK_NULL_HANDLE;
    VkCommandBuffer drawing_ = VK_NULL_HANDLE;
    /// Whether `uploads` was asked for since `begin`: then the uploads' barriers are recorded.
    bool uploading_ = false;
    /// Zero when nothing is in flight.
    std::uint64_t submitted_number_ = 0;
    std::vector<Buffer> scratch_;
    /// Of the last scratch buffer.
    VkDeviceSize scratch_used_ = 0;
    /// Of the first scratch buffer.
    SpareBytes scratch_spare_;
    VkDeviceSize staged_bytes_ = 0;
    std::vector<std::function<void()>> finish_calls_;
    /// Made at the first frame that `VELDRA_PASS_TIMES` asks for, where the queue keeps time.
    Owned<VkQueryPool> timestamps_;
    /// Made with `timestamps_`: one occlusion query for each counted draw.
    Owned<VkQueryPool> samples_;
    /// Made with `samples_` where the device counts invocations: a query of them beside each of `samples_`.
    Owned<VkQueryPool> invocations_;
    /// The shader that each counted draw counts for, and whether it counts only the samples kept.
    struct Counted {
        std::string_view shader;
        bool kept_only;
    };
    std::vector<Counted> counted_;
    bool counts_kept_ = false;
    bool keeps_time_ = false;
    /// Made at the first `hand_over`, and reset in the uploads of every frame from then on.
    Owned<VkQueryPool> hand_overs_;
    std::uint32_t hand_overs_written_ = 0;
    float nanoseconds_per_tick_ = 0;
    /// The number of the frame being recorded or in flight.
    std::uint64_t number_ = 0;
    std::vector<std::string> marks_;
    std::optional<FramePassTimes> pass_times_;
};

} // namespace veldra::gpu
