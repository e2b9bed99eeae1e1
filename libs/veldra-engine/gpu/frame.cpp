#include "veldra-engine/gpu/frame.hpp"

#include "veldra-base/environment.hpp"
#include "veldra-engine/gpu/command_memory.hpp"

#include <algorithm>
#include <chrono>
#include <limits>

namespace veldra::gpu {
namespace {

/// An ordinary frame fits into one such buffer; one that uploads a landscape takes more and gives them back.
constexpr VkDeviceSize scratch_chunk_bytes = 4 << 20;

/// A burst of uploads writes all of the first scratch buffer, where a racing frame writes a few hundred KiB; on a
/// software device the pages written are the process's memory until they are given back, and the pages not written
/// are none. The bytes above what the frame's recent uses wrote are given back once this many of its uses in a row
/// (every other frame, with two in flight) have needed at least this much less than was written before: the bursts
/// of a site that streams in come some frames apart, and each page given back is faulted in again by the next burst,
/// on the main thread.
constexpr VkDeviceSize scratch_kept_spare = 1 << 20;
constexpr std::uint32_t scratch_quiet_uses = 300;

/// Letting a site go retires up to a thousand images, meshes and blocks of memory at once, and destroying them all
/// took up to 2.5-4.2 ms of the frame that found their frame finished; what this leaves waits for the frames after.
constexpr std::chrono::nanoseconds retiring_budget = std::chrono::microseconds(500);

/// The strictest alignment that any device may ask of a buffer binding.
constexpr VkDeviceSize scratch_alignment = 256;

/// Timestamps of one frame: one at its start and one at each mark.
constexpr std::uint32_t timestamp_count = 64;

/// Draws of one frame whose samples are counted; those beyond go uncounted.
constexpr std::uint32_t counted_draws = 2048;

/// Hand-overs of one frame; any beyond are left out, which joins the parts that they would have parted.
constexpr std::uint32_t hand_over_count = 32;

constexpr VkPipelineStageFlags2 reading_stages = VK_PIPELINE_STAGE_2_VERTEX_INPUT_BIT |
                                                 VK_PIPELINE_STAGE_2_VERTEX_SHADER_BIT |
                                                 VK_PIPELINE_STAGE_2_FRAGMENT_SHADER_BIT;

VkCommandBuffer allocate_commands(VkDevice device, VkCommandPool pool) {
    const VkCommandBufferAllocateInfo info{
        .sType = VK_STRUCTURE_TYPE_COMMAND_BUFFER_ALLOCATE_INFO, .commandPool = pool, .commandBufferCount = 1};
    VkCommandBuffer commands = VK_NULL_HANDLE;
    check(vkAllocateCommandBuffers(device, &info, &commands), "allocating a command buffer");
    return commands;
}

bool keeps_time(const Device& device) {
    std::uint32_t count = 0;
    vkGetPhysicalDeviceQueueFamilyProperties(device.adapter(), &count, nullptr);
    std::vector<VkQueueFamilyProperties> families(count);
    vkGetPhysicalDeviceQueueFamilyProperties(device.adapter(), &count, families.data());
    return device.queue_family() < count && families[device.queue_family()].timestampValidBits > 0 &&
           device.properties().limits.timestampPeriod > 0;
}

/// The pool and its memory go together: the memory's callbacks are what the pool is made and destroyed with.
Owned<VkCommandPool> make_command_pool(Device& device) {
    const auto memory = std::make_shared<CommandMemory>();
    return {device, vkCreateCommandPool, vkDestroyCommandPool,
            VkCommandPoolCreateInfo{.sType = VK_STRUCTURE_TYPE_COMMAND_POOL_CREATE_INFO,
                                    .flags = VK_COMMAND_POOL_CREATE_TRANSIENT_BIT,
                                    .queueFamilyIndex = device.queue_family()},
            std::shared_ptr<const VkAllocationCallbacks>(memory, &memory->callbacks())};
}

} // namespace

Frame::Frame(Device& device)
    : device_(device),
      pool_(make_command_pool(device)),
      fence_(device, vkCreateFence, vkDestroyFence, VkFenceCreateInfo{.sType = VK_STRUCTURE_TYPE_FENCE_CREATE_INFO}),
      uploads_(allocate_commands(device.handle(), pool_)),
      drawing_(allocate_commands(device.handle(), pool_)),
      scratch_spare_(scratch_kept_spare, scratch_quiet_uses),
      keeps_time_(keeps_time(device)) {
    scratch_.emplace_back(device, scratch_chunk_bytes, MemoryUse::Upload);
}

void Frame::wait() {
    if (submitted_number_ == 0) return;
    check(vkWaitForFences(device_.handle(), 1, fence_.address(), VK_TRUE, std::numeric_limits<std::uint64_t>::max()),
          "waiting for a frame");
    for (const auto& call : std::exchange(finish_calls_, {}))
        call();
    device_.frame_finished(std::exchange(submitted_number_, 0), retiring_budget);
    read_pass_times();
}

void Frame::read_pass_times() {
    pass_times_ = FramePassTimes{.frame = number_};
    if (!counted_.empty()) {
        add_counts(samples_, false, pass_times_->fragments);
        add_counts(samples_, true, pass_times_->kept);
        if (invocations_) add_counts(invocations_, false, pass_times_->invocations);
        counted_.clear();
    }
    if (marks_.empty()) return;
    std::vector<std::uint64_t> ticks(marks_.size() + 1);
    const VkResult read =
        vkGetQueryPoolResults(device_.handle(), timestamps_, 0, count_of(ticks), ticks.size() * sizeof(std::uint64_t),
                              ticks.data(), sizeof(std::uint64_t), VK_QUERY_RESULT_64_BIT);
    if (read != VK_SUCCESS) return;
    for (std::size_t index = 0; index < marks_.size(); ++index) {
        const double nanoseconds = static_cast<double>(ticks[index + 1] - ticks[index]) * nanoseconds_per_tick_;
        pass_times_->passes.emplace_back(std::move(marks_[index]), static_cast<float>(nanoseconds / 1e6));
    }
    marks_.clear();
}

void Frame::add_counts(VkQueryPool queries, bool kept_only,
                       std::vector<std::pair<std::string, std::uint64_t>>& sums) const {
    std::vector<std::uint64_t> counts(counted_.size());
    const VkResult counted =
        vkGetQueryPoolResults(device_.handle(), queries, 0, count_of(counts), counts.size() * sizeof(std::uint64_t),
                              counts.data(), sizeof(std::uint64_t), VK_QUERY_RESULT_64_BIT);
    for (std::size_t draw = 0; counted == VK_SUCCESS && draw < counts.size(); ++draw) {
        const auto [shader, is_kept_count] = counted_[draw];
        if (is_kept_count != kept_only) continue;
        auto sum = std::ranges::find(sums, shader, &std::pair<std::string, std::uint64_t>::first);
        if (sum == sums.end()) sum = sums.insert(sum, {std::string(shader), 0});
        sum->second += counts[draw];
    }
}

bool Frame::is_finished() const {
    return submitted_number_ == 0 || vkGetFenceStatus(device_.handle(), fence_) != VK_NOT_READY;
}

void Frame::begin(std::uint64_t number) {
    number_ = number;
    const VkDeviceSize first_used = scratch_.size() > 1 ? scratch_.front().whole().size : scratch_used_;
    if (const auto spare = scratch_spare_.after_use(first_used))
        scratch_.front().discard(device_, *spare, scratch_.front().whole().size);
    scratch_.resize(1);
    scratch_used_ = 0;
    staged_bytes_ = 0;
    check(vkResetCommandPool(device_.handle(), pool_, 0), "resetting commands");
    const VkCommandBufferBeginInfo info{.sType = VK_STRUCTURE_TYPE_COMMAND_BUFFER_BEGIN_INFO,
                                        .flags = VK_COMMAND_BUFFER_USAGE_ONE_TIME_SUBMIT_BIT};
    for (const VkCommandBuffer commands : {uploads_, drawing_})
        check(vkBeginCommandBuffer(commands, &info), "recording");
    marks_.clear();
    // A software device finishes each timed pass before it records the next, and the submitting thread waits for
    // that: so passes are timed only when asked.
    if (!timestamps_ && env_is_set("VELDRA_PASS_TIMES") && keeps_time_) {
        timestamps_ = {device_, vkCreateQueryPool, vkDestroyQueryPool,
                       VkQueryPoolCreateInfo{.sType = VK_STRUCTURE_TYPE_QUERY_POOL_CREATE_INFO,
                                             .queryType = VK_QUERY_TYPE_TIMESTAMP,
                                             .queryCount = timestamp_count}};
        nanoseconds_per_tick_ = device_.properties().limits.timestampPeriod;
        counts_kept_ = env_is_set("VELDRA_COUNT_KEPT");
        samples_ = {device_, vkCreateQueryPool, vkDestroyQueryPool,
                    VkQueryPoolCreateInfo{.sType = VK_STRUCTURE_TYPE_QUERY_POOL_CREATE_INFO,
                                          .queryType = VK_QUERY_TYPE_OCCLUSION,
                                          .queryCount = counted_draws}};
        if (device_.features().pipelineStatisticsQuery) {
            invocations_ = {device_, vkCreateQueryPool, vkDestroyQueryPool,
                            VkQueryPoolCreateInfo{.sType = VK_STRUCTURE_TYPE_QUERY_POOL_CREATE_INFO,
                                                  .queryType = VK_QUERY_TYPE_PIPELINE_STATISTICS,
                                                  .queryCount = counted_draws,
                                                  .pipelineStatistics =
                                                      VK_QUERY_PIPELINE_STATISTIC_FRAGMENT_SHADER_INVOCATIONS_BIT}};
        }
    }
    counted_.clear();
    hand_overs_written_ = 0;
    if (timestamps_) {
        vkCmdResetQueryPool(uploads_, samples_, 0, counted_draws);
        if (invocations_) vkCmdResetQueryPool(uploads_, invocations_, 0, counted_draws);
        vkCmdResetQueryPool(uploads_, timestamps_, 0, timestamp_count);
        vkCmdWriteTimestamp2(uploads_, VK_PIPELINE_STAGE_2_ALL_COMMANDS_BIT, timestamps_, 0);
    }
    // The uploads run before all that is drawn.
    mark("uploads");
    uploading_ = false;
}

VkCommandBuffer Frame::uploads() {
    // Uploads overwrite buffers in place, which the previous frame may still be reading. A software device finishes
    // all that was submitted before at any barrier, so a frame that uploads nothing leaves this one out.
    if (!std::exchange(uploading_, true)) {
        memory_barrier(uploads_, reading_stages | VK_PIPELINE_STAGE_2_TRANSFER_BIT, VK_ACCESS_2_TRANSFER_WRITE_BIT,
                       VK_PIPELINE_STAGE_2_TRANSFER_BIT, VK_ACCESS_2_TRANSFER_WRITE_BIT);
    }
    return uploads_;
}

void Frame::submit(VkSemaphore acquired, VkSemaphore drawn) {
    mark("finish");
    // Reset in the uploads, which run first and outside any rendering pass, as a reset must; and after their first
    // barrier, not in the drawing. A software device passes a barrier without finishing all that was submitted before
    // only where it is the first or the last command of its command buffer, or follows another barrier: so the
    // uploads' barriers stay free, and so do the drawing's first, which begin its first pass; else that pass's set-up
    // would wait for the whole of the frame before. The queries were last written by this frame's previous
    // commands, which `wait` saw finished.
    if (hand_overs_) vkCmdResetQueryPool(uploads_, hand_overs_, 0, hand_over_count);
    if (uploading_) {
        memory_barrier(uploads_, VK_PIPELINE_STAGE_2_TRANSFER_BIT, VK_ACCESS_2_TRANSFER_WRITE_BIT, reading_stages,
                       VK_ACCESS_2_MEMORY_READ_BIT);
    }
    const VkCommandBuffer in_order[] = {uploads_, drawing_};
    for (const VkCommandBuffer commands : in_order)
        check(vkEndCommandBuffer(commands), "recording");

    const VkPipelineStageFlags waiting_stage = VK_PIPELINE_STAGE_TRANSFER_BIT;
    const VkSubmitInfo info{.sType = VK_STRUCTURE_TYPE_SUBMIT_INFO,
                            .waitSemaphoreCount = acquired ? 1u : 0u,
                            .pWaitSemaphores = &acquired,
                            .pWaitDstStageMask = &waiting_stage,
                            .commandBufferCount = count_of(in_order),
                            .pCommandBuffers = in_order,
                            .signalSemaphoreCount = drawn ? 1u : 0u,
                            .pSignalSemaphores = &drawn};
    check(vkResetFences(device_.handle(), 1, fence_.address()), "resetting a fence");
    check(vkQueueSubmit(device_.queue(), 1, &info, fence_), "submitting a frame");
    submitted_number_ = device_.close_frame();
}

BufferSlice Frame::allocate(VkDeviceSize size) {
    if (scratch_used_ + size > scratch_.back().whole().size) {
        scratch_.emplace_back(device_, std::max(size, scratch_chunk_bytes), MemoryUse::Upload);
        scratch_used_ = 0;
    }
    const BufferSlice slice = scratch_.back().whole().part(scratch_used_, size);
    scratch_used_ = align_up(scratch_used_ + size, scratch_alignment);
    staged_bytes_ += size;
    return slice;
}

BufferSlice Frame::stage(ByteView bytes) {
    const BufferSlice slice = allocate(bytes.size());
    // GCC 12's `ranges::copy` would move these one byte at a time.
    std::copy(bytes.begin(), bytes.end(), slice.mapped);
    return slice;
}

void Frame::upload(const BufferSlice& staged, const BufferSlice& target) {
    const VkBufferCopy region{staged.offset, target.offset, staged.size};
    vkCmdCopyBuffer(uploads(), staged.buffer, target.buffer, 1, &region);
}

void Frame::mark(std::string pass) {
    if (!timestamps_ || marks_.size() + 1 >= timestamp_count) return;
    marks_.push_back(std::move(pass));
    vkCmdWriteTimestamp2(drawing_, VK_PIPELINE_STAGE_2_ALL_COMMANDS_BIT, timestamps_, count_of(marks_));
}

std::optional<std::uint32_t> Frame::start_counting(VkCommandBuffer commands, std::string_view shader, bool kept_only) {
    if (!samples_ || counted_.size() >= counted_draws) return std::nullopt;
    const std::uint32_t query = count_of(counted_);
    counted_.push_back({shader, kept_only});
    // Without precise counts a device need only tell none from some.
    const VkQueryControlFlags precise =
        device_.features().occlusionQueryPrecise ? VkQueryControlFlags{VK_QUERY_CONTROL_PRECISE_BIT} : 0u;
    vkCmdBeginQuery(commands, samples_, query, precise);
    if (invocations_) vkCmdBeginQuery(commands, invocations_, query, 0);
    return query;
}

void Frame::stop_counting(VkCommandBuffer commands, std::optional<std::uint32_t> count) const {
    if (!count) return;
    vkCmdEndQuery(commands, samples_, *count);
    if (invocations_) vkCmdEndQuery(commands, invocations_, *count);
}

bool Frame::hand_over(VkCommandBuffer commands) {
    if (!keeps_time_ || hand_overs_written_ == hand_over_count) return false;
    if (!hand_overs_) {
        hand_overs_ = {device_, vkCreateQueryPool, vkDestroyQueryPool,
                       VkQueryPoolCreateInfo{.sType = VK_STRUCTURE_TYPE_QUERY_POOL_CREATE_INFO,
                                             .queryType = VK_QUERY_TYPE_TIMESTAMP,
                                             .queryCount = hand_over_count}};
    }
    vkCmdWriteTimestamp2(commands, VK_PIPELINE_STAGE_2_ALL_COMMANDS_BIT, hand_overs_, hand_overs_written_++);
    return true;
}

VkDeviceSize Frame::scratch_bytes() const {
    VkDeviceSize sum = 0;
    for (const Buffer& buffer : scratch_)
        sum += buffer.whole().size;
    return sum;
}

} // namespace veldra::gpu
