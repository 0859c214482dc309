/*
 * Builds the empty book once in an in-memory database: the schema's statements, a header row with
 * the default name and an empty pass, and one empty notepad row. The database is serialized to
 * bytes, which are cached for the whole process, and writeTo hands that image to SafeFileWriter
 * with a sync to disk.
 */
#include "BookTemplate.h"

#include "platform/SafeFileWriter.h"
#include "store/BookSchema.h"

#include <sqlite3.h>

#include <memory>

namespace BookTemplate {

namespace {

struct DatabaseCloser
{
    void operator()(sqlite3 *db) const { sqlite3_close_v2(db); }
};

// Stops at the first failing statement; the caller then gives up the whole image.
bool runAll(sqlite3 *db, const QStringList &statements)
{
    for (const QString &statement : statements) {
        if (sqlite3_exec(db, statement.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
            return false;
    }
    return true;
}

QByteArray buildImage()
{
    sqlite3 *raw = nullptr;
    if (sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        // A failed open may still give a handle, which has to be closed.
        sqlite3_close_v2(raw);
        return {};
    }
    std::unique_ptr<sqlite3, DatabaseCloser> db(raw);
    QStringList statements = BookSchema::newBookStatements();
    statements +=
        QStringLiteral("INSERT INTO home_zbname (name, pass) VALUES ('%1', '')").arg(BookSchema::DefaultBookName);
    statements += QStringLiteral("INSERT INTO home_texts (MyTexts, ModifyTime, Mypass) VALUES ('', '', '')");
    if (!runAll(db.get(), statements))
        return {};

    sqlite3_int64 size = 0;
    // With flags 0, serialize returns a fresh buffer that the caller owns; it is freed with
    // sqlite3_free after being copied into the QByteArray.
    std::unique_ptr<unsigned char, decltype(&sqlite3_free)> bytes(sqlite3_serialize(db.get(), "main", &size, 0),
                                                                  &sqlite3_free);
    if (!bytes)
        return {};
    return QByteArray(reinterpret_cast<const char *>(bytes.get()), qsizetype(size));
}

} // namespace

QByteArray image()
{
    // Built on the first call; a failed build caches an empty array, so later calls fail the same
    // way without building again.
    static const QByteArray cached = buildImage();
    return cached;
}

bool writeTo(const QString &path, QString *userMessage)
{
    const QByteArray bytes = image();
    if (bytes.isEmpty()) {
        if (userMessage)
            *userMessage = QStringLiteral("账本模板无法生成: ") + path;
        return false;
    }
    return SafeFileWriter::writeFile(path, bytes, SafeFileWriter::Sync::ToDisk, userMessage, QStringLiteral("账本"));
}

} // namespace BookTemplate
