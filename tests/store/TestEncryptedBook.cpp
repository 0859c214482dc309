/*
 * Exercises encrypted book files, which hold a header, a snapshot sealed in blocks, and a log of
 * sealed records added as each statement commits. The helpers build a plain book from the template
 * and encrypt it through MemoryBook the way setting a password does. They read back the notes and
 * the stored hash either through MemoryBook::open or with plain sqlite3. inChild forks a child
 * that keeps its book open and exits without clean-up, or is killed at a BookWriteSteps step, so a
 * crash can be replayed; Layout finds block and log offsets from the header so single bytes can be
 * flipped, cut, swapped or dropped. The tests check which secrets open a book, what survives
 * crashes and damage, and that no clear text reaches the disk.
 */
#include "FileContents.h"
#include "FileSizeLimit.h"
#include "TempHome.h"
#include "db/Transaction.h"
#include "store/BookConnection.h"
#include "store/BookSnapshot.h"
#include "store/BookTemplate.h"
#include "store/PasswordHash.h"
#include "store/encrypted/BookWriteSteps.h"
#include "store/encrypted/EncryptedBook.h"
#include "store/encrypted/EncryptedBookFormat.h"
#include "store/encrypted/MemoryBook.h"
#include "store/encrypted/PasswordKdf.h"
#include "store/encrypted/RecoveryKey.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTest>
#include <QtEndian>

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <optional>

using Kind = BookFileError::Kind;
using Step = BookWriteSteps::Step;
// Declaring both enums as metatypes lets them be QTest data columns read with QFETCH.
Q_DECLARE_METATYPE(Kind)
Q_DECLARE_METATYPE(Step)

namespace {

// Mixed case plus a non-ASCII letter, so the case-insensitive opening is tested on more than
// ASCII.
const QString Password = QStringLiteral("Family-Secret 家");
// A distinctive text that the raw files on disk are searched for. It must never be found there.
const QString Secret = QStringLiteral("秘密的早饭备注XYZ");

// Runs a statement on the book as the program's engine layer does: the committed change is
// saved before the statement counts as done.
bool run(MemoryBook &book, const QString &sql)
{
    // settle() saves the committed change to the file. run fails when the save fails even if the
    // statement itself succeeded, which failedSaveIsUndoneInMemory relies on.
    return sqlite3_exec(book.db(), sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK && book.settle();
}

// The note is pasted into the SQL text unquoted, so callers pass only texts without single quotes.
QString addNote(const QString &note)
{
    return QStringLiteral("insert into home_sz(我的日期, 我的支出, 我的收入, 我的备注, 我的操作员) "
                          "values ('2012/05/06 21:03:07', 3, 0, '%1', '自己')")
        .arg(note);
}

// Collects the first column of each row as text. A NULL column becomes an empty string.
QStringList rows(sqlite3 *db, const QString &sql)
{
    QStringList values;
    sqlite3_stmt *statement = nullptr;
    sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &statement, nullptr);
    while (sqlite3_step(statement) == SQLITE_ROW)
        values.append(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0))));
    sqlite3_finalize(statement);
    return values;
}

QStringList noteTexts(sqlite3 *db)
{
    return rows(db, QStringLiteral("select 我的备注 from home_sz order by 我的编号"));
}

// The entry number is kept with each note, so the tests can see which numbers survive a deletion
// or a torn record, and which number comes next.
QStringList notesOf(sqlite3 *db)
{
    return rows(db, QStringLiteral("select 我的编号 || ':' || 我的备注 from home_sz order by 我的编号"));
}

// What a book file holds, opened as the program would: its notes and its stored password, or
// nothing when it does not open with that secret.
struct BookState
{
    QStringList notes;
    QString storedPassword;
    // The defaulted comparison lets QCOMPARE compare whole optional states.
    bool operator==(const BookState &) const = default;
};

// Any failure to open with the given secret gives nullopt. value(0) gives an empty password when
// the header table has no row.
std::optional<BookState> encryptedState(const QString &path, const QString &typed)
{
    std::unique_ptr<MemoryBook> book;
    if (!MemoryBook::open(path, typed, &book).ok())
        return std::nullopt;
    return BookState{notesOf(book->db()), rows(book->db(), QStringLiteral("select pass from home_zbname")).value(0)};
}

std::optional<BookState> plainState(const QString &path)
{
    sqlite3 *db = nullptr;
    std::optional<BookState> state;
    // An encrypted file is not a readable SQLite database, so the query fails, pass is empty and
    // the result stays nullopt. close runs in both branches because sqlite3_open_v2 can hand back
    // a handle even when it fails.
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        const QStringList pass = rows(db, QStringLiteral("select pass from home_zbname"));
        if (!pass.isEmpty())
            state = BookState{notesOf(db), pass.first()};
    }
    sqlite3_close(db);
    return state;
}

// A plain book with the template's tables and the given entries.
void writePlainBook(const QString &path, const QStringList &notes)
{
    // Each note is inserted in its own autocommit statement, so entry numbers start at 1 in the
    // order given.
    QVERIFY(BookTemplate::writeTo(path));
    sqlite3 *db = nullptr;
    QCOMPARE(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    for (const QString &note : notes)
        QCOMPARE(sqlite3_exec(db, addNote(note).toUtf8().constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

// Encrypts the plain book at path as setting its password does: the password's hash goes into
// the header row and the file is replaced by the encrypted book in one step.
std::unique_ptr<MemoryBook> setPassword(const QString &path, const QString &password, QString *recovery = nullptr)
{
    std::unique_ptr<MemoryBook> book;
    if (!MemoryBook::loadPlain(path, &book).ok())
        return nullptr;
    const QString hash = PasswordHash::hash(password);
    QString recoveryText;
    // The hash is stored before encrypting, so the first encrypted snapshot already holds it. The
    // returned book is still open, and while it lives other opens of the file see the book as in
    // use.
    if (!run(*book, QStringLiteral("update home_zbname set pass = '%1'").arg(hash))
        || !book->encrypt(password, &recoveryText).ok())
        return nullptr;
    if (recovery)
        *recovery = recoveryText;
    return book;
}

// Runs work in a child process on a book that it keeps open, and ends it as if the machine
// stopped (no clean-up) after it, or kills it at the given step. The exit status of work, or -1
// when it was killed.
int inChild(const std::function<int(std::unique_ptr<MemoryBook> &)> &work, std::optional<Step> killAt = std::nullopt)
{
    // In the child, the observer raises SIGKILL when the named step is reached. With no killAt,
    // the work runs to its end.
    const pid_t pid = fork();
    if (pid == 0) {
        BookWriteSteps::setObserver([killAt](Step step) {
            if (killAt && step == *killAt)
                std::raise(SIGKILL);
        });
        // Never closed: closing would save a new snapshot, which a crash does not.
        auto *kept = new std::unique_ptr<MemoryBook>;
        // The child returns codes rather than using QVERIFY, because a failure recorded in the
        // child would not reach the parent's test log.
        _exit(work(*kept));
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal did not exit normally, so the result is -1. That is how the crash
    // tests tell a kill from a finished run.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

QByteArray flipped(QByteArray bytes, qsizetype at)
{
    // XOR with 0x40 changes exactly one bit. The array is taken by value, so the caller's copy
    // stays unchanged.
    bytes[at] = char(bytes.at(at) ^ 0x40);
    return bytes;
}

// Offsets in an encrypted book file, read from its header.
struct Layout
{
    // The fields stay 0 when the header cannot be read.
    qsizetype headerSize = 0;
    qsizetype blockSize = 0; // sealed size of a whole block
    qsizetype logStart = 0;

    explicit Layout(const QString &path)
    {
        EncryptedHeader header;
        if (!EncryptedBook::readHeader(path, &header).ok())
            return;
        headerSize = header.size();
        blockSize = qsizetype(header.blockSize) + EncryptedBookFormat::SealOverhead;
        // The block count is snapshotSize divided by blockSize, rounded up: with a snapshot of 150
        // bytes and blocks of 64 there are 3 blocks, and the log starts at headerSize + 150 + 3 *
        // SealOverhead. Only the last block may be short.
        const qsizetype blocks = qsizetype((header.snapshotSize + header.blockSize - 1) / header.blockSize);
        logStart = headerSize + qsizetype(header.snapshotSize) + blocks * EncryptedBookFormat::SealOverhead;
    }
    qsizetype recordSize(const QByteArray &file, qsizetype at) const
    {
        // A record starts with a 4-byte little-endian length that does not count the record
        // header. at must be the start of a record.
        return EncryptedBookFormat::RecordHeaderSize + qFromLittleEndian<quint32>(file.constData() + at);
    }
};

// Every file under the folder whose bytes hold the text, or the header of a plain SQLite file.
QStringList filesShowing(const QString &dir, const QByteArray &text)
{
    QStringList found;
    // Hidden files and subfolders are included, so journals, temporary files and copies under Bak
    // are searched too.
    QDirIterator files(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        const QByteArray bytes = contentOf(path);
        // Finding the SQLite header string means some plain, unencrypted database was left on
        // disk.
        if (bytes.contains(text) || bytes.contains("SQLite format 3"))
            found.append(path);
    }
    return found;
}

// Files this process holds open that no folder shows: SQLite's temporary files are such.
QStringList unnamedOpenFiles()
{
    QStringList found;
    // Uses Linux's /proc/self/fd, where each entry links to the file it has open.
    for (const QFileInfo &fd : QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::System | QDir::Files)) {
        const QString target = fd.symLinkTarget();
        // " (deleted)" marks a file removed from its folder while still open, and SQLite's default
        // temporary file names carry the etilqs prefix.
        if (target.endsWith(QStringLiteral(" (deleted)")) || target.contains(QStringLiteral("etilqs")))
            found.append(target);
    }
    return found;
}

} // namespace

class TestEncryptedBook : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void recoveryKeyReadsBackAsTyped_data();
    void recoveryKeyReadsBackAsTyped();
    void opensWithPasswordInAnyCaseOrRecoveryKey_data();
    void opensWithPasswordInAnyCaseOrRecoveryKey();
    void savedTransactionsSurviveACrash();
    void recordCutShortByACrashIsDropped_data();
    void recordCutShortByACrashIsDropped();
    void damagedFileIsRefusedAndLeftAsItWas_data();
    void damagedFileIsRefusedAndLeftAsItWas();
    void everyByteOfTheFileIsChecked();
    void anotherProgramIsToldTheBookIsInUse();
    void passwordChangeIsWholeAfterACrashAtAnyStep_data();
    void passwordChangeIsWholeAfterACrashAtAnyStep();
    void failedSaveIsUndoneInMemory();
    void changesOnlyASnapshotHoldsRewriteIt_data();
    void changesOnlyASnapshotHoldsRewriteIt();
    void nothingOfTheBookIsWrittenInClear();
    void engineLayerSavesBeforeTheCommitReturns();
    void copyOfAnEncryptedBookIsTheSameBookEncrypted();
};

void TestEncryptedBook::initTestCase()
{
    // Makes each key derivation cheap, because these tests open books many times.
    PasswordKdf::useLowestCostForTests();
}

void TestEncryptedBook::recoveryKeyReadsBackAsTyped_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    // The key is made new for each run of the data function, so every row is built from the same
    // key.
    const QString key = RecoveryKey::generate().text();
    // Letters that are easily mixed up read as the digits they look like.
    QString confused = key;
    confused.replace(u'0', u'O').replace(u'1', u'l');
    QString oneOff = key;
    // Index 7 lies inside the second group, not on a dash. Swapping Z and Y guarantees the symbol
    // really changes.
    oneOff[7] = oneOff.at(7) == u'Z' ? u'Y' : u'Z';
    QTest::newRow("as shown") << key << true;
    QTest::newRow("small letters, spaces") << key.toLower().replace(u'-', u' ') << true;
    QTest::newRow("without dashes") << QString(key).remove(u'-') << true;
    QTest::newRow("O and l for 0 and 1") << confused << true;
    QTest::newRow("one symbol changed") << oneOff << false;
    QTest::newRow("a group short") << key.left(23) << false;
    // The last symbol is replaced by U, which is outside the key alphabet, as the pattern below
    // shows.
    QTest::newRow("a letter outside") << key.left(34) + u'U' << false;
}

void TestEncryptedBook::recoveryKeyReadsBackAsTyped()
{
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    const std::optional<RecoveryKey> read = RecoveryKey::parse(typed);
    QCOMPARE(read.has_value(), accepted);
    if (!read)
        return;
    // Six dash-joined groups of five symbols. The alphabet leaves out I, L, O and U, which is why
    // O and L typed by the user can stand for 0 and 1.
    const QRegularExpression sixGroups(QStringLiteral("^([0-9A-HJKMNP-TV-Z]{5}-){5}[0-9A-HJKMNP-TV-Z]{5}$"));
    QVERIFY2(sixGroups.match(read->text()).hasMatch(), qPrintable(read->text()));
    // The canonical text equals what was typed after uppercasing, mapping O to 0 and L to 1, and
    // removing dashes and spaces.
    QCOMPARE(read->text().remove(u'-'),
             typed.toUpper().replace(u'O', u'0').replace(u'L', u'1').remove(u'-').remove(u' '));
}

void TestEncryptedBook::opensWithPasswordInAnyCaseOrRecoveryKey_data()
{
    // The recovery key is only known after the book is encrypted, so the data rows hold a marker
    // that the test replaces.
    QTest::addColumn<QString>("typed"); // "<recovery>" stands for the book's recovery key
    QTest::addColumn<Kind>("outcome");
    QTest::newRow("password") << Password << Kind::None;
    QTest::newRow("in capitals") << Password.toUpper() << Kind::None;
    QTest::newRow("in small letters") << Password.toLower() << Kind::None;
    QTest::newRow("recovery key") << QStringLiteral("<recovery>") << Kind::None;
    QTest::newRow("recovery key typed loosely") << QStringLiteral("<recovery loosely>") << Kind::None;
    QTest::newRow("another book's recovery key") << RecoveryKey::generate().text() << Kind::WrongSecret;
    QTest::newRow("wrong password") << QStringLiteral("Family-Secret") << Kind::WrongSecret;
    QTest::newRow("nothing") << QString() << Kind::WrongSecret;
}

void TestEncryptedBook::opensWithPasswordInAnyCaseOrRecoveryKey()
{
    QFETCH(QString, typed);
    QFETCH(Kind, outcome);
    TempHome home;
    const QString path = home.path() + QStringLiteral("/book.mdb");
    writePlainBook(path, {QStringLiteral("早饭"), Secret});
    QString recovery;
    QVERIFY(setPassword(path, Password, &recovery));
    if (typed == QStringLiteral("<recovery>"))
        typed = recovery;
    else if (typed == QStringLiteral("<recovery loosely>"))
        typed = recovery.toLower().replace(u'-', u' ');

    std::unique_ptr<MemoryBook> book;
    const BookFileError error = MemoryBook::open(path, typed, &book);
    QCOMPARE(error.kind, outcome);
    // checkSecret has to agree with opening on every input, including an empty one.
    QCOMPARE(EncryptedBook::checkSecret(path, typed).kind, outcome);
    if (outcome != Kind::None)
        return;
    QCOMPARE(notesOf(book->db()), (QStringList{QStringLiteral("1:早饭"), QStringLiteral("2:") + Secret}));
    QVERIFY(PasswordHash::matches(rows(book->db(), QStringLiteral("select pass from home_zbname")).value(0), Password));
    // openedWith reports Password for any case-insensitive match of the password and RecoveryKey
    // otherwise, which here means one of the two recovery rows.
    QCOMPARE(book->openedWith(),
             typed.compare(Password, Qt::CaseInsensitive) == 0 ? EncryptedBook::Secret::Password
                                                               : EncryptedBook::Secret::RecoveryKey);
    // A new password keeps the recovery key: the user's paper copy stays good.
    const QString newPassword = QStringLiteral("新密码");
    // The callback stores the new header value through run, so that change is saved along with the
    // new key.
    QVERIFY(book->changePassword(newPassword,
                                 [&] { return run(*book, QStringLiteral("update home_zbname set pass = 'changed'")); })
                .ok());
    book.reset();
    QVERIFY(encryptedState(path, newPassword));
    QVERIFY(encryptedState(path, recovery));
    QVERIFY(!encryptedState(path, Password));
}

void TestEncryptedBook::savedTransactionsSurviveACrash()
{
    TempHome home;
    const QString path = home.path() + QStringLiteral("/book.mdb");
    writePlainBook(path, {QStringLiteral("早饭")});
    QVERIFY(setPassword(path, Password));
    // The size with only header and snapshot, before any log record is added.
    const qint64 snapshotOnly = QFileInfo(path).size();

    // Each statement commits on its own; the program dies before it could close the book.
    const int status = inChild([&](std::unique_ptr<MemoryBook> &book) {
        if (!MemoryBook::open(path, Password, &book).ok())
            return 1;
        const bool saved = run(*book, addNote(QStringLiteral("午饭"))) && run(*book, addNote(QStringLiteral("晚饭")))
            && run(*book,
                   QStringLiteral("begin; update home_sz set 我的备注 = '早餐' where 我的编号 = 1; ")
                       + addNote(QStringLiteral("夜宵")) + QStringLiteral("; commit"))
            && run(*book, QStringLiteral("delete from home_sz where 我的编号 = 4"));
        return saved ? 0 : 2;
    });
    QCOMPARE(status, 0);
    // The file grew, so the changes went into log records appended after the snapshot.
    QVERIFY(QFileInfo(path).size() > snapshotOnly);

    std::unique_ptr<MemoryBook> book;
    QVERIFY(MemoryBook::open(path, Password, &book).ok());
    QVERIFY(!book->droppedTornRecord());
    // One record per committed run: the multi-statement transaction counts as one, giving 4.
    QCOMPARE(book->file().logRecords(), quint64(4));
    QCOMPARE(notesOf(book->db()),
             (QStringList{QStringLiteral("1:早餐"), QStringLiteral("2:午饭"), QStringLiteral("3:晚饭")}));
    // The number of the entry taken back stays used, as it does in a book never closed badly.
    QVERIFY(run(*book, addNote(QStringLiteral("茶"))));
    QCOMPARE(rows(book->db(), QStringLiteral("select max(我的编号) from home_sz")), QStringList{QStringLiteral("5")});
    // Closing takes the log into a new snapshot.
    QVERIFY(book->close().ok());
    QCOMPARE(encryptedState(path, Password)->notes.size(), 4);
    QVERIFY(!QFile::exists(path + QStringLiteral(".new")));
}

void TestEncryptedBook::recordCutShortByACrashIsDropped_data()
{
    // A negative value counts back from the end of the file: -1 keeps every byte of the last
    // record but its final one.
    QTest::addColumn<int>("keptOfLast"); // bytes of the last record left, from its start
    QTest::newRow("half its head") << 3;
    QTest::newRow("its head alone") << 8;
    QTest::newRow("all but its last byte") << -1;
}

void TestEncryptedBook::recordCutShortByACrashIsDropped()
{
    QFETCH(int, keptOfLast);
    TempHome home;
    const QString path = home.path() + QStringLiteral("/book.mdb");
    writePlainBook(path, {});
    QVERIFY(setPassword(path, Password));
    QCOMPARE(inChild([&](std::unique_ptr<MemoryBook> &book) {
                 return MemoryBook::open(path, Password, &book).ok() && run(*book, addNote(QStringLiteral("一")))
                         && run(*book, addNote(QStringLiteral("二")))
                     ? 0
                     : 1;
             }),
             0);
    // The crash came while the second record was being written.
    QByteArray file = contentOf(path);
    const Layout layout(path);
    // The first record starts at logStart, so the second, and last, starts right after it.
    const qsizetype lastStart = layout.logStart + layout.recordSize(file, layout.logStart);
    const qsizetype cut = keptOfLast >= 0 ? lastStart + keptOfLast : file.size() + keptOfLast;
    // The cut must fall inside the last record, leaving the first record whole and the second
    // torn.
    QVERIFY(cut > lastStart && cut < file.size());
    QVERIFY(writeFile(path, file.left(cut)));

    // The next save goes where the torn record began; nothing of it is read again.
    QCOMPARE(inChild([&](std::unique_ptr<MemoryBook> &book) {
                 // Opening reports the dropped record and shows only the first note. The next note
                 // gets number 2 and is written where the torn record began.
                 return MemoryBook::open(path, Password, &book).ok() && book->droppedTornRecord()
                         && notesOf(book->db()) == QStringList{QStringLiteral("1:一")}
                         && run(*book, addNote(QStringLiteral("三")))
                     ? 0
                     : 1;
             }),
             0);
    QCOMPARE(encryptedState(path, Password)->notes, (QStringList{QStringLiteral("1:一"), QStringLiteral("2:三")}));
}

void TestEncryptedBook::damagedFileIsRefusedAndLeftAsItWas_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<Kind>("outcome");
    QTest::newRow("magic") << QStringLiteral("flip 1") << Kind::NotEncrypted;
    QTest::newRow("later version") << QStringLiteral("version") << Kind::NewerVersion;
    QTest::newRow("header size") << QStringLiteral("flip 14") << Kind::Damaged;
    QTest::newRow("file id") << QStringLiteral("flip 20") << Kind::Damaged;
    QTest::newRow("snapshot size") << QStringLiteral("flip 57") << Kind::Damaged;
    QTest::newRow("cost of the key") << QStringLiteral("flip 70") << Kind::Damaged;
    QTest::newRow("password slot") << QStringLiteral("flip 130") << Kind::Damaged;
    QTest::newRow("recovery slot") << QStringLiteral("flip 210") << Kind::Damaged;
    QTest::newRow("name") << QStringLiteral("flip 264") << Kind::Damaged;
    QTest::newRow("checksum") << QStringLiteral("flip header-1") << Kind::Damaged;
    QTest::newRow("first block's nonce") << QStringLiteral("flip header+3") << Kind::Damaged;
    QTest::newRow("first block's text") << QStringLiteral("flip header+30000") << Kind::Damaged;
    QTest::newRow("last block's tag") << QStringLiteral("flip log-1") << Kind::Damaged;
    QTest::newRow("blocks swapped") << QStringLiteral("swap blocks") << Kind::Damaged;
    QTest::newRow("block of the same book's other copy") << QStringLiteral("foreign block") << Kind::Damaged;
    QTest::newRow("record's length") << QStringLiteral("flip log+1") << Kind::Damaged;
    QTest::newRow("record's check") << QStringLiteral("flip log+5") << Kind::Damaged;
    QTest::newRow("record's text") << QStringLiteral("flip log+40") << Kind::Damaged;
    QTest::newRow("last record's tag") << QStringLiteral("flip end-1") << Kind::Damaged;
    QTest::newRow("middle record dropped") << QStringLiteral("drop record") << Kind::Damaged;
    QTest::newRow("cut in the header") << QStringLiteral("cut 100") << Kind::Damaged;
    QTest::newRow("cut in the snapshot") << QStringLiteral("cut header+70000") << Kind::Damaged;
    QTest::newRow("empty") << QStringLiteral("cut 0") << Kind::NotEncrypted;
}

void TestEncryptedBook::damagedFileIsRefusedAndLeftAsItWas()
{
    QFETCH(QString, change);
    QFETCH(Kind, outcome);
    TempHome home;
    // Two whole blocks and a short one of snapshot, and a log of three records.
    const QString path = home.path() + QStringLiteral("/book.mdb");
    // 60000 three-byte UTF-8 characters make a snapshot larger than two blocks, which the check
    // below confirms from the layout.
    const QString bigNote = QString(60000, u'账');
    writePlainBook(path, {bigNote});
    QVERIFY(setPassword(path, Password));
    // A copy of the same book (same data key, same identity) saved again on its own.
    const QString other = home.path() + QStringLiteral("/other.mdb");
    // The copy shares the book's data key and identity, and its separate save gives it blocks that
    // are validly sealed but different. A block from it must still be refused in this file.
    QVERIFY(QFile::copy(path, other));
    {
        std::unique_ptr<MemoryBook> copy;
        QVERIFY(MemoryBook::open(other, Password, &copy).ok());
        QVERIFY(run(*copy, addNote(QStringLiteral("另一份"))));
        QVERIFY(copy->close().ok());
    }
    // Leaves a log of three records written by a child that never closed the book.
    QCOMPARE(inChild([&](std::unique_ptr<MemoryBook> &book) {
                 return MemoryBook::open(path, Password, &book).ok() && run(*book, addNote(QStringLiteral("一")))
                         && run(*book, addNote(QStringLiteral("二"))) && run(*book, addNote(QStringLiteral("三")))
                     ? 0
                     : 1;
             }),
             0);
    QByteArray file = contentOf(path);
    const Layout at(path);
    QVERIFY(at.logStart > at.headerSize + 2 * at.blockSize);

    const QStringList words = change.split(u' ');
    // Turns a place such as "log-1" into a number: "-" becomes "+-", giving the parts log and -1,
    // so the result is logStart - 1. "header" and "end" likewise stand for headerSize and the file
    // size, and a bare number is an absolute offset.
    const auto offset = [&](const QString &where) -> qsizetype {
        const QStringList parts = QString(where).replace(u'-', QStringLiteral("+-")).split(u'+');
        const QHash<QString, qsizetype> marks{{QStringLiteral("header"), at.headerSize},
                                              {QStringLiteral("log"), at.logStart},
                                              {QStringLiteral("end"), file.size()}};
        qsizetype value = 0;
        for (const QString &part : parts)
            value += marks.contains(part) ? marks.value(part) : part.toLongLong();
        return value;
    };
    if (words.at(0) == QStringLiteral("flip")) {
        file = flipped(file, offset(words.at(1)));
    } else if (words.at(0) == QStringLiteral("cut")) {
        file.truncate(offset(words.at(1)));
    } else if (change == QStringLiteral("version")) {
        file[12] = 2;
    } else if (change == QStringLiteral("swap blocks")) {
        // Swaps the first two whole sealed blocks. Each still decrypts on its own, but not in the
        // other's place.
        const QByteArray first = file.mid(at.headerSize, at.blockSize);
        file.replace(at.headerSize, at.blockSize, file.mid(at.headerSize + at.blockSize, at.blockSize));
        file.replace(at.headerSize + at.blockSize, at.blockSize, first);
    } else if (change == QStringLiteral("foreign block")) {
        const QByteArray otherFile = contentOf(other);
        QCOMPARE(Layout(other).headerSize, at.headerSize);
        file.replace(at.headerSize + at.blockSize, at.blockSize,
                     otherFile.mid(at.headerSize + at.blockSize, at.blockSize));
    } else if (change == QStringLiteral("drop record")) {
        // Removes the first log record whole, length included, so the records after it move up.
        file.remove(at.logStart, at.recordSize(file, at.logStart));
    }
    QVERIFY(writeFile(path, file));

    std::unique_ptr<MemoryBook> book;
    QCOMPARE(MemoryBook::open(path, Password, &book).kind, outcome);
    // A refused file is neither repaired nor rewritten, and no side file is left beside it.
    QCOMPARE(contentOf(path), file);
    QCOMPARE(QDir(home.path()).entryList(QDir::Files),
             (QStringList{QStringLiteral("book.mdb"), QStringLiteral("other.mdb")}));
}

void TestEncryptedBook::everyByteOfTheFileIsChecked()
{
    TempHome home;
    const QString path = home.path() + QStringLiteral("/book.mdb");
    writePlainBook(path, {QString(40000, u'账')});
    QVERIFY(setPassword(path, Password));
    QCOMPARE(inChild([&](std::unique_ptr<MemoryBook> &book) {
                 return MemoryBook::open(path, Password, &book).ok() && run(*book, addNote(QStringLiteral("一"))) ? 0
                                                                                                                  : 1;
             }),
             0);
    const QByteArray file = contentOf(path);
    // Every 97th byte, so that each field and every part of each block and record is hit.
    for (qsizetype at = 0; at < file.size(); at += 97) {
        QVERIFY(writeFile(path, flipped(file, at)));
        std::unique_ptr<MemoryBook> book;
        QVERIFY2(!MemoryBook::open(path, Password, &book).ok(), qPrintable(QString::number(at)));
    }
}

void TestEncryptedBook::anotherProgramIsToldTheBookIsInUse()
{
    TempHome home;
    const QString path = home.path() + QStringLiteral("/book.mdb");
    writePlainBook(path, {QStringLiteral("早饭")});
    std::unique_ptr<MemoryBook> first = setPassword(path, Password);
    QVERIFY(first);

    // Told before any password is tried, and also when a new snapshot took the book's place.
    std::unique_ptr<MemoryBook> second;
    // The in-use answer comes even for a wrong password, so it is decided before any secret is
    // tried.
    QCOMPARE(MemoryBook::open(path, QStringLiteral("wrong"), &second).kind, Kind::InUse);
    // compact writes a new snapshot that replaces the file, and the book must still be reported in
    // use afterwards.
    QVERIFY(first->compact().ok());
    QCOMPARE(MemoryBook::open(path, Password, &second).kind, Kind::InUse);
    // The check also holds for another process, not only for another open in this one.
    QCOMPARE(inChild([&](std::unique_ptr<MemoryBook> &book) {
                 return MemoryBook::open(path, Password, &book).kind == Kind::InUse ? 0 : 1;
             }),
             0);
    QVERIFY(first->close().ok());
    QVERIFY(MemoryBook::open(path, Password, &second).ok());
}

void TestEncryptedBook::passwordChangeIsWholeAfterACrashAtAnyStep_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<Step>("killedAt");
    QTest::addColumn<bool>("done"); // the book is in its new state afterwards
    // Each pair says whether the change is done when the child is killed at that step: before the
    // rename the old file stands, and from the rename on the new one does.
    const QList<QPair<Step, bool>> steps{
        {Step::CopyWritten, false}, {Step::CopySynced, false}, {Step::CopyRenamed, true}, {Step::FolderSynced, true}};
    for (const QString &change : {QStringLiteral("set"), QStringLiteral("change"), QStringLiteral("remove")}) {
        for (const auto &[step, done] : steps)
            QTest::addRow("%s, killed at step %d", qPrintable(change), int(step)) << change << step << done;
    }
}

void TestEncryptedBook::passwordChangeIsWholeAfterACrashAtAnyStep()
{
    QFETCH(QString, change);
    QFETCH(Step, killedAt);
    QFETCH(bool, done);
    TempHome home;
    const QString path = home.path() + QStringLiteral("/book.mdb");
    const QString newPassword = QStringLiteral("新的密码");
    writePlainBook(path, {QStringLiteral("早饭"), QStringLiteral("午饭")});
    // A plain template book is expected to hold an empty password, which plainState compares
    // against.
    const QString oldHash = change == QStringLiteral("set") ? QString() : PasswordHash::hash(Password);
    const QString newHash = change == QStringLiteral("remove") ? QString() : PasswordHash::hash(newPassword);
    if (change != QStringLiteral("set")) {
        std::unique_ptr<MemoryBook> book = setPassword(path, Password);
        QVERIFY(book);
        // Stores exactly the oldHash string, so the final comparison can match it. The book is
        // closed at the end of the block, before the child opens the file.
        QVERIFY(run(*book, QStringLiteral("update home_zbname set pass = '%1'").arg(oldHash)));
    }
    const QString setHash = QStringLiteral("update home_zbname set pass = '%1'").arg(newHash);

    const int status = inChild(
        [&](std::unique_ptr<MemoryBook> &book) {
            if (change == QStringLiteral("set")) {
                QString recovery;
                return MemoryBook::loadPlain(path, &book).ok() && run(*book, setHash)
                        && book->encrypt(newPassword, &recovery).ok()
                    ? 0
                    : 1;
            }
            if (!MemoryBook::open(path, Password, &book).ok())
                return 1;
            const auto update = [&] { return run(*book, setHash); };
            return (change == QStringLiteral("change") ? book->changePassword(newPassword, update)
                                                       : book->removePassword(update))
                       .ok()
                ? 0
                : 1;
        },
        killedAt);
    // Every change must reach the chosen step, so the child must have been killed rather than have
    // exited.
    QCOMPARE(status, -1);

    const QStringList notes{QStringLiteral("1:早饭"), QStringLiteral("2:午饭")};
    const auto stateWith = [&](const QString &password) {
        // An empty password means the state is read as a plain SQLite file.
        return password.isEmpty() ? plainState(path) : encryptedState(path, password);
    };
    const QString oldPassword = change == QStringLiteral("set") ? QString() : Password;
    const QString newOne = change == QStringLiteral("remove") ? QString() : newPassword;
    const std::optional<BookState> before = stateWith(oldPassword);
    const std::optional<BookState> after = stateWith(newOne);
    // Exactly one of the two states opens, and it holds both notes and the hash that belongs to
    // it.
    if (done) {
        QVERIFY(!before);
        QCOMPARE(after, (BookState{notes, newHash}));
    } else {
        QVERIFY(!after);
        QCOMPARE(before, (BookState{notes, oldHash}));
    }
}

void TestEncryptedBook::failedSaveIsUndoneInMemory()
{
    TempHome home;
    const QString path = home.path() + QStringLiteral("/book.mdb");
    writePlainBook(path, {QStringLiteral("早饭")});
    QCOMPARE(inChild([&](std::unique_ptr<MemoryBook> &book) {
                 book = setPassword(path, Password);
                 if (!book)
                     return 1;
                 bool failedWell = false;
                 {
                     // The disk is full: neither a record nor a new snapshot fits.
                     const FileSizeLimit full(rlim_t(QFileInfo(path).size() / 2));
                     // Both a log record and a name change, which needs a new snapshot, must fail,
                     // and each must be undone in memory too.
                     failedWell = !run(*book, addNote(QStringLiteral("午饭")))
                         && book->lastError().kind == Kind::WriteFailed
                         && !run(*book, QStringLiteral("update home_zbname set name = '新名字'"))
                         && noteTexts(book->db()) == QStringList{QStringLiteral("早饭")}
                         && rows(book->db(), QStringLiteral("select name from home_zbname"))
                             == QStringList{QStringLiteral("家庭主要帐目")};
                 }
                 // Once the limit is gone, the next save works and lands after the note that is
                 // still saved.
                 return failedWell && run(*book, addNote(QStringLiteral("晚饭"))) ? 0 : 2;
             }),
             0);
    std::unique_ptr<MemoryBook> book;
    QVERIFY(MemoryBook::open(path, Password, &book).ok());
    QCOMPARE(noteTexts(book->db()), (QStringList{QStringLiteral("早饭"), QStringLiteral("晚饭")}));
    QVERIFY(!QFile::exists(path + QStringLiteral(".new")));
}

void TestEncryptedBook::changesOnlyASnapshotHoldsRewriteIt_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("expected");
    // Each row makes a change that the test expects to leave no log record, so the snapshot is
    // written again instead.
    QTest::newRow("new name") << QStringLiteral("update home_zbname set name = '旅行账'")
                              << QStringLiteral("select name from home_zbname") << QStringLiteral("旅行账");
    QTest::newRow("new table") << QStringLiteral("create table home_budget (id integer primary key, 金额 real)")
                               << QStringLiteral("select count(*) from home_budget") << QStringLiteral("0");
    QTest::newRow("table without a key") << QStringLiteral(
        "create table plain_rows (a text); insert into plain_rows values ('x')")
                                         << QStringLiteral("select a from plain_rows") << QStringLiteral("x");
    QTest::newRow("book version") << QStringLiteral("pragma user_version = 7") << QStringLiteral("pragma user_version")
                                  << QStringLiteral("7");
}

void TestEncryptedBook::changesOnlyASnapshotHoldsRewriteIt()
{
    QFETCH(QString, statement);
    QFETCH(QString, query);
    QFETCH(QString, expected);
    TempHome home;
    const QString path = home.path() + QStringLiteral("/book.mdb");
    writePlainBook(path, {QStringLiteral("早饭")});
    QVERIFY(setPassword(path, Password));
    // Saved when the statement is done, although the program never closes the book.
    QCOMPARE(inChild([&](std::unique_ptr<MemoryBook> &book) {
                 return MemoryBook::open(path, Password, &book).ok() && run(*book, addNote(QStringLiteral("午饭")))
                         && run(*book, statement) && book->file().logRecords() == 0
                     ? 0
                     : 1;
             }),
             0);
    std::unique_ptr<MemoryBook> book;
    QVERIFY(MemoryBook::open(path, Password, &book).ok());
    QCOMPARE(rows(book->db(), query), QStringList{expected});
    QCOMPARE(notesOf(book->db()).size(), 2);
    // The book list reads the name from the header, without the password.
    EncryptedHeader header;
    QVERIFY(EncryptedBook::readHeader(path, &header).ok());
    // The header carries the book name, readable without the password, and it matches the name in
    // the book.
    QCOMPARE(header.name, rows(book->db(), QStringLiteral("select name from home_zbname")).value(0));
}

void TestEncryptedBook::nothingOfTheBookIsWrittenInClear()
{
    TempHome home;
    const QString path = home.path() + QStringLiteral("/book.mdb");
    writePlainBook(path, {QStringLiteral("早饭")});
    std::unique_ptr<MemoryBook> book = setPassword(path, Password);
    QVERIFY(book);
    QVERIFY(run(*book, addNote(Secret)));
    // Enough rows that sorting them and a temporary table would spill into files on disk.
    QVERIFY(run(*book,
                QStringLiteral("begin; with recursive n(i) as (select 1 union all select i + 1 from n "
                               "where i < 30000) insert into home_sz(我的备注, 我的支出) "
                               "select '%1' || i || hex(randomblob(40)), i from n; commit")
                    .arg(Secret)));
    // A temporary table plus sorts on tens of thousands of rows would, with a disk-backed temp
    // store, put data in SQLite's temporary files.
    QVERIFY(run(*book, QStringLiteral("create temp table copied as select * from home_sz order by 我的备注 desc")));
    sqlite3_stmt *sorted = nullptr;
    QCOMPARE(sqlite3_prepare_v2(book->db(),
                                "select 我的备注 from home_sz order by substr(我的备注, 5) || 我的支出 desc", -1,
                                &sorted, nullptr),
             SQLITE_OK);
    QCOMPARE(sqlite3_step(sorted), SQLITE_ROW);
    // Checked while the sort is still running, when temporary files would be open.
    QCOMPARE(unnamedOpenFiles(), QStringList());
    sqlite3_finalize(sorted);

    // Checked both while the book is open with changes and after closing. 30002 is one note from
    // writePlainBook, the Secret note, and the 30000 generated rows.
    QCOMPARE(filesShowing(home.path(), Secret.toUtf8()), QStringList());
    QVERIFY(book->close().ok());
    QCOMPARE(filesShowing(home.path(), Secret.toUtf8()), QStringList());
    QCOMPARE(encryptedState(path, Password)->notes.size(), 30002);
}

void TestEncryptedBook::engineLayerSavesBeforeTheCommitReturns()
{
    TempHome home;
    const QString path = home.path() + QStringLiteral("/book.mdb");
    writePlainBook(path, {QStringLiteral("早饭")});
    QVERIFY(setPassword(path, Password));

    BookConnection plainWay;
    plainWay.setReportErrors(false);
    // A plain open of an encrypted file fails and reports that a password is needed.
    QVERIFY(!plainWay.open(path));
    QCOMPARE(plainWay.lastErrorCode(), BookConnection::NeedsPassword);
    QCOMPARE(plainWay.openEncrypted(path, QStringLiteral("错的")).kind, Kind::WrongSecret);

    QCOMPARE(inChild([&](std::unique_ptr<MemoryBook> &) {
                 // Allocated and never deleted, so no close runs before the child exits.
                 auto *connection = new BookConnection; // never closed: the program dies with it open
                 connection->setReportErrors(false);
                 if (!connection->openEncrypted(path, Password).ok())
                     return 1;
                 {
                     Transaction lunch(*connection);
                     if (!connection->execute(addNote(QStringLiteral("午饭"))) || !lunch.commit())
                         return 2;
                 }
                 // A full disk: the commit fails with the engine's words for it, and nothing stays.
                 const FileSizeLimit full(rlim_t(QFileInfo(path).size() / 2));
                 Transaction dinner(*connection);
                 const bool refused = connection->execute(addNote(QStringLiteral("晚饭"))) && !dinner.commit()
                     && connection->lastErrorCode() == SQLITE_FULL;
                 return refused && !connection->inTransaction() ? 0 : 3;
             }),
             0);
    QCOMPARE(encryptedState(path, Password)->notes, (QStringList{QStringLiteral("1:早饭"), QStringLiteral("2:午饭")}));
}

void TestEncryptedBook::copyOfAnEncryptedBookIsTheSameBookEncrypted()
{
    TempHome home;
    const QString path = home.path() + QStringLiteral("/book.mdb");
    const QString copy = home.path() + QStringLiteral("/Bak/copy.mdb");
    QDir().mkpath(home.path() + QStringLiteral("/Bak"));
    writePlainBook(path, {Secret});
    std::unique_ptr<MemoryBook> book = setPassword(path, Password);
    QVERIFY(book);
    // Copied while the program holds it, with a save in its log.
    QVERIFY(run(*book, addNote(QStringLiteral("午饭"))));
    QString error;
    // The copy is made while the book is open with a record still in its log.
    QVERIFY2(BookSnapshot::copy(path, copy, &error), qPrintable(error));
    QVERIFY(BookSnapshot::passesQuickCheck(copy));
    QCOMPARE(filesShowing(home.path(), Secret.toUtf8()), QStringList());
    QVERIFY(book->close().ok());
    // The copy opens to the same notes and password hash as the original, including the note that
    // was only in the log.
    QCOMPARE(encryptedState(copy, Password), encryptedState(path, Password));

    // A copy cut short is no good copy.
    QVERIFY(writeFile(copy, contentOf(copy).left(1000)));
    // A file cut to its first 1000 bytes must fail the quick check.
    QVERIFY(!BookSnapshot::passesQuickCheck(copy));
}

QTEST_GUILESS_MAIN(TestEncryptedBook)
#include "TestEncryptedBook.moc"
