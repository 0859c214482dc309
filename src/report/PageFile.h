#pragma once

#include "report/HtmlText.h"
#include "report/WrittenPage.h"

#include <QByteArray>
#include <QString>

// Report and export pages as the program writes them: GBK bytes (characters GBK cannot hold
// become "?") with CR LF line ends, replacing the file in one piece.
namespace PageFile {

// The page's bytes: every line end, LF or CR LF, becomes CR LF.
QByteArray bytesOf(const HtmlText &page);

// Writes the page. Pages are made again at every run, so they skip the wait for the disk.
// When the page cannot be written, an older page of that name is removed, so that no view
// shows it as the new one, and the error names the folder: the pages of one report fail
// together, and the user is told once.
WrittenPage write(const QString &path, const HtmlText &page);

} // namespace PageFile
