// SHA-256 and the random secrets of the online services: install keys, player tokens, ids.
//
// The game sends an install key's hash with its analytics and the services keep only hashes of
// keys and tokens, so both sides hash the same way here. Secrets come from the kernel's CSPRNG.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Engine::Services {

std::array<std::uint8_t, 32> Sha256(std::string_view data);
// The digest as 64 lower-case hex digits.
std::string Sha256Hex(std::string_view data);

// `bytes` random bytes from the kernel's CSPRNG as lower-case hex (twice as many digits). Throws
// std::runtime_error when the kernel has none to give, which a running Linux never does.
std::string RandomHex(std::size_t bytes);

// A new install key: made once per install and kept in the profile; it signs the install in.
inline std::string NewInstallKey() { return RandomHex(32); }

}  // namespace Engine::Services
