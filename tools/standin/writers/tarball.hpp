#pragma once

#include "veldra-base/bytes.hpp"

#include <map>
#include <string>

namespace standin {

/// A gzip-compressed tar archive of files given by their paths, as a code host serves a repository.
veldra::Bytes write_tarball(const std::map<std::string, veldra::Bytes>& files);

} // namespace standin
