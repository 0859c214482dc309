#pragma once

#include "net/VersionInfo.h"
#include "net/WebClientOptions.h"

#include <QByteArray>
#include <QUrl>

// The version file "/ver/homever.txt" on the update host: GBK text in INI form, its keys in the
// section named by the product title. Nothing here touches a window, so it runs on a worker.
namespace VersionFile {

QUrl address();

// The fields read from the body of the file (up to its first zero byte). A body without the
// section, or one that cannot be read, gives empty fields.
VersionInfo read(const QByteArray &body);

// Fetches and reads the file; empty fields when the host cannot be reached or answers with an
// error page. Blocks the calling thread.
VersionInfo fetch(const WebClientOptions &options = {});

} // namespace VersionFile
