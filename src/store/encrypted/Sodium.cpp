#include "Sodium.h"

#include <sodium.h>

namespace Sodium {

bool ready()
{
    // sodium_init is safe to call from several threads; its answer does not change.
    static const bool initialised = sodium_init() >= 0;
    return initialised;
}

} // namespace Sodium
