#include "veldra-engine/gpu/pipelines.hpp"

#include "veldra-base/log.hpp"
#include "veldra-base/os/waiting.hpp"
#include "veldra-base/thread.hpp"
#include "veldra-engine/gpu/pipeline_linking.hpp"

namespace veldra::gpu {
namespace {

constexpr Logger logger{"veldra_engine::gpu"};

/// The shader stages of one pipeline, for as long as it compiles.
class Stages {
public:
    Stages(VkDevice device, const PipelineKey& key) : device_(device) {
        for (std::uint32_t id = 0; id < entries_.size(); ++id) {
            entries_[id] = {id, id * std::uint32_t{sizeof(std::uint32_t)}, sizeof(std::uint32_t)};
        }
        constants_ = {count_of(entries_), entries_.data(), sizeof(key.constants), key.constants.data()};
        // A pass without a fragment stage reads no output at all.
        std::vector<std::uint32_t> fragment;
        Locations read = 0, listed = 0;
        if (key.fragment_shader) {
            read = input_locations_read(spirv_of(*key.fragment_shader), key.constants);
            fragment = without_unreached_input_loads(spirv_of(*key.fragment_shader), key.constants);
            listed = input_locations_listed(fragment);
        }
        add(VK_SHADER_STAGE_VERTEX_BIT, without_unread_outputs(spirv_of(*key.vertex_shader), read, listed));
        if (key.fragment_shader) add(VK_SHADER_STAGE_FRAGMENT_BIT, fragment);
    }
    Stages(const Stages&) = delete;
    Stages& operator=(const Stages&) = delete;

    ~Stages() {
        for (const auto& stage : stages_)
            vkDestroyShaderModule(device_, stage.module, nullptr);
    }

    VkResult result() const { return result_; }
    std::span<const VkPipelineShaderStageCreateInfo> all() const { return stages_; }

private:
    void add(VkShaderStageFlagBits stage, std::span<const std::uint32_t> code) {
        const VkShaderModuleCreateInfo info{
            .sType = VK_STRUCTURE_TYPE_SHADER_MODULE_CREATE_INFO, .codeSize = code.size_bytes(), .pCode = code.data()};
        VkShaderModule module = VK_NULL_HANDLE;
        result_ = std::min(result_, vkCreateShaderModule(device_, &info, nullptr, &module));
        stages_.push_back({.sType = VK_STRUCTURE_TYPE_PIPELINE_SHADER_STAGE_CREATE_INFO,
                           .stage = stage,
                           .module = module,
                           .pName = "main",
                           .pSpecializationInfo = &constants_});
    }

    VkDevice device_;
    VkResult result_ = VK_SUCCESS;
    std::array<VkSpecializationMapEntry, std::tuple_size_v<decltype(PipelineKey::constants)>> entries_{};
    VkSpecializationInfo constants_{};
    std::vector<VkPipelineShaderStageCreateInfo> stages_;
};

VkPipelineColorBlendAttachmentState blend_state(Blending blending) {
    VkPipelineColorBlendAttachmentState state{
        .blendEnable = blending != Blending::None,
        .srcColorBlendFactor = blending == Blending::Straight ? VK_BLEND_FACTOR_SRC_ALPHA : VK_BLEND_FACTOR_ONE,
        .dstColorBlendFactor = VK_BLEND_FACTOR_ONE_MINUS_SRC_ALPHA,
        .srcAlphaBlendFactor = VK_BLEND_FACTOR_ONE,
        .dstAlphaBlendFactor = VK_BLEND_FACTOR_ONE_MINUS_SRC_ALPHA,
        .colorWriteMask =
            VK_COLOR_COMPONENT_R_BIT | VK_COLOR_COMPONENT_G_BIT | VK_COLOR_COMPONENT_B_BIT | VK_COLOR_COMPONENT_A_BIT};
    if (blending == Blending::Multiply) {
        state.srcColorBlendFactor = VK_BLEND_FACTOR_DST_COLOR;
        state.dstColorBlendFactor = state.srcAlphaBlendFactor = VK_BLEND_FACTOR_ZERO;
        state.dstAlphaBlendFactor = VK_BLEND_FACTOR_ONE;
    }
    return state;
}

VkPipelineVertexInputStateCreateInfo input_state(const VertexInput* input) {
    if (!input) return {.sType = VK_STRUCTURE_TYPE_PIPELINE_VERTEX_INPUT_STATE_CREATE_INFO};
    return {.sType = VK_STRUCTURE_TYPE_PIPELINE_VERTEX_INPUT_STATE_CREATE_INFO,
            .vertexBindingDescriptionCount = count_of(input->bindings),
            .pVertexBindingDescriptions = input->bindings.data(),
            .vertexAttributeDescriptionCount = count_of(input->attributes),
            .pVertexAttributeDescriptions = input->attributes.data()};
}

VkResult create_pipeline(VkDevice device, VkPipelineCache cache, const PipelineKey& key, VkPipeline& pipeline) {
    const Stages stages(device, key);
    if (stages.result() != VK_SUCCESS) return stages.result();

    const std::uint32_t color_count = key.pass.color == VK_FORMAT_UNDEFINED ? 0 : 1;
    const VkPipelineRenderingCreateInfo rendering{.sType = VK_STRUCTURE_TYPE_PIPELINE_RENDERING_CREATE_INFO,
                                                  .colorAttachmentCount = color_count,
                                                  .pColorAttachmentFormats = &key.pass.color,
                                                  .depthAttachmentFormat = key.pass.depth};
    const auto input = input_state(key.input);
    const VkPipelineInputAssemblyStateCreateInfo assembly{
        .sType = VK_STRUCTURE_TYPE_PIPELINE_INPUT_ASSEMBLY_STATE_CREATE_INFO, .topology = key.topology};
    const VkPipelineViewportStateCreateInfo viewport{
        .sType = VK_STRUCTURE_TYPE_PIPELINE_VIEWPORT_STATE_CREATE_INFO, .viewportCount = 1, .scissorCount = 1};
    const VkPipelineRasterizationStateCreateInfo raster{.sType =
                                                            VK_STRUCTURE_TYPE_PIPELINE_RASTERIZATION_STATE_CREATE_INFO,
                                                        .depthClampEnable = key.clamps_depth,
                                                        .lineWidth = 1};
    const VkPipelineMultisampleStateCreateInfo samples{
        .sType = VK_STRUCTURE_TYPE_PIPELINE_MULTISAMPLE_STATE_CREATE_INFO, .rasterizationSamples = key.pass.samples};
    const VkPipelineDepthStencilStateCreateInfo depth{.sType =
                                                          VK_STRUCTURE_TYPE_PIPELINE_DEPTH_STENCIL_STATE_CREATE_INFO,
                                                      .depthTestEnable = key.tests_depth,
                                                      .depthWriteEnable = key.writes_depth,
                                                      .depthCompareOp = VK_COMPARE_OP_GREATER_OR_EQUAL};
    const auto attachment = blend_state(key.blending);
    const VkPipelineColorBlendStateCreateInfo blend{.sType = VK_STRUCTURE_TYPE_PIPELINE_COLOR_BLEND_STATE_CREATE_INFO,
                                                    .attachmentCount = color_count,
                                                    .pAttachments = &attachment};
    constexpr VkDynamicState set_later[] = {VK_DYNAMIC_STATE_VIEWPORT, VK_DYNAMIC_STATE_SCISSOR,
                                            VK_DYNAMIC_STATE_CULL_MODE, VK_DYNAMIC_STATE_FRONT_FACE};
    const VkPipelineDynamicStateCreateInfo dynamic{.sType = VK_STRUCTURE_TYPE_PIPELINE_DYNAMIC_STATE_CREATE_INFO,
                                                   .dynamicStateCount = count_of(set_later),
                                                   .pDynamicStates = set_later};
    const VkGraphicsPipelineCreateInfo info{.sType = VK_STRUCTURE_TYPE_GRAPHICS_PIPELINE_CREATE_INFO,
                                            .pNext = &rendering,
                                            .stageCount = count_of(stages.all()),
                                            .pStages = stages.all().data(),
                                            .pVertexInputState = &input,
                                            .pInputAssemblyState = &assembly,
                                            .pViewportState = &viewport,
                                            .pRasterizationState = &raster,
                                            .pMultisampleState = &samples,
                                            .pDepthStencilState = &depth,
                                            .pColorBlendState = &blend,
                                            .pDynamicState = &dynamic,
                                            .layout = key.layout};
    return vkCreateGraphicsPipelines(device, cache, 1, &info, nullptr, &pipeline);
}

} // namespace

std::size_t hash_value(const PipelineKey& key) {
    return hash_all(key.vertex_shader, key.fragment_shader, key.constants, key.input, key.pass.color, key.pass.samples);
}

VkPipeline Pipeline::handle() const {
    const VkResult result = result_.load(std::memory_order_acquire);
    if (result == VK_SUCCESS) return handle_;
    check(result, "compiling a pipeline");
    return VK_NULL_HANDLE;
}

VkPipeline Pipeline::wait() const {
    os::wait_while_equal(result_, VK_NOT_READY);
    return handle();
}

void Pipeline::note_drawn_by(Entity camera) const {
    if (!drawn_by_) drawn_by_ = camera;
    drawn_by_several_ = drawn_by_several_ || drawn_by_ != camera;
}

void Pipeline::note_drawn_by(Entity camera, AssetId target) const {
    note_drawn_by(camera);
    if (!drawn_into_) drawn_into_ = target;
    drawn_into_several_ = drawn_into_several_ || *drawn_into_ != target;
}

PipelineCache::PipelineCache(Device& device, Path file) : device_(device), file_(std::move(file)) {
    // The driver checks the data against its own version, and ignores what is not its own.
    const Bytes stored = file_.empty() ? Bytes{} : read_file(file_).value_or(Bytes{});
    cache_ = {device, vkCreatePipelineCache, vkDestroyPipelineCache,
              VkPipelineCacheCreateInfo{.sType = VK_STRUCTURE_TYPE_PIPELINE_CACHE_CREATE_INFO,
                                        .initialDataSize = stored.size(),
                                        .pInitialData = stored.data()}};
    worker_ = start_thread("veldra-pipelines", [this](const std::stop_token& stop) { work(stop); });
}

PipelineCache::~PipelineCache() {
    worker_.request_stop();
    worker_.join();
    if (!file_.empty()) save();
    for (const auto& [key, pipeline] : pipelines_) {
        device_.retire(
            [device = device_.handle(), handle = pipeline->handle_] { vkDestroyPipeline(device, handle, nullptr); });
    }
}

const Pipeline& PipelineCache::request(const PipelineKey& key) {
    const auto [pipeline, is_new] = find_or_add(key);
    if (is_new) {
        const std::scoped_lock lock(mutex_);
        queue_.push_back(&pipeline);
        wake_.notify_one();
    }
    return pipeline;
}

VkPipeline PipelineCache::require(const PipelineKey& key) {
    const auto [pipeline, is_new] = find_or_add(key);
    if (is_new) compile(pipeline);
    return pipeline.wait();
}

std::pair<Pipeline&, bool> PipelineCache::find_or_add(const PipelineKey& key) {
    const auto [entry, is_new] = pipelines_.try_emplace(key);
    if (is_new) {
        entry->second = std::make_unique<Pipeline>(key, next_number_++);
        ++pending_;
    }
    return {*entry->second, is_new};
}

void PipelineCache::rest(Entity camera) {
    if (is_resting(camera)) return;
    std::vector<PipelineKey>& kept = resting_[camera];
    let_go([&](const Pipeline& pipeline) { return pipeline.drawn_by_ == camera && !pipeline.drawn_by_several_; }, kept);
    if (kept.empty()) return;
    logger.info("{} pipelines let go while the camera that drew with them rests", kept.size());
}

void PipelineCache::let_go_of_target(AssetId target) {
    std::vector<PipelineKey> gone;
    let_go([&](const Pipeline& pipeline) { return pipeline.drawn_into_ == target && !pipeline.drawn_into_several_; },
           gone);
    if (!gone.empty()) logger.info("{} pipelines let go with the target that they alone drew into", gone.size());
}

template <typename Own>
void PipelineCache::let_go(const Own& is_own, std::vector<PipelineKey>& gone) {
    // One still compiling is in the worker's queue, and stays; so does one that failed, whose failure its users see.
    for (const auto& [key, pipeline] : pipelines_) {
        if (is_own(*pipeline) && pipeline->result_.load(std::memory_order_acquire) == VK_SUCCESS) gone.push_back(key);
    }
    const std::scoped_lock lock(mutex_);
    for (const PipelineKey& key : gone) {
        const auto entry = pipelines_.find(key);
        device_.retire([device = device_.handle(), handle = entry->second->handle_] {
            vkDestroyPipeline(device, handle, nullptr);
        });
        pipelines_.erase(entry);
    }
    if (!gone.empty()) ++epoch_;
}

void PipelineCache::wake(Entity camera) {
    const auto rested = resting_.find(camera);
    if (rested == resting_.end()) return;
    const std::vector<PipelineKey> keys = std::move(rested->second);
    resting_.erase(rested);
    for (const PipelineKey& key : keys)
        request(key).note_drawn_by(camera);
    if (!keys.empty()) logger.info("{} pipelines asked for again as their camera wakes", keys.size());
}

void PipelineCache::work(const std::stop_token& stop) {
    std::unique_lock lock(mutex_);
    while (wake_.wait(lock, stop, [&] { return !queue_.empty(); }) && !stop.stop_requested()) {
        Pipeline* next = queue_.front();
        queue_.pop_front();
        lock.unlock();
        compile(*next);
        lock.lock();
    }
}

void PipelineCache::compile(Pipeline& pipeline) {
    const VkResult result = create_pipeline(device_.handle(), cache_, pipeline.key_, pipeline.handle_);
    --pending_;
    // Under the lock that `rest` takes, which so never frees a pipeline whose waiters are still being woken.
    const std::scoped_lock lock(mutex_);
    pipeline.result_ = result;
    os::wake_all(pipeline.result_);
}

void PipelineCache::save() const {
    std::size_t size = 0;
    if (vkGetPipelineCacheData(device_.handle(), cache_, &size, nullptr) != VK_SUCCESS) return;
    Bytes data(size);
    if (vkGetPipelineCacheData(device_.handle(), cache_, &size, data.data()) != VK_SUCCESS) return;
    data.resize(size);
    if (const auto written = replace_file(file_, data); !written) {
        logger.warn("cannot save the pipeline cache {}: {}", path_text(file_), written.error().message());
    }
}

} // namespace veldra::gpu
