#pragma once

// libsodium, the one source of the program's ciphers, hashes, key derivation and random bytes.
namespace Sodium {

// Prepares the library once; false when it cannot run here (nothing may be encrypted then).
bool ready();

} // namespace Sodium
