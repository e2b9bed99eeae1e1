#pragma once

#include "veldra-engine/gpu/vulkan.hpp"

#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace veldra::gpu {

/// Whether Vulkan's validation layer is there to be asked for. Wine, for one, has none for Windows programs.
bool validation_layer_installed();

/// The connection to the system's Vulkan loader.
class Instance {
public:
    /// `extensions` are those that the window system needs. With `validate`, the validation layer checks every call.
    Instance(std::vector<const char*> extensions, bool validate);
    Instance(const Instance&) = delete;
    Instance& operator=(const Instance&) = delete;
    ~Instance();

    VkInstance handle() const { return instance_; }

    /// The first error that the validation layer has found, if any. Safe from any thread.
    std::optional<std::string> validation_error() const;

private:
    static VKAPI_ATTR VkBool32 VKAPI_CALL on_message(VkDebugUtilsMessageSeverityFlagBitsEXT severity,
                                                     VkDebugUtilsMessageTypeFlagsEXT type,
                                                     const VkDebugUtilsMessengerCallbackDataEXT* data, void* self);

    VkInstance instance_ = VK_NULL_HANDLE;
    VkDebugUtilsMessengerEXT messenger_ = VK_NULL_HANDLE;
    mutable std::mutex mutex_;
    std::optional<std::string> validation_error_;
};

} // namespace veldra::gpu
