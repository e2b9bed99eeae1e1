/*
 * Keeps secrets through libsecret's blocking calls, where the service and user of a key together
 * identify an entry. Reading, writing and deleting each pass a GError to the library, and the
 * shared helper turns it into the result, so that a failure carries the library's own message.
 */
#include <memory>

#include <libsecret/secret.h>

#include "veldra-base/os/native.hpp"

namespace veldra::os::native {
namespace {

const SecretSchema schema{
    .name = "org.freedesktop.Secret.Generic",
    .flags = SECRET_SCHEMA_NONE,
    .attributes = {{"service", SECRET_SCHEMA_ATTRIBUTE_STRING}, {"username", SECRET_SCHEMA_ATTRIBUTE_STRING}},
};

/// Takes over the error, if there is one.
std::expected<void, std::string> outcome(GError* error) {
    // The message is copied into the result before the error is freed; a null error is success and
    // frees nothing.
    const std::unique_ptr<GError, decltype(&g_error_free)> owned(error, g_error_free);
    if (owned) return std::unexpected(owned->message);
    return {};
}

} // namespace

bool has_credential_store() {
    // The returned service is a reference of our own, so it has to be released.
    SecretService* const service = secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, nullptr);
    if (!service) return false;
    g_object_unref(service);
    return true;
}

std::expected<std::optional<std::string>, std::string> read_credential(const CredentialKey& key) {
    GError* error = nullptr;
    const std::unique_ptr<gchar, decltype(&secret_password_free)> secret(
        secret_password_lookup_sync(&schema, nullptr, &error, "service", key.service.c_str(), "username",
                                    key.user.c_str(), nullptr),
        secret_password_free);
    // A null secret can mean a failure or no entry, so the error is looked at first.
    if (const auto read = outcome(error); !read) return std::unexpected(read.error());
    return secret ? std::optional<std::string>(secret.get()) : std::nullopt;
}

std::expected<void, std::string> write_credential(const CredentialKey& key, const std::string& secret) {
    const std::string label = key.service + " (" + key.user + ")";
    GError* error = nullptr;
    secret_password_store_sync(&schema, SECRET_COLLECTION_DEFAULT, label.c_str(), secret.c_str(), nullptr, &error,
                               "service", key.service.c_str(), "username", key.user.c_str(), nullptr);
    return outcome(error);
}

std::expected<void, std::string> delete_credential(const CredentialKey& key) {
    GError* error = nullptr;
    // The returned flag is also false when nothing matched, so only the error counts as failure.
    secret_password_clear_sync(&schema, nullptr, &error, "service", key.service.c_str(), "username", key.user.c_str(),
                               nullptr);
    return outcome(error);
}

} // namespace veldra::os::native
