/*
 * Chooses an adapter, opens it with a single queue, and destroys retired objects as their frames
 * finish. What the adapter offers beyond the required features is found out once, while choosing,
 * and kept in its record; opening the device turns on the optional extensions by that same record,
 * so the two cannot disagree. Retired objects wait in a queue ordered by frame, and are then
 * destroyed either on the spot or by the releaser. The destructor empties that queue before the
 * device itself goes.
 */
#include "veldra-engine/gpu/device.hpp"

#include <algorithm>
#include <bit>
#include <limits>
#include <string_view>
#include <vector>

#include <fmt/format.h>

namespace veldra::gpu {
namespace {

// The result also ranks the adapters: choose_adapter prefers the lesser value, so the order of the
// enumeration matters.
DeviceType type_of(const VkPhysicalDeviceProperties& properties) {
    switch (properties.deviceType) {
    case VK_PHYSICAL_DEVICE_TYPE_DISCRETE_GPU: return DeviceType::DiscreteGpu;
    case VK_PHYSICAL_DEVICE_TYPE_INTEGRATED_GPU: return DeviceType::IntegratedGpu;
    case VK_PHYSICAL_DEVICE_TYPE_VIRTUAL_GPU: return DeviceType::VirtualGpu;
    case VK_PHYSICAL_DEVICE_TYPE_CPU: return DeviceType::Cpu;
    default: return DeviceType::Other;
    }
}

// Finds the first family that can both draw and present, as the device has one queue for the two.
// Empty if no single family does both.
std::optional<std::uint32_t> drawing_queue_family(VkPhysicalDevice adapter, VkSurfaceKHR surface) {
    const auto families = enumerate<VkQueueFamilyProperties>(vkGetPhysicalDeviceQueueFamilyProperties, adapter);
    for (std::uint32_t family = 0; family < families.size(); ++family) {
        // Stays true without a surface, so that only the graphics bit decides then.
        VkBool32 presents = VK_TRUE;
        if (surface) vkGetPhysicalDeviceSurfaceSupportKHR(adapter, family, surface, &presents);
        if (presents && (families[family].queueFlags & VK_QUEUE_GRAPHICS_BIT)) return family;
    }
    return std::nullopt;
}

bool offers_extension(VkPhysicalDevice adapter, std::string_view name) {
    // The null is the layer name: it asks for what the driver itself offers rather than a named
    // layer.
    const auto extensions = enumerate<VkExtensionProperties>(vkEnumerateDeviceExtensionProperties, adapter,
                                                             static_cast<const char*>(nullptr));
    return std::ranges::any_of(extensions, [name](const VkExtensionProperties& extension) {
        return std::string_view(extension.extensionName) == name;
    });
}

/// See `Device::host_memory_alignment`. The alignment must not exceed a page: memory is then borrowed a page or more
/// at a time, and the pages around any bytes of the process's are the process's.
VkDeviceSize host_memory_alignment_of(VkPhysicalDevice adapter, const VkPhysicalDeviceProperties& properties) {
    constexpr VkDeviceSize page_bytes = 4096;
    if (properties.deviceType != VK_PHYSICAL_DEVICE_TYPE_CPU) return 0;
    if (!offers_extension(adapter, VK_EXT_EXTERNAL_MEMORY_HOST_EXTENSION_NAME)) return 0;
    // Zeroed but for its type and chained to the query below, which fills it in.
    VkPhysicalDeviceExternalMemoryHostPropertiesEXT host{
        .sType = VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_EXTERNAL_MEMORY_HOST_PROPERTIES_EXT};
    VkPhysicalDeviceProperties2 query{.sType = VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_PROPERTIES_2, .pNext = &host};
    vkGetPhysicalDeviceProperties2(adapter, &query);
    const VkDeviceSize alignment = host.minImportedHostPointerAlignment;
    // An alignment of 4096 is taken, while 65536 exceeds the page and gives 0, which also keeps
    // open from turning the extension on.
    return alignment > 0 && alignment <= page_bytes && std::has_single_bit(alignment) ? alignment : 0;
}

/// The most ranges that one multi-draw takes, or 0 where the adapter has none.
std::uint32_t multi_draw_limit_of(VkPhysicalDevice adapter) {
    if (!offers_extension(adapter, VK_EXT_MULTI_DRAW_EXTENSION_NAME)) return 0;
    VkPhysicalDeviceMultiDrawFeaturesEXT multi{.sType = VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_MULTI_DRAW_FEATURES_EXT};
    VkPhysicalDeviceFeatures2 features{.sType = VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_FEATURES_2, .pNext = &multi};
    vkGetPhysicalDeviceFeatures2(adapter, &features);
    VkPhysicalDeviceMultiDrawPropertiesEXT limits{.sType = VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_MULTI_DRAW_PROPERTIES_EXT};
    VkPhysicalDeviceProperties2 properties{.sType = VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_PROPERTIES_2, .pNext = &limits};
    vkGetPhysicalDeviceProperties2(adapter, &properties);
    // The limit counts only where the feature is there too. A result of 0 makes open leave out
    // both the extension and its feature structure.
    return multi.multiDraw ? limits.maxMultiDrawCount : 0;
}

/// See `Device::sets_samples`. Asked of a software device only, the one whose scenes it spares.
bool sets_samples_of(VkPhysicalDevice adapter, const VkPhysicalDeviceProperties& properties) {
    if (properties.deviceType != VK_PHYSICAL_DEVICE_TYPE_CPU) return false;
    if (!offers_extension(adapter, VK_EXT_EXTENDED_DYNAMIC_STATE_3_EXTENSION_NAME)) return false;
    VkPhysicalDeviceExtendedDynamicState3FeaturesEXT dynamic{
        .sType = VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_EXTENDED_DYNAMIC_STATE_3_FEATURES_EXT};
    VkPhysicalDeviceFeatures2 features{.sType = VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_FEATURES_2, .pNext = &dynamic};
    vkGetPhysicalDeviceFeatures2(adapter, &features);
    // This extension has a feature bit for each state it makes dynamic, so offering the extension
    // does not yet mean that the sample count can be set.
    return dynamic.extendedDynamicState3RasterizationSamples == VK_TRUE;
}

} // namespace

// Members are initialised in the order of their declaration, which this relies on: opening needs
// the chosen adapter, and the allocator takes the open device and the releaser. A surface decides
// both which adapters qualify and whether the swapchain extension is turned on.
Device::Device(const Instance& instance, VkSurfaceKHR surface, bool stages_buffers)
    : adapter_(choose_adapter(instance.handle(), surface)),
      device_(open(adapter_, surface != VK_NULL_HANDLE)),
      memory_(adapter_.handle, device_, releaser_, stages_buffers) {
    // Queue 0 of this family exists because open asks for exactly one.
    vkGetDeviceQueue(device_, adapter_.queue_family, 0, &queue_);
}

// Leases point at the device and retire into it, so their owners must be gone before it is.
Device::~Device() {
    vkDeviceWaitIdle(device_);
    // The greatest number covers every retired object, those of the frame still being recorded
    // included, and without a budget the loop runs until none is left.
    frame_finished(std::numeric_limits<std::uint64_t>::max());
    // Comes before the device is destroyed, since what was let go may still destroy objects with
    // its handle.
    releaser_.finish();
    vkDestroyDevice(device_, nullptr);
}

AdapterInfo Device::info() const {
    // The driver's name is not among the properties kept from choosing the adapter, so it is
    // queried here on each call.
    VkPhysicalDeviceDriverProperties driver{.sType = VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_DRIVER_PROPERTIES};
    VkPhysicalDeviceProperties2 query{.sType = VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_PROPERTIES_2, .pNext = &driver};
    vkGetPhysicalDeviceProperties2(adapter(), &query);
    return {.name = properties().deviceName,
            .device_type = type_of(properties()),
            .driver = fmt::format("{} {}", driver.driverName, driver.driverInfo),
            .max_image_side = properties().limits.maxImageDimension2D,
            .has_bc_textures = features().textureCompressionBC == VK_TRUE};
}

void Device::frame_finished(std::uint64_t frame, std::optional<std::chrono::nanoseconds> budget) {
    const auto start = std::chrono::steady_clock::now();
    // Looking at the front is enough: retire stamps objects with the recording frame, whose number
    // only grows. With objects of frames 3, 3 and 4 and frame 3 finished, two go and the loop
    // stops at the third.
    while (!retired_.empty() && retired_.front().frame <= frame) {
        // Taken out of the queue before it runs, since destroying an object may end leases it
        // held, which adds to the queue. Such additions carry the number of the frame being
        // recorded and wait for that one.
        Retired retired = std::move(retired_.front());
        retired_.pop_front();
        if (retired.anywhere) {
            releaser_.release(std::move(retired.destroy));
        } else {
            retired.destroy();
        }
        // Checked after the object, so a budget of 0 still gets rid of one in each call and the
        // queue keeps moving.
        if (budget && std::chrono::steady_clock::now() - start >= *budget) return;
    }
}

// Drops adapters that lack something open turns on unconditionally, then keeps the best type among
// the rest. Throws if none is left, also when the system lists no adapter at all.
Device::Adapter Device::choose_adapter(VkInstance instance, VkSurfaceKHR surface) {
    std::optional<Adapter> best;
    for (const VkPhysicalDevice handle : enumerate<VkPhysicalDevice>(vkEnumeratePhysicalDevices, instance)) {
        Adapter adapter{.handle = handle};
        vkGetPhysicalDeviceProperties(handle, &adapter.properties);
        vkGetPhysicalDeviceFeatures(handle, &adapter.features);
        const auto family = drawing_queue_family(handle, surface);
        if (!family || adapter.properties.apiVersion < VK_API_VERSION_1_3) continue;
        // Vulkan 1.3 does not oblige an adapter to have this one, and open asks for it regardless.
        if (!adapter.features.depthClamp) continue;
        adapter.queue_family = *family;
        adapter.host_memory_alignment = host_memory_alignment_of(handle, adapter.properties);
        adapter.multi_draw_limit = multi_draw_limit_of(handle);
        adapter.sets_samples = sets_samples_of(handle, adapter.properties);
        // Strictly less, so of two adapters of the same type the one listed first stays.
        if (!best || type_of(adapter.properties) < type_of(best->properties)) best = adapter;
    }
    if (!best) throw DeviceFailure{{RenderErrorKind::Internal, "no device has the features needed"}};
    return *best;
}

// Asking for a feature or an extension that the adapter lacks makes vkCreateDevice fail. The
// optional core features are therefore copied from what the adapter reported, and the extensions
// follow its record.
VkDevice Device::open(const Adapter& adapter, bool presents) {
    const float priority = 1;
    const VkDeviceQueueCreateInfo queue{.sType = VK_STRUCTURE_TYPE_DEVICE_QUEUE_CREATE_INFO,
                                        .queueFamilyIndex = adapter.queue_family,
                                        .queueCount = 1,
                                        .pQueuePriorities = &priority};
    VkPhysicalDeviceExtendedDynamicState3FeaturesEXT dynamic_samples{
        .sType = VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_EXTENDED_DYNAMIC_STATE_3_FEATURES_EXT,
        .extendedDynamicState3RasterizationSamples = VK_TRUE};
    // The optional structures are linked from the last to the first, so this one already points at
    // the sample feature where the adapter has that.
    VkPhysicalDeviceMultiDrawFeaturesEXT multi_draw{.sType = VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_MULTI_DRAW_FEATURES_EXT,
                                                    .pNext = adapter.sets_samples ? &dynamic_samples : nullptr,
                                                    .multiDraw = VK_TRUE};
    // With both features the chain starts at multi-draw and goes on to the samples; with only one
    // it holds just that one, and with neither it ends here.
    void* const optional_features = adapter.multi_draw_limit > 0 ? static_cast<void*>(&multi_draw)
                                    : adapter.sets_samples       ? static_cast<void*>(&dynamic_samples)
                                                                 : nullptr;
    // Every adapter of Vulkan 1.3 must support the features set here, so choose_adapter checks the
    // version and not each of them.
    const VkPhysicalDeviceVulkan13Features modern{.sType = VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_VULKAN_1_3_FEATURES,
                                                  .pNext = optional_features,
                                                  .shaderDemoteToHelperInvocation = VK_TRUE,
                                                  .shaderTerminateInvocation = VK_TRUE,
                                                  .synchronization2 = VK_TRUE,
                                                  .dynamicRendering = VK_TRUE,
                                                  .maintenance4 = VK_TRUE};
    // Bone indices come from game files, and must not be able to read outside their buffer.
    const VkPhysicalDeviceFeatures features{.robustBufferAccess = VK_TRUE,
                                            .depthClamp = VK_TRUE,
                                            .samplerAnisotropy = adapter.features.samplerAnisotropy,
                                            .textureCompressionBC = adapter.features.textureCompressionBC,
                                            .occlusionQueryPrecise = adapter.features.occlusionQueryPrecise,
                                            .pipelineStatisticsQuery = adapter.features.pipelineStatisticsQuery};
    // Each condition matches the one that chained the extension's features above, since a feature
    // structure is only valid with its extension turned on. Without a surface there is nothing to
    // present to, and no swapchain is needed.
    std::vector<const char*> extensions;
    if (presents) extensions.push_back(VK_KHR_SWAPCHAIN_EXTENSION_NAME);
    if (adapter.host_memory_alignment > 0) extensions.push_back(VK_EXT_EXTERNAL_MEMORY_HOST_EXTENSION_NAME);
    if (adapter.multi_draw_limit > 0) extensions.push_back(VK_EXT_MULTI_DRAW_EXTENSION_NAME);
    if (adapter.sets_samples) extensions.push_back(VK_EXT_EXTENDED_DYNAMIC_STATE_3_EXTENSION_NAME);
    // Vulkan accepts pEnabledFeatures only while the chain holds no VkPhysicalDeviceFeatures2, so
    // the core features must stay out of the chain.
    const VkDeviceCreateInfo info{.sType = VK_STRUCTURE_TYPE_DEVICE_CREATE_INFO,
                                  .pNext = &modern,
                                  .queueCreateInfoCount = 1,
                                  .pQueueCreateInfos = &queue,
                                  .enabledExtensionCount = count_of(extensions),
                                  .ppEnabledExtensionNames = extensions.data(),
                                  .pEnabledFeatures = &features};
    VkDevice device = VK_NULL_HANDLE;
    check(vkCreateDevice(adapter.handle, &info, nullptr, &device), "opening the device");
    return device;
}

} // namespace veldra::gpu
