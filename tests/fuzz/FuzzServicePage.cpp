// The list page of the mobile entry service, as any server could send it.

#include "net/ServicePage.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray body(reinterpret_cast<const char *>(data), qsizetype(size));
    const ServicePage page = parseServicePage(decodeServicePage(body));
    if (page.count <= 0 && !page.entries.isEmpty())
        std::abort();
    return 0;
}
