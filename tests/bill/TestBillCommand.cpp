/*
 * Tests the bill-import command line by starting the built program as a child process, the way a
 * script would, and checking what it prints, how it exits and what the book holds afterwards. Each
 * test writes a bill with BillFiles into a TempHome, and usually puts a TestBook where the program
 * looks for its book on start. runProgram collects the exit code, the non-empty stdout lines and
 * stderr. The book is then checked with bookDump snapshots or TestBook scalar queries. The cases
 * are: a dry run that must leave the book unchanged, a repeat import that must skip known rows, a
 * first start with no files, failures, a password read from stdin, and shortening of oversized
 * rows.
 */
#include "BillFiles.h"
#include "BookDump.h"
#include "TempHome.h"
#include "TestBook.h"
#include "app/AmountRange.h"
#include "store/PasswordHash.h"

#include <QDir>
#include <QProcess>
#include <QTest>

using BillFiles::Line;

namespace {

// Status given to every row of bill(); the expected output shows these rows are treated as
// completed rather than skipped for their status.
const QString Done = QStringLiteral("交易成功");

// What one run of the program printed, and how it ended.
struct Run
{
    // Stays -1 when the program did not start, ran past the timeout or crashed, so every
    // comparison with 0 or 1 fails instead of passing on empty output.
    int exitCode = -1;
    QStringList out;
    QString err;
};

// The program, as a script runs it: no display, no desktop session.
Run runProgram(const QStringList &arguments, const QByteArray &input = QByteArray())
{
    // The program is started fresh for each call, so each run must find and open the book on its
    // own.
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Without these variables no display or session bus is reachable, so the command has to work
    // without any window or desktop service.
    for (const QString &name : {QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("DISPLAY"),
                                QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("DBUS_SESSION_BUS_ADDRESS")})
        environment.remove(name);
    program.setProcessEnvironment(environment);
    // The executable path is fixed when the test is built, so it always runs the program built
    // alongside the test.
    program.start(QStringLiteral(KELVOR_LEDGER_EXE), arguments);
    Run run;
    if (!program.waitForStarted())
        return run;
    // Whatever stdin text the test passes, such as a password line, is written before stdin is
    // closed.
    program.write(input);
    // Closing stdin gives end of input, so a prompt with no input ends instead of waiting;
    // bookWithAnAccessPassword relies on this for its "没有输入授权密码" case.
    program.closeWriteChannel();
    // After 30 seconds, or on a crash, the output is dropped and exitCode stays -1.
    if (!program.waitForFinished(30000) || program.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = program.exitCode();
    // SkipEmptyParts removes the empty piece after the last newline, so out.size() equals the
    // number of printed lines.
    run.out = QString::fromUtf8(program.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    run.err = QString::fromUtf8(program.readAllStandardError());
    return run;
}

// Of these four rows, two can be imported: the 不计收支 row is skipped by its direction and the amount
// "二十" cannot be parsed, which gives the "导入 2 行，跳过 2 行" summary.
QList<Line> bill()
{
    return {
        {QStringLiteral("2024-01-05 09:03:12"), QStringLiteral("餐饮美食"), QStringLiteral("肯德基"),
         QStringLiteral("汉堡"), QStringLiteral("支出"), QStringLiteral("28.16"), Done, QStringLiteral("2024A")},
        {QStringLiteral("2024-01-06 18:00:00"), QStringLiteral("转账红包"), QStringLiteral("妈妈"),
         QStringLiteral("生活费"), QStringLiteral("收入"), QStringLiteral("100.00"), Done, QStringLiteral("2024B")},
        {QStringLiteral("2024-01-07 08:00:00"), QStringLiteral("投资理财"), QStringLiteral("余额宝"),
         QStringLiteral("转入"), QStringLiteral("不计收支"), QStringLiteral("500.00"), Done, QStringLiteral("2024C")},
        {QStringLiteral("2024-01-08 12:30:00"), QStringLiteral("餐饮美食"), QStringLiteral("面馆"),
         QStringLiteral("牛肉面"), QStringLiteral("支出"), QStringLiteral("二十"), Done, QStringLiteral("2024D")},
    };
}

} // namespace

class TestBillCommand : public QObject
{
    Q_OBJECT
private slots:
    void dryRunThenImportThenNothingTwice();
    void firstStartMakesTheBook();
    void failuresExitWithAMessage();
    void bookWithAnAccessPassword();
    void rowsTheBookCannotTakeAreSkippedAndPrintedShort();
};

void TestBillCommand::dryRunThenImportThenNothingTwice()
{
    TempHome home;
    // The book is created where the program looks for it on start; the test itself only reads it
    // through this path.
    const QString book = TestBook::atStartLocation()->path();
    const QString file = home.path() + QStringLiteral("/支付宝账单.csv");
    QVERIFY(BillFiles::writeFile(file, BillFiles::alipayCsv(bill())));
    // This snapshot is taken before the dry run, so any write the dry run makes shows up as a
    // difference.
    const QStringList untouched = bookDump(book);

    Run run = runProgram({QStringLiteral("--import-bill"), file, QStringLiteral("--dry-run")});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QString());
    // The tab-separated fields are: a leading number, time, direction, amount, the category the
    // program derived (餐饮 from 餐饮美食), the person 自己, the action or skip reason, counterparty and
    // goods.
    const QStringList rows = {
        QStringLiteral("26\t2024-01-05 09:03:12\t支出\t28.16\t餐饮\t自己\t导入\t肯德基\t汉堡"),
        QStringLiteral("27\t2024-01-06 18:00:00\t收入\t100.00\t转账\t自己\t导入\t妈妈\t生活费"),
        QStringLiteral("28\t2024-01-07 08:00:00\t不计收支\t500.00\t理财\t自己\t跳过：不计收支\t余额宝\t转入"),
        QStringLiteral("29\t2024-01-08 12:30:00\t支出\t二十\t餐饮\t自己\t跳过：金额无法识别：“二十”\t面馆\t牛肉面"),
    };
    const QString summary = QStringLiteral(
        "共 4 行：导入 2 行，跳过 2 行（不计收支 1 行，金额无效 1 行）；支出合计 28.16 元，收入合计 100.00 元");
    // A dry run prints the same rows as a real import, with a prefix on the summary line only.
    QCOMPARE(run.out, rows + QStringList{QStringLiteral("试运行，未保存任何记录：") + summary});
    QCOMPARE(bookDump(book), untouched);

    run = runProgram({QStringLiteral("--import-bill"), file});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, rows + QStringList{summary});
    // The filter matches entries for 自己 dated 2024/01/0x, so exactly the two imported rows count.
    QCOMPARE(bookDump(book).filter(QStringLiteral("|自己|2024/01/0")).size(), 2);

    // This uses the "=" form of the option. All four rows are now skipped, two of them as 已导入, so
    // both totals fall to 0.00 and the book still holds only two matching entries.
    run = runProgram({QStringLiteral("--import-bill=") + file});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out.at(0),
             QStringLiteral("26\t2024-01-05 09:03:12\t支出\t28.16\t餐饮\t自己\t跳过：已导入\t肯德基\t汉堡"));
    QCOMPARE(run.out.last(),
             QStringLiteral("共 4 行：导入 0 行，跳过 4 行（已导入 2 行，不计收支 1 行，金额无效 1 "
                            "行）；支出合计 0.00 元，收入合计 0.00 元"));
    QCOMPARE(bookDump(book).filter(QStringLiteral("|自己|2024/01/0")).size(), 2);
}

void TestBillCommand::firstStartMakesTheBook()
{
    // Nothing of the program on this machine yet: the command line starts as the window does.
    TempHome home;
    // Deleting the program's whole root makes this a first start: the command must create the
    // notice file and a book before it can import.
    QVERIFY(QDir(home.kelvorRoot()).removeRecursively());
    const QString file = home.path() + QStringLiteral("/bill.csv");
    QVERIFY(BillFiles::writeFile(file, BillFiles::alipayCsv(bill())));

    const Run run = runProgram({QStringLiteral("--import-bill"), file});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QString());
    QVERIFY(QFile::exists(home.kelvorRoot() + QStringLiteral("用户注意.txt")));
    // The book has to appear as home.mdb under the book directory, with the two importable rows in
    // it.
    const QString book = home.bookDir() + QStringLiteral("home.mdb");
    QCOMPARE(bookDump(book).filter(QStringLiteral("|自己|2024/01/0")).size(), 2);
}

void TestBillCommand::failuresExitWithAMessage()
{
    TempHome home;
    const QString garbage = home.path() + QStringLiteral("/other.csv");
    // The headers fit neither bill format, so the program must exit with 1, print nothing on
    // stdout and name the file on stderr.
    QVERIFY(BillFiles::writeFile(garbage, QByteArrayLiteral("date,amount\n2024-01-05,3\n")));
    const QString file = home.path() + QStringLiteral("/bill.csv");
    QVERIFY(BillFiles::writeFile(file, BillFiles::alipayCsv(bill())));

    std::unique_ptr<TestBook> book = TestBook::atStartLocation();
    Run run = runProgram({QStringLiteral("--import-bill"), garbage});
    QCOMPARE(run.exitCode, 1);
    QVERIFY(run.out.isEmpty());
    QVERIFY2(run.err.contains(QStringLiteral("“") + garbage + QStringLiteral("”不是支付宝或微信支付的账单")),
             qPrintable(run.err));

    // The person the rows get is one the engine refuses (longer than 50 characters): nothing is
    // stored, and the engine's reason is told.
    const QString tooLong(51, u'长');
    // After this insert, the person the rows are given is a name longer than 50 characters, so the
    // insert into the book fails partway.
    QVERIFY(book->book().connection().execute(
        QStringLiteral("insert into home_names (操作员名字, 操作员点击数) values (?1, 9)"), {tooLong}));
    // This snapshot shows that the failed import left no partial rows behind.
    const QStringList before = bookDump(book->path());
    run = runProgram({QStringLiteral("--import-bill"), file});
    QCOMPARE(run.exitCode, 1);
    // The message must name the book's path, so the user can tell which book refused the rows.
    QVERIFY2(run.err.contains(QStringLiteral("导入失败")) && run.err.contains(book->path()), qPrintable(run.err));
    QCOMPARE(bookDump(book->path()), before);

    // With the file argument missing, only a nonzero exit is required; the message is not checked.
    run = runProgram({QStringLiteral("--import-bill")});
    QVERIFY(run.exitCode != 0);
}

void TestBillCommand::bookWithAnAccessPassword()
{
    TempHome home;
    std::unique_ptr<TestBook> book = TestBook::atStartLocation();
    // Only the hash of the password is stored, so the program has to hash what it reads from stdin
    // and compare the results.
    QVERIFY(book->book().connection().execute(QStringLiteral("update home_zbname set pass=?1"),
                                              {PasswordHash::hash(QStringLiteral("secret"))}));
    const QString file = home.path() + QStringLiteral("/bill.csv");
    QVERIFY(BillFiles::writeFile(file, BillFiles::alipayCsv(bill())));

    // A wrong password ends with exit code 1 and leaves home_sz empty.
    Run run = runProgram({QStringLiteral("--import-bill"), file}, "wrong\n");
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(QStringLiteral("授权密码错误")), qPrintable(run.err));
    QCOMPARE(book->scalar(QStringLiteral("select count(*) from home_sz")).toInt(), 0);

    // A script that gives no password is told so.
    run = runProgram({QStringLiteral("--import-bill"), file});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(QStringLiteral("没有输入授权密码")), qPrintable(run.err));

    // The hash came from "secret", yet this input with a capital first letter is expected to be
    // accepted, and both importable rows are stored.
    run = runProgram({QStringLiteral("--import-bill"), file}, "Secret\n");
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(book->scalar(QStringLiteral("select count(*) from home_sz")).toInt(), 2);
}

// One row at the edge of the amounts once rounded, and rows of megabyte texts: the edge row is
// skipped with its reason and the others imported; nothing printed is longer than the limits.
void TestBillCommand::rowsTheBookCannotTakeAreSkippedAndPrintedShort()
{
    TempHome home;
    std::unique_ptr<TestBook> book = TestBook::atStartLocation();
    // This is 1,048,576 characters; all 200 rows share this one string as both counterparty and
    // goods.
    const QString huge(1 << 20, u'长');
    QList<Line> lines;
    for (int n = 0; n < 200; ++n)
        lines.append({QStringLiteral("2024-01-05 12:00:00"), QStringLiteral("商户消费"), huge, huge,
                      QStringLiteral("支出"), QStringLiteral("¥1.00"), QStringLiteral("支付成功"),
                      QStringLiteral("W%1").arg(n)});
    // 999999999999.995 rounded to cents is 1000000000000.00, so this row is refused with
    // AmountRange's reason, quoting both the original and the rounded amount.
    lines.append({QStringLiteral("2024-01-06 12:00:00"), QStringLiteral("商户消费"), QStringLiteral("店"),
                  QStringLiteral("货"), QStringLiteral("支出"), QStringLiteral("999999999999.995"),
                  QStringLiteral("支付成功"), QStringLiteral("EDGE")});
    const QString file = home.path() + QStringLiteral("/微信账单.xlsx");
    QVERIFY(BillFiles::writeWeChatXlsx(file, lines));

    const Run run = runProgram({QStringLiteral("--import-bill"), file});
    QCOMPARE(run.exitCode, 0);
    // There are 201 rows plus the summary line, so 202 lines in all.
    QCOMPARE(run.out.size(), 202);
    // The limit is 206,848 characters for 202 lines, about 1 KiB per line, so the megabyte texts
    // must have been cut short when printed.
    QVERIFY(run.out.join(u'\n').size() < 202 * 1024);
    // Index 200 is the edge row, the last data line; the rounded amount appears only inside its
    // skip reason.
    QCOMPARE(run.out.at(200),
             QStringLiteral("218\t2024-01-06 12:00:00\t支出\t999999999999.995\t消费\t自己\t跳过：")
                 + AmountRange::refusal(QStringLiteral("999999999999.995（按分取整为 1000000000000.00）"))
                 + QStringLiteral("\t店\t货"));
    // The 200 rows of ¥1.00 add up to the expense total of 200.00; the edge row counts toward
    // nothing.
    QCOMPARE(
        run.out.last(),
        QStringLiteral("共 201 行：导入 200 行，跳过 1 行（金额无效 1 行）；支出合计 200.00 元，收入合计 0.00 元"));
    QCOMPARE(book->scalar(QStringLiteral("select count(*) from home_sz")).toInt(), 200);
}

QTEST_GUILESS_MAIN(TestBillCommand)
#include "TestBillCommand.moc"
