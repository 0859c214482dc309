// Times encrypted books beside the same books unencrypted, in one run: opening (the key
// derivation included), saving one entry as the editor saves it, the rewrite of the snapshot
// that a long log or the exit brings, the exit's backup copy, a wrong password, and the memory
// an open book takes. Each figure is checked against what the program promises.
//
//     ./scripts/build.sh --target crypto-bench
//     build/bench/crypto-bench [sizes...]        (default 100000 1000000)

#include "BenchBooks.h"
#include "app/LedgerApp.h"
#include "app/Settings.h"
#include "store/BookDatabase.h"
#include "store/EntryWriter.h"
#include "store/ExitBackup.h"
#include "store/encrypted/EncryptedBook.h"
#include "store/encrypted/MemoryBook.h"
#include "store/encrypted/PasswordKdf.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace BenchBooks;

namespace {

// Encrypts the copy and opens it; the wrong-password timing uses a different text.
const QString Password = QStringLiteral("Bench 密码");
// Counts unmet figures; main exits with 1 when any were counted.
int failures = 0;

// Linux only. For the line "VmRSS:    51234 kB" and field "VmRSS:" this returns 51234; it returns
// 0 when the field is absent or the file cannot be read.
long statusKilobytes(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qsizetype(qstrlen(field))).trimmed().split(' ').first().toLong();
    }
    return 0;
}

// One timed call with no warm-up, unlike timeIt.
double elapsedMs(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e6;
}

// With 31 saves this picks index 15, the true middle; with 3 opens it picks the second smallest.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Prints the label padded to 58 columns and counts each unmet figure.
void judge(const char *what, bool met)
{
    std::printf("    %-58s %s\n", what, met ? "met" : "NOT MET");
    if (!met)
        ++failures;
}

// A book of the program, plain or encrypted, in a folder of the bench.
struct OpenBook
{
    // app must stay declared before book: members are initialized in declaration order and book is
    // constructed from app.
    LedgerApp app;
    BookDatabase book{app};

    OpenBook(const QString &dir, const QString &fileName, bool encrypted)
    {
        // app is configured before the book is pointed at fileName. An encrypted book's connection
        // is opened with Password before readHeader, and the open timing ends once readHeader
        // returns.
        app.title = LedgerApp::Title;
        app.dataDir = dir;
        app.settingsFile = dir + QStringLiteral("/settings.p");
        book.setFile(fileName);
        if (encrypted)
            book.connection().openEncrypted(book.path(), Password);
        book.readHeader();
    }
};

// The amount and seconds vary with i, so the 31 saved entries differ. i % 60 keeps the seconds
// valid.
TypedEntry lunch(int i)
{
    return TypedEntry{EntryKind::Expense, 12.5 + i, QDateTime(QDate(2026, 12, 12), QTime(12, 0, i % 60)),
                      QStringLiteral("午饭"), QStringLiteral("自己")};
}

// The book is opened outside the timed lambdas, so only writer.add is measured, 31 times on one
// open book.
double saveOneEntry(const QString &dir, const QString &fileName, bool encrypted)
{
    OpenBook open(dir, fileName, encrypted);
    EntryWriter writer(open.book);
    std::vector<double> times;
    for (int i = 0; i < 31; ++i)
        times.push_back(elapsedMs([&] { writer.add(lunch(i)); }));
    return median(times);
}

void benchSize(int entries)
{
    const Book source = bookOfSize(entries);
    const QString dir = QDir::tempPath() + QStringLiteral("/kelvor-crypto-bench/%1").arg(entries);
    // The bench folder is cleared each time, so both copies start from the cached book.
    QDir(dir).removeRecursively();
    QDir().mkpath(dir + QStringLiteral("/Data"));
    const QString plain = dir + QStringLiteral("/Data/plain.mdb");
    const QString encrypted = dir + QStringLiteral("/Data/encrypted.mdb");
    QFile::copy(source.path, plain);
    QFile::copy(source.path, encrypted);
    {
        // The block ends the MemoryBook's life before the file's size is read and the book is
        // reopened.
        std::unique_ptr<MemoryBook> book;
        QString recovery;
        // If loading or encrypting fails, this size is skipped and counted as one failure.
        if (!MemoryBook::loadPlain(encrypted, &book).ok() || !book->encrypt(Password, &recovery).ok()) {
            std::printf("could not encrypt %s\n", qPrintable(encrypted));
            ++failures;
            return;
        }
    }
    const qint64 fileBytes = QFileInfo(encrypted).size();
    std::printf("\n%d entries: plain %.1f MB, encrypted %.1f MB\n", entries, QFileInfo(plain).size() / 1e6,
                fileBytes / 1e6);

    // Opening: until the header is read and the book can be shown.
    const auto openTime = [&](bool isEncrypted) {
        std::vector<double> times;
        for (int i = 0; i < 3; ++i)
            times.push_back(elapsedMs([&] {
                OpenBook open(dir, isEncrypted ? QStringLiteral("encrypted.mdb") : QStringLiteral("plain.mdb"),
                              isEncrypted);
            }));
        return median(times);
    };
    // The header is read first, so the derivation is timed alone with the book's own parameters.
    EncryptedHeader header;
    EncryptedBook::readHeader(encrypted, &header);
    const double derivation = elapsedMs([&] { header.kdf.derive(Password); });
    const double openPlain = openTime(false);
    const double openEncrypted = openTime(true);
    std::printf("  open:        plain %8.1f ms   encrypted %8.1f ms (key derivation %.0f ms)\n", openPlain,
                openEncrypted, derivation);
    // Times the whole rejection of a wrong password, with the header's key derivation inside
    // checkSecret.
    const double wrong = elapsedMs([&] { EncryptedBook::checkSecret(encrypted, QStringLiteral("wrong")); });
    std::printf("  wrong password answered in %.0f ms\n", wrong);

    const double savePlain = saveOneEntry(dir, QStringLiteral("plain.mdb"), false);
    const double saveEncrypted = saveOneEntry(dir, QStringLiteral("encrypted.mdb"), true);
    std::printf("  save entry:  plain %8.2f ms   encrypted %8.2f ms (median of 31)\n", savePlain, saveEncrypted);

    // The rewrite that a long log brings during work, and the exit's, when the log holds anything.
    double snapshot = 0;
    double closeTime = 0;
    {
        OpenBook open(dir, QStringLiteral("encrypted.mdb"), true);
        // A fresh entry before each timing leaves the log non-empty, so both compact and
        // closeForExit have something to rewrite.
        EntryWriter(open.book).add(lunch(0));
        snapshot = elapsedMs([&] { open.book.connection().memoryBook()->compact(); });
        EntryWriter(open.book).add(lunch(1));
        closeTime = elapsedMs([&] { open.book.closeForExit(); });
    }
    std::printf("  snapshot rewrite %.0f ms; closing with a saved entry %.0f ms\n", snapshot, closeTime);
    const auto backupTime = [&](const QString &fileName) {
        // The setting is written and Bak removed before each timing, so both backups start from
        // the same state.
        Settings settings(dir + QStringLiteral("/settings.p"), LedgerApp::Title);
        settings.write(QStringLiteral("每天只备份一次"), QStringLiteral("假"));
        QDir(dir + QStringLiteral("/Bak")).removeRecursively();
        return elapsedMs([&] {
            ExitBackup(settings, dir + QStringLiteral("/Bak/"))
                .run(dir + QStringLiteral("/Data/") + fileName, fileName);
        });
    };
    const double backupPlain = backupTime(QStringLiteral("plain.mdb"));
    const double backupEncrypted = backupTime(QStringLiteral("encrypted.mdb"));
    std::printf("  exit backup: plain %8.0f ms   encrypted %8.0f ms\n", backupPlain, backupEncrypted);

    // Memory of the open book above the process without it, each in a fresh process.
    const auto memory = [&](bool isEncrypted) {
        // The child runs this binary with --memory-of, so each figure comes from a fresh process.
        // Output that cannot be parsed reads as 0.
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--memory-of"), dir,
                     isEncrypted ? QStringLiteral("encrypted.mdb") : QStringLiteral("plain.mdb")});
        child.waitForFinished(-1);
        return child.readAllStandardOutput().trimmed().toDouble();
    };
    const double memoryPlain = memory(false);
    const double memoryEncrypted = memory(true);
    std::printf("  memory open: plain %8.1f MB   encrypted %8.1f MB\n", memoryPlain / 1e6, memoryEncrypted / 1e6);

    judge("saving one entry within 2x the unencrypted time", saveEncrypted <= 2 * savePlain);
    judge("saving one entry within 10 ms", saveEncrypted <= 10);
    judge("wrong password answered within 1.5 s", wrong <= 1500);
    // A book of up to 100000 entries must open within 1 s; larger books get 3 s.
    if (entries <= 100000)
        judge("opening within 1.0 s, key derivation included", openEncrypted <= 1000);
    else
        judge("opening within 3 s", openEncrypted <= 3000);
    // Closing and the encrypted backup share the exit's budget, so their sum is judged.
    judge("exit with a saved entry and its backup within the exit's 4 s", closeTime + backupEncrypted <= 4000);
    // The allowance is in bytes: a 50 MB encrypted file allows up to 100 MB above the plain
    // figure.
    judge("memory within 2x the file's size above the unencrypted figure",
          memoryEncrypted - memoryPlain <= 2.0 * double(fileBytes));
}

} // namespace

// The memory a book takes once open, in bytes, as the process of the bench sees it.
int printMemoryOf(const QString &dir, const QString &fileName)
{
    // The growth in resident kilobytes around the open, times 1024, gives bytes. The file-name
    // prefix decides whether the book is opened as encrypted.
    const long before = statusKilobytes("VmRSS:");
    OpenBook open(dir, fileName, fileName.startsWith(QStringLiteral("encrypted")));
    std::printf("%.0f\n", double(statusKilobytes("VmRSS:") - before) * 1024);
    return 0;
}

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    // Child mode is checked first, so a --memory-of run prints only its figure.
    if (argc == 4 && qstrcmp(argv[1], "--memory-of") == 0)
        return printMemoryOf(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    QList<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.append(QString::fromLocal8Bit(argv[i]).toInt());
    // With no arguments the defaults apply; an argument that is not a number becomes 0 through
    // toInt.
    if (sizes.isEmpty())
        sizes = {100000, 1000000};
    // Shifting DefaultMemLimit right by 20 turns bytes into MiB.
    std::printf("key derivation: Argon2id, %llu passes over %llu MiB\n",
                static_cast<unsigned long long>(PasswordKdf::DefaultOpsLimit),
                static_cast<unsigned long long>(PasswordKdf::DefaultMemLimit >> 20));
    for (int entries : sizes)
        benchSize(entries);
    std::printf("\n%s\n", failures == 0 ? "every figure met" : "some figures NOT MET");
    return failures == 0 ? 0 : 1;
}
