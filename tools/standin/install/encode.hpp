#pragma once

#include "standin/content/content.hpp"
#include "standin/writers/casc_build.hpp"

#include <vector>

namespace standin {

/// Opens the stand-in's encrypted files. It guards nothing: the per-user folder gets it in its key file.
constexpr TactKey encryption_key{0x5741'4E44'494E'0001, {3, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5, 8, 9, 7, 9, 3}};

/// Adds a small text file `standin/<form>.txt` for every form in which a file can be stored, so that each is in use
/// whatever the other content is.
void add_storage_samples(Content& content);

/// Makes and encodes every file, on all cores. The result is in FileDataID order; an encrypted file is followed by
/// a plain twin for the CDN, whose players have no key file.
std::vector<StoredFile> encode_content(const Content& content);

} // namespace standin
