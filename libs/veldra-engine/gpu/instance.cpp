/*
 * Loads the Vulkan library, creates the instance and, when asked to validate, sends the validation
 * layer's messages to the log. The order is fixed: the loader first gives the few functions that
 * need no instance, then the instance is created, and only then are the functions that take one
 * loaded. The callback can run on whichever thread makes a Vulkan call, so the first error is kept
 * behind a mutex, from where `validation_error` copies it.
 */
#include "veldra-engine/gpu/instance.hpp"

#include <algorithm>
#include <string_view>

#include "veldra-base/log.hpp"

namespace veldra::gpu {
namespace {

constexpr Logger logger{"veldra_engine::gpu"};
constexpr const char* validation_layer = "VK_LAYER_KHRONOS_validation";

// The static runs `volkInitialize` once, even if several threads arrive together, and later calls
// get the same result, a failure included.
VkResult load_vulkan() {
    static const VkResult loaded = volkInitialize();
    return loaded;
}

} // namespace

bool validation_layer_installed() {
    if (load_vulkan() != VK_SUCCESS) return false;
    std::uint32_t count = 0;
    if (vkEnumerateInstanceLayerProperties(&count, nullptr) != VK_SUCCESS) return false;
    std::vector<VkLayerProperties> layers(count);
    // `VK_INCOMPLETE` is greater than `VK_SUCCESS`, so a list that grew between the two calls is
    // still searched; errors are negative. The resize drops entries that a shorter list left
    // blank.
    if (vkEnumerateInstanceLayerProperties(&count, layers.data()) < VK_SUCCESS) return false;
    layers.resize(count);
    return std::ranges::any_of(
        layers, [](const VkLayerProperties& layer) { return std::string_view(layer.layerName) == validation_layer; });
}

Instance::Instance(std::vector<const char*> extensions, bool validate) {
    check(load_vulkan(), "loading the Vulkan library");

    // The ordinary checks leave out missing barriers, the faults that a software device hides best.
    const VkValidationFeatureEnableEXT hazards = VK_VALIDATION_FEATURE_ENABLE_SYNCHRONIZATION_VALIDATION_EXT;
    const VkValidationFeaturesEXT checks{.sType = VK_STRUCTURE_TYPE_VALIDATION_FEATURES_EXT,
                                         .enabledValidationFeatureCount = 1,
                                         .pEnabledValidationFeatures = &hazards};
    if (validate) {
        extensions.insert(extensions.end(),
                          {VK_EXT_DEBUG_UTILS_EXTENSION_NAME, VK_EXT_VALIDATION_FEATURES_EXTENSION_NAME});
    }
    const VkApplicationInfo application{
        .sType = VK_STRUCTURE_TYPE_APPLICATION_INFO, .pEngineName = "veldra", .apiVersion = VK_API_VERSION_1_3};
    // `checks` is read during `vkCreateInstance` and has to live until it returns. With a layer
    // count of 0 the names are ignored.
    const VkInstanceCreateInfo info{.sType = VK_STRUCTURE_TYPE_INSTANCE_CREATE_INFO,
                                    .pNext = validate ? &checks : nullptr,
                                    .pApplicationInfo = &application,
                                    .enabledLayerCount = validate ? 1u : 0u,
                                    .ppEnabledLayerNames = &validation_layer,
                                    .enabledExtensionCount = count_of(extensions),
                                    .ppEnabledExtensionNames = extensions.data()};
    check(vkCreateInstance(&info, nullptr, &instance_),
          validate ? "starting Vulkan with the validation layer" : "starting Vulkan");
    // Fetches the functions that need an instance, among them those that make the messenger and
    // destroy the instance.
    volkLoadInstance(instance_);
    if (!validate) return;

    // The messenger holds `this`, so the object must keep its address for as long as the messenger
    // lives.
    const VkDebugUtilsMessengerCreateInfoEXT messenger{.sType = VK_STRUCTURE_TYPE_DEBUG_UTILS_MESSENGER_CREATE_INFO_EXT,
                                                       .messageSeverity =
                                                           VK_DEBUG_UTILS_MESSAGE_SEVERITY_WARNING_BIT_EXT |
                                                           VK_DEBUG_UTILS_MESSAGE_SEVERITY_ERROR_BIT_EXT,
                                                       .messageType = VK_DEBUG_UTILS_MESSAGE_TYPE_VALIDATION_BIT_EXT,
                                                       .pfnUserCallback = on_message,
                                                       .pUserData = this};
    check(vkCreateDebugUtilsMessengerEXT(instance_, &messenger, nullptr, &messenger_), "listening to validation");
}

Instance::~Instance() {
    // The messenger belongs to the instance and has to go first. Without validation it is null.
    if (messenger_) vkDestroyDebugUtilsMessengerEXT(instance_, messenger_, nullptr);
    vkDestroyInstance(instance_, nullptr);
}

std::optional<std::string> Instance::validation_error() const {
    const std::scoped_lock lock(mutex_);
    return validation_error_;
}

VkBool32 Instance::on_message(VkDebugUtilsMessageSeverityFlagBitsEXT severity, VkDebugUtilsMessageTypeFlagsEXT,
                              const VkDebugUtilsMessengerCallbackDataEXT* data, void* self) {
    const bool is_error = severity == VK_DEBUG_UTILS_MESSAGE_SEVERITY_ERROR_BIT_EXT;
    logger.log(is_error ? LogLevel::Error : LogLevel::Warn, "validation: {}", data->pMessage);
    auto& instance = *static_cast<Instance*>(self);
    const std::scoped_lock lock(instance.mutex_);
    // Later errors and all warnings reach the log alone.
    if (is_error && !instance.validation_error_) instance.validation_error_ = data->pMessage;
    // `VK_FALSE` lets the Vulkan call that caused the message go on.
    return VK_FALSE;
}

} // namespace veldra::gpu
