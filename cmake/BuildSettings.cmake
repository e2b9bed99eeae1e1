# What a publisher decides when building the game. The values reach the code through src/shell/build_info.hpp.

set(HALVORIA_DOMAIN "halvoria.invalid" CACHE STRING "Domain of the game's own server")
set(HALVORIA_UPDATE_KEY "" CACHE STRING "Ed25519 public key of releases, in hexadecimal; without it no update is accepted")
set(HALVORIA_BUILD_STAMP "" CACHE STRING "Number that orders releases; by default the Unix time of the commit built")
set(HALVORIA_BUILD_ID "" CACHE STRING "Twelve hexadecimal digits that name the build; by default derived from the stamp")
set(HALVORIA_SANITIZE "" CACHE STRING "Sanitizers to build with, as for -fsanitize")
option(HALVORIA_FUZZ "Build the libFuzzer driver (needs clang)" OFF)
