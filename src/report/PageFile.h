#pragma once

#include "platform/SafeFileWriter.h"
#include "report/HtmlText.h"
#include "report/PageBytes.h"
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
// The same for a page built as the bytes of its file (PageBytes).
WrittenPage write(const QString &path, const QByteArray &bytes);

// Writes a page that is not there yet, such as a day's placeholder, in place: as it replaces
// nothing, it needs no copy first, which matters for thousands of small pages. A page that
// could not be written whole is removed; one that is there already stays as it is.
WrittenPage writeNew(const QString &path, const QByteArray &bytes);

// A page written while it is built: its bytes go to a new copy of the file in pieces (the sink
// of its PageBytes), and the copy replaces the page when it is finished whole, as write() does.
class Stream
{
public:
    explicit Stream(QString path);

    PageBytes::Sink sink();
    // Writes the rest of the page and puts the page in place.
    WrittenPage finish(const QByteArray &rest);

private:
    QString m_path;
    SafeFileWriter m_writer;
    bool m_open = false;
};

} // namespace PageFile
