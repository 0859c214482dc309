// Drives the program's own book, backup and settings code for the hostile checks of this
// folder, which kill it, fill its disk and write beside it. Every entry it reports as saved was
// committed; the checks count an entry that a later look does not find as lost.
//
//   hostile-driver init DATA_DIR ENTRIES NOTE_CHARS    a book of that many entries
//   hostile-driver save DATA_DIR COUNT NOTE_CHARS      entries one by one: "saved <number>"
//   hostile-driver backup DATA_DIR ROUNDS              the exit's backup, every time a copy
//   hostile-driver settings DATA_DIR COUNT             settings written one by one
//   hostile-driver start DATA_DIR                      what a start does to the backup folder
//   hostile-driver check DATA_DIR [SAVED_LIST]         "damaged=N lost=N parts=N copies=N"

#include "app/LedgerApp.h"
#include "app/ProblemReport.h"
#include "store/BookBackups.h"
#include "store/BookDatabase.h"
#include "store/BookSnapshot.h"
#include "store/BookTemplate.h"
#include "store/EntryWriter.h"
#include "store/ExitBackup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSet>

#include <cstdio>

namespace {

const QString BookFile = LedgerApp::DefaultBookFileName;

void say(const QString &line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

LedgerApp appAt(const QString &dataDir)
{
    LedgerApp app;
    app.title = LedgerApp::Title;
    app.version = LedgerApp::Version;
    app.dataDir = dataDir;
    app.settingsFile = dataDir + QStringLiteral("/Kelvorsoft.p");
    return app;
}

TypedEntry entry(int i, int noteChars)
{
    return {i % 5 == 0 ? EntryKind::Income : EntryKind::Expense, double(1 + i % 1000),
            QDateTime(QDate(2012, 1, 1).addDays(i % 3000), QTime(12, 0)), QString(noteChars, u'记'),
            QStringLiteral("妈妈")};
}

int init(LedgerApp &app, int entries, int noteChars)
{
    QDir().mkpath(app.bookDir());
    if (!BookTemplate::writeTo(app.pathInBookDir(BookFile)))
        return 1;
    BookDatabase book(app);
    book.setFile(BookFile);
    if (!book.ensureOpen())
        return 1;
    EntryWriter writer(book);
    EntryWriter::Batch batch(writer);
    for (int i = 0; i < entries; ++i) {
        if (batch.add(entry(i, noteChars)) <= 0)
            return 1;
    }
    return batch.commit() ? 0 : 1;
}

int save(LedgerApp &app, int count, int noteChars)
{
    BookDatabase book(app);
    book.setFile(BookFile);
    EntryWriter writer(book);
    int failed = 0;
    for (int i = 0; i < count; ++i) {
        const qint64 number = writer.add(entry(i, noteChars));
        if (number > 0)
            say(QStringLiteral("saved %1").arg(number));
        else
            ++failed;
    }
    say(QStringLiteral("failed %1").arg(failed));
    return 0;
}

int backup(LedgerApp &app, int rounds)
{
    app.settings().write(QStringLiteral("每天只备份一次"), QStringLiteral("假"));
    for (int i = 0; i < rounds; ++i) {
        const ExitBackup::Outcome outcome =
            ExitBackup(app.settings(), app.backupDir()).run(app.pathInBookDir(BookFile), BookFile);
        say(outcome.copy == ExitBackup::Copy::Made ? QStringLiteral("copy made")
                                                   : QStringLiteral("copy failed: ") + outcome.problem);
    }
    return 0;
}

int settings(LedgerApp &app, int count)
{
    int failed = 0;
    for (int i = 0; i < count; ++i) {
        if (!app.settings().write(QStringLiteral("键%1").arg(i % 50), QString(200, u'值') + QString::number(i)))
            ++failed;
    }
    say(QStringLiteral("failed %1").arg(failed));
    return 0;
}

// A book file that the engine reads whole; a settings file is whole when it reads.
bool bookIsWhole(const QString &path)
{
    return BookSnapshot::passesQuickCheck(path);
}

int check(LedgerApp &app, const QString &savedList)
{
    int damaged = 0;
    int lost = 0;
    QSet<qint64> stored;
    {
        // Opened as the program's next start opens it: a kill leaves a hot journal behind, which
        // this rolls back; a read-only look before it would take that for damage.
        BookDatabase book(app);
        book.setFile(BookFile);
        if (book.ensureOpen()) {
            SqlStatement numbers = book.connection().prepare(QStringLiteral("select 我的编号 from home_sz"));
            while (numbers.next())
                stored.insert(numbers.integer(0));
        }
    }
    if (!bookIsWhole(app.pathInBookDir(BookFile)))
        ++damaged;
    QFile saved(savedList);
    if (!savedList.isEmpty() && saved.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : saved.readAll().split('\n')) {
            if (line.startsWith("saved ") && !stored.contains(line.mid(6).trimmed().toLongLong()))
                ++lost;
        }
    }
    int parts = 0;
    int copies = 0;
    const QStringList names = QDir(app.backupDir()).entryList(QDir::Files);
    for (const QString &name : names) {
        if (name.endsWith(QStringLiteral(".part")) || name.endsWith(QStringLiteral(".part-journal"))) {
            ++parts;
        } else if (name.endsWith(QStringLiteral(".mdb"))) {
            ++copies;
            if (!bookIsWhole(app.backupDir() + name))
                ++damaged;
        }
    }
    QFile settingsFile(app.settingsFile);
    if (settingsFile.exists() && !settingsFile.open(QIODevice::ReadOnly))
        ++damaged;
    say(QStringLiteral("damaged=%1 lost=%2 parts=%3 copies=%4").arg(damaged).arg(lost).arg(parts).arg(copies));
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList args = application.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: hostile-driver init|save|backup|settings|start|check DATA_DIR ...\n");
        return 2;
    }
    ProblemReport::setReporter([](const QString &message) { std::fprintf(stderr, "%s\n", qPrintable(message)); });
    const QString command = args.at(1);
    LedgerApp app = appAt(args.at(2));
    const int number = args.value(3).toInt();
    const int noteChars = args.value(4).toInt();
    if (command == QLatin1String("init"))
        return init(app, number, noteChars);
    if (command == QLatin1String("save"))
        return save(app, number, noteChars);
    if (command == QLatin1String("backup"))
        return backup(app, number);
    if (command == QLatin1String("settings"))
        return settings(app, number);
    if (command == QLatin1String("start")) {
        BookBackups(app.backupDir()).removeUnfinishedCopies();
        return 0;
    }
    if (command == QLatin1String("check"))
        return check(app, args.value(3));
    std::fprintf(stderr, "unknown command %s\n", qPrintable(command));
    return 2;
}
