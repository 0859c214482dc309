// Encrypted book files as a damaged disk, a cut copy or a hostile hand could leave them: the
// reader takes the header, and when its key derivation is cheap (as in the seeds, whose password
// is "fuzz") opens the whole book with that password. Whatever the bytes, nothing is read beyond
// the file, and a file that is refused is left exactly as it was.

#include "store/encrypted/EncryptedBook.h"
#include "store/encrypted/MemoryBook.h"
#include "store/encrypted/PasswordKdf.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <sqlite3.h>

#include <cstdint>
#include <cstdlib>

namespace {

const QString SeedPassword = QStringLiteral("fuzz");
// A derivation this cheap is tried; dearer ones (a fuzzed cost) would only make the run slow.
constexpr quint64 CheapMemLimit = 64 * 1024;
constexpr quint64 CheapOpsLimit = 2;

QString bookPath()
{
    static const QString path = [] {
        const QString base = QDir("/dev/shm").exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
        const QString dir = base + QStringLiteral("/kelvor-fuzz-encrypted-%1").arg(QCoreApplication::applicationPid());
        QDir().mkpath(dir);
        return dir + QStringLiteral("/book.mdb");
    }();
    return path;
}

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = bookPath();
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(input) != input.size())
            std::abort();
    }
    EncryptedHeader header;
    if (!EncryptedBook::readHeader(path, &header).ok() || header.kdf.memLimit > CheapMemLimit
        || header.kdf.opsLimit > CheapOpsLimit)
        return 0;

    std::unique_ptr<MemoryBook> book;
    if (!MemoryBook::open(path, SeedPassword, &book).ok()) {
        if (contentOf(path) != input)
            std::abort();
        return 0;
    }
    // What opens was sealed with the key: it reads as the book it was.
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(book->db(), "SELECT count(*) FROM home_sz", -1, &statement, nullptr) == SQLITE_OK)
        sqlite3_step(statement);
    sqlite3_finalize(statement);
    return 0;
}
