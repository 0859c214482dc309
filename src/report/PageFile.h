#pragma once

#include "report/HtmlText.h"

#include <QByteArray>
#include <QString>

// Report and export pages as the program writes them: GBK bytes (characters GBK cannot hold
// become "?") with CR LF line ends, replacing the file in one piece.
namespace PageFile {

// The page's bytes: every line end, LF or CR LF, becomes CR LF.
QByteArray bytesOf(const HtmlText &page);

// Writes the page. Pages are made again at every run, so they skip the wait for the disk.
// False when the file could not be written; the old file, if any, is then left as it was.
bool write(const QString &path, const HtmlText &page);

} // namespace PageFile
