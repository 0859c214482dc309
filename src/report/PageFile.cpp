#include "PageFile.h"

#include <QFile>
#include <QFileInfo>

namespace PageFile {

namespace {

WrittenPage failed(const QString &path, const QString &reason)
{
    QFile::remove(path);
    return {path,
            QStringLiteral("报表页面无法写入: ") + QFileInfo(path).absolutePath() + QStringLiteral("\n\n") + reason};
}

WrittenPage outcome(const QString &path, const SafeFileWriter &writer, bool written)
{
    return written ? WrittenPage{path, QString()} : failed(path, writer.errorText());
}

} // namespace

QByteArray bytesOf(const HtmlText &page)
{
    PageBytes bytes;
    bytes += page;
    return bytes.take();
}

WrittenPage write(const QString &path, const HtmlText &page)
{
    return write(path, bytesOf(page));
}

WrittenPage write(const QString &path, const QByteArray &bytes)
{
    SafeFileWriter writer(path, SafeFileWriter::Sync::None);
    return outcome(path, writer, writer.open() && writer.write(bytes) && writer.commit());
}

WrittenPage writeNew(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
        if (file.exists())
            return {path, QString()};
        return {path,
                QStringLiteral("报表页面无法写入: ") + QFileInfo(path).absolutePath() + QStringLiteral("\n\n")
                    + file.errorString()};
    }
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const QString reason = file.errorString();
        file.close();
        return failed(path, reason);
    }
    file.close();
    if (file.error() != QFileDevice::NoError)
        return failed(path, file.errorString());
    return {path, QString()};
}

Stream::Stream(QString path) : m_path(std::move(path)), m_writer(m_path, SafeFileWriter::Sync::None)
{
    m_open = m_writer.open();
}

PageBytes::Sink Stream::sink()
{
    // After a failed write the writer takes nothing more; finish() says why.
    return [this](const QByteArray &bytes) { m_writer.write(bytes); };
}

WrittenPage Stream::finish(const QByteArray &rest)
{
    return outcome(m_path, m_writer, m_open && m_writer.write(rest) && m_writer.commit());
}

} // namespace PageFile
