#pragma once

#include <atomic>
#include <cstdint>
#include <string_view>

namespace veldra::ecs {

/// The run-time identity of a C++ type, which lets everything below the templates be ordinary code.
class TypeKey {
public:
    explicit constexpr TypeKey(const char* signature) : signature_(signature) {}

    /// A small number, handed out on first use. Safe from any thread.
    std::uint32_t index() const {
        const std::uint32_t index = index_.load(std::memory_order_relaxed);
        return index != 0 ? index : assign_index();
    }
    /// The type's name, for messages.
    std::string_view name() const;

private:
    std::uint32_t assign_index() const;

    const char* signature_;
    mutable std::atomic<std::uint32_t> index_ = 0;
};

template <class T>
constexpr const char* signature_of() {
    return __PRETTY_FUNCTION__;
}

template <class T>
inline constinit TypeKey type_key{signature_of<T>()};

/// Deletes an object whose type the owner has forgotten.
using Deleter = void (*)(void*);

template <class T>
void delete_as(void* object) {
    delete static_cast<T*>(object);
}

/// Owns one heap object of any type.
class Box {
public:
    Box() = default;
    Box(void* object, Deleter deleter) : object_(object), deleter_(deleter) {}
    template <class T>
    explicit Box(T* object) : Box(object, &delete_as<T>) {}
    Box(Box&& other) noexcept : object_(other.object_), deleter_(other.deleter_) { other.object_ = nullptr; }
    Box& operator=(Box&& other) noexcept;
    ~Box();

    void* get() const { return object_; }

private:
    void* object_ = nullptr;
    Deleter deleter_ = nullptr;
};

} // namespace veldra::ecs
