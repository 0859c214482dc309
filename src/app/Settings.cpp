#include "Settings.h"

#include "app/ProblemReport.h"
#include "app/TextHelpers.h"
#include "platform/FileStamp.h"
#include "platform/GbkCodec.h"
#include "platform/SafeFileWriter.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>

#include <optional>

namespace {

// One line of the file as raw bytes, without its line ending.
struct Line
{
    QByteArray bytes;
    QByteArray ending;
};

QList<Line> splitLines(const QByteArray &content)
{
    QList<Line> lines;
    qsizetype start = 0;
    while (start < content.size()) {
        qsizetype end = content.indexOf('\n', start);
        Line line;
        if (end < 0) {
            line.bytes = content.mid(start);
            start = content.size();
        } else {
            line.bytes = content.mid(start, end - start);
            line.ending = "\n";
            start = end + 1;
        }
        if (line.bytes.endsWith('\r')) {
            line.bytes.chop(1);
            line.ending.prepend('\r');
        }
        lines.append(line);
    }
    return lines;
}

std::optional<QString> sectionNameOf(const QByteArray &line)
{
    const QByteArray trimmed = line.trimmed();
    if (!trimmed.startsWith('['))
        return std::nullopt;
    const qsizetype close = trimmed.lastIndexOf(']');
    if (close < 0)
        return std::nullopt;
    return GbkCodec::decode(trimmed.mid(1, close - 1)).trimmed();
}

// The key of a "key=value" line; '=' is never part of a GBK double-byte character.
std::optional<QString> keyOf(const QByteArray &line)
{
    const qsizetype equals = line.indexOf('=');
    if (equals < 0)
        return std::nullopt;
    return GbkCodec::decode(line.left(equals)).trimmed();
}

QByteArray rawValueOf(const QByteArray &line)
{
    QByteArray value = line.mid(line.indexOf('=') + 1).trimmed();
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    return value;
}

// Cuts a GBK text to at most the given number of bytes without splitting a character.
QByteArray cutGbk(const QByteArray &bytes, qsizetype limit)
{
    if (bytes.size() <= limit)
        return bytes;
    qsizetype i = 0;
    while (i < limit) {
        const auto byte = static_cast<unsigned char>(bytes.at(i));
        const qsizetype width = byte >= 0x81 && byte <= 0xFE ? 2 : 1;
        if (i + width > limit)
            break;
        i += width;
    }
    return bytes.left(i);
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QByteArray readWholeFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QString lookupName(const QString &name)
{
    return name.toCaseFolded();
}

// The values of a file, by section and key (both without regard to case); the first of a
// repeated key wins.
using ParsedValues = QHash<QString, QHash<QString, QString>>;

ParsedValues parse(const QByteArray &content)
{
    ParsedValues values;
    QHash<QString, QString> *section = nullptr;
    for (const Line &line : splitLines(content)) {
        if (const auto name = sectionNameOf(line.bytes)) {
            section = &values[lookupName(*name)];
            continue;
        }
        const auto key = section ? keyOf(line.bytes) : std::nullopt;
        if (key && !section->contains(lookupName(*key)))
            section->insert(lookupName(*key),
                            GbkCodec::decode(cutGbk(rawValueOf(line.bytes), Settings::MaxValueBytes)));
    }
    return values;
}

// Every window reads its settings when it opens; the file is parsed again only after it changed.
struct ParsedFile
{
    FileStamp stamp;
    ParsedValues values;
};

QMutex parsedFilesMutex;
QHash<QString, ParsedFile> parsedFiles;

// Files read once under a name of their own (each update check's copy of the version file) are
// gone soon after; what was kept of them is dropped before another file is taken in, so that the
// kept values never grow with the number of files ever read.
void forgetRemovedFiles()
{
    for (auto it = parsedFiles.begin(); it != parsedFiles.end();) {
        if (QFileInfo::exists(it.key()))
            ++it;
        else
            it = parsedFiles.erase(it);
    }
}

} // namespace

Settings::Settings(QString filePath, QString section) : m_filePath(std::move(filePath)), m_section(std::move(section))
{ }

QString Settings::read(const QString &key, const QString &defaultValue) const
{
    QMutexLocker lock(&parsedFilesMutex);
    // The stamp is taken before reading, so a change made while reading is seen next time.
    const FileStamp stamp = FileStamp::of(m_filePath);
    if (!parsedFiles.contains(m_filePath))
        forgetRemovedFiles();
    ParsedFile &parsed = parsedFiles[m_filePath];
    if (!(parsed.stamp == stamp) || !stamp.exists) {
        parsed.stamp = stamp;
        parsed.values = stamp.exists ? parse(readWholeFile(m_filePath)) : ParsedValues();
    }
    const auto section = parsed.values.constFind(lookupName(m_section));
    if (section == parsed.values.constEnd())
        return defaultValue;
    return section->value(lookupName(key), defaultValue);
}

bool Settings::readFlag(const QString &key, bool defaultValue) const
{
    return read(key, flagText(defaultValue)) == Keys::On;
}

bool Settings::readFlag(const SettingKey &key) const
{
    return read(key) == Keys::On;
}

double Settings::readNumber(const QString &key, const QString &defaultValue) const
{
    return parseNumber(read(key, defaultValue));
}

bool Settings::write(const QString &key, const QString &value) const
{
    QString cleanValue = value;
    cleanValue.replace(u'\r', u' ').replace(u'\n', u' ');
    const QByteArray newLine = GbkCodec::encode(key) + '=' + GbkCodec::encode(cleanValue);

    QMutexLocker lock(&parsedFilesMutex);
    QList<Line> lines = splitLines(readWholeFile(m_filePath));
    qsizetype sectionAt = -1;
    qsizetype lastKeyAt = -1;
    qsizetype replaceAt = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (const auto section = sectionNameOf(lines[i].bytes)) {
            if (sectionAt >= 0 && replaceAt < 0)
                break; // the section ended without the key
            sectionAt = sameName(*section, m_section) ? i : -1;
            lastKeyAt = i;
            continue;
        }
        if (sectionAt < 0)
            continue;
        const auto lineKey = keyOf(lines[i].bytes);
        if (!lineKey)
            continue;
        lastKeyAt = i;
        if (sameName(*lineKey, key)) {
            replaceAt = i;
            break;
        }
    }

    // The last line of a file may lack its line break, or end in a carriage return alone, which
    // is no line break when the file is read; a line written after it must not join it.
    const QByteArray crlf("\r\n");
    auto endLine = [&crlf](Line &line) {
        if (!line.ending.endsWith('\n'))
            line.ending = crlf;
    };
    if (replaceAt >= 0) {
        lines[replaceAt].bytes = newLine;
    } else if (sectionAt >= 0) {
        endLine(lines[lastKeyAt]);
        lines.insert(lastKeyAt + 1, Line{newLine, crlf});
    } else {
        if (!lines.isEmpty())
            endLine(lines.last());
        lines.append(Line{'[' + GbkCodec::encode(m_section) + ']', crlf});
        lines.append(Line{newLine, crlf});
    }
    if (replaceAt >= 0 || sectionAt >= 0)
        endLine(lines[replaceAt >= 0 ? replaceAt : lastKeyAt + 1]);

    QByteArray content;
    for (const Line &line : std::as_const(lines))
        content += line.bytes + line.ending;

    QString failure;
    if (!SafeFileWriter::writeFile(m_filePath, content, SafeFileWriter::Sync::ToDisk, &failure,
                                   QStringLiteral("设置"))) {
        lock.unlock();
        ProblemReport::tell(failure);
        return false;
    }
    parsedFiles.insert(m_filePath, ParsedFile{FileStamp::of(m_filePath), parse(content)});
    return true;
}

bool Settings::writeFlag(const QString &key, bool on) const
{
    return write(key, flagText(on));
}

QString Settings::flagText(bool on)
{
    return on ? Keys::On : Keys::Off;
}
