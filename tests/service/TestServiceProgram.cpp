/*
 * Starts the built service program as a separate process and checks its command line, startup
 * output, data folder, folder lock, signal handling and the --show mode. RunningService owns one
 * process: construct it, call waitUntilListening to learn the port from its error output, talk to
 * it over HTTP with cpp-httplib, then call terminate to stop it with SIGTERM; the destructor kills
 * whatever is still running. readKey and post read the key file the service writes and send one
 * entry that uses it.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <httplib.h>

#include <csignal>

namespace {

// The service program started on a free port of 127.0.0.1 with the given data folder.
class RunningService
{
public:
    explicit RunningService(const QString &folder)
    {
        m_process.setProgram(QStringLiteral(KELVOR_SERVICE_EXE));
        // Port 0 lets the system choose a free port; the real port is read back from the program's
        // output.
        m_process.setArguments(
            {QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0"), QStringLiteral("--data"), folder});
        m_process.start();
    }
    ~RunningService()
    {
        // Only a process that is still running is killed, so after terminate() the destructor does
        // nothing.
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    // Waits for the line that says where it listens; the port, 0 when it ended instead.
    quint16 waitUntilListening()
    {
        // The port is taken from the error output. Waiting also for a full line on standard output
        // ensures that output() already holds the address line checked later. At most 100 rounds
        // of 100 ms, about 10 seconds.
        static const QRegularExpression listening(QStringLiteral("正在监听 127\\.0\\.0\\.1:(\\d+)"));
        for (int i = 0; i < 100 && m_process.state() != QProcess::NotRunning; ++i) {
            m_process.waitForReadyRead(100);
            m_errors += QString::fromUtf8(m_process.readAllStandardError());
            m_output += QString::fromUtf8(m_process.readAllStandardOutput());
            const QRegularExpressionMatch match = listening.match(m_errors);
            if (match.hasMatch() && m_output.contains(u'\n'))
                return quint16(match.captured(1).toUInt());
        }
        return 0;
    }

    // SIGTERM, as systemd stops it; the exit status.
    int terminate()
    {
        ::kill(pid_t(m_process.processId()), SIGTERM);
        // Returns -1 when the process does not end within 10 seconds or ends by a crash rather
        // than normally.
        if (!m_process.waitForFinished(10000))
            return -1;
        // Output is read once more after the exit so that the stop message is captured.
        m_errors += QString::fromUtf8(m_process.readAllStandardError());
        m_output += QString::fromUtf8(m_process.readAllStandardOutput());
        return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
    }

    QProcess &process() { return m_process; }
    const QString &output() const { return m_output; }
    const QString &errors() const { return m_errors; }

private:
    QProcess m_process;
    QString m_output;
    QString m_errors;
};

QString readKey(const QString &folder)
{
    QFile file(QDir(folder).filePath(QStringLiteral("household.key")));
    // Returns an empty string when the file cannot be opened; trimmed() drops a trailing line
    // break.
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()).trimmed() : QString();
}

int post(quint16 port, const QString &key, const std::string &note)
{
    httplib::Client client("127.0.0.1", port);
    // The key travels in the query as k, and the entry goes as form fields named like the ones
    // PhoneEntryCheck reads.
    const auto result = client.Post(("/padd.asp?k=" + key.toStdString()).c_str(),
                                    httplib::Params{{"myphone", "13800138000"},
                                                    {"kind", "支出"},
                                                    {"amount", "9.9"},
                                                    {"note", note},
                                                    {"date", "2024-05-06 08:30"}});
    // Returns the HTTP status, or 0 when no reply came at all.
    return result ? result->status : 0;
}

} // namespace

class TestServiceProgram : public QObject
{
    Q_OBJECT
private slots:
    void startStopAndDataFolder();
    void showPrintsAddressWithKeyAndCode();
    void wrongUseRefused();
};

void TestServiceProgram::startStopAndDataFolder()
{
    QTemporaryDir dir;
    // The folder does not exist yet and has a space in its name, so the service must create it and
    // cope with the space.
    const QString folder = dir.filePath(QStringLiteral("service data"));
    quint16 port = 0;
    QString key;
    {
        RunningService service(folder);
        port = service.waitUntilListening();
        QVERIFY2(port > 0, qPrintable(service.errors()));
        key = readKey(folder);
        // The service makes a 32-character key on first start.
        QCOMPARE(key.size(), 32);
        // Its output goes to a log here, not to a person: the key stays out of it.
        QVERIFY2(service.output().startsWith(QStringLiteral("手机记账地址：http://127.0.0.1:%1/").arg(port)),
                 qPrintable(service.output()));
        QVERIFY(!service.output().contains(key));
        QVERIFY(!service.errors().contains(key));

        // The mask 0x0077 covers the group and other permission bits; neither the folder nor the
        // key file may have any of them.
        QCOMPARE(QFileInfo(folder).permissions() & 0x0077, QFileDevice::Permissions());
        QCOMPARE(QFileInfo(QDir(folder).filePath(QStringLiteral("household.key"))).permissions() & 0x0077,
                 QFileDevice::Permissions());
        QVERIFY(QFileInfo::exists(QDir(folder).filePath(QStringLiteral("queue.db"))));
        QCOMPARE(post(port, key, "早饭"), 200);

        // A second service on the same folder is refused and says why.
        QProcess second;
        // A second instance on the same folder must exit with code 1 and name the folder as
        // already in use.
        second.start(QStringLiteral(KELVOR_SERVICE_EXE),
                     {QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0"), QStringLiteral("--data"), folder});
        QVERIFY(second.waitForFinished(10000));
        QCOMPARE(second.exitCode(), 1);
        QVERIFY(
            QString::fromUtf8(second.readAllStandardError()).contains(QStringLiteral("正被另一个手机记账服务使用")));

        // SIGTERM ends the service normally with exit code 0.
        QCOMPARE(service.terminate(), 0);
        QVERIFY(service.errors().contains(QStringLiteral("手机记账服务已停止")));
    }
    // Started again on the folder: the same key, and the entry is still there.
    RunningService again(folder);
    const quint16 newPort = again.waitUntilListening();
    QVERIFY2(newPort > 0, qPrintable(again.errors()));
    QCOMPARE(readKey(folder), key);
    httplib::Client client("127.0.0.1", newPort);
    const auto list = client.Get(("/slist.asp?myphone=13800138000&k=" + key.toStdString()).c_str());
    QVERIFY(list);
    QVERIFY2(QString::fromStdString(list->body).contains(QStringLiteral("recordcount1-")), list->body.c_str());
    // The list reply holds the saved note between the same markers that PhoneEntryCheck refuses
    // inside notes.
    QVERIFY(QString::fromStdString(list->body).contains(QStringLiteral("<!-d4A->早饭<!-d4B->")));
    QCOMPARE(again.terminate(), 0);
}

void TestServiceProgram::showPrintsAddressWithKeyAndCode()
{
    QTemporaryDir dir;
    QProcess show;
    // Port 8765 is never opened; --show only prints the address and the code.
    const QStringList arguments{QStringLiteral("--show"), QStringLiteral("--listen"), QStringLiteral("127.0.0.1:8765"),
                                QStringLiteral("--data"), dir.path()};
    // No key made by looking: there is no service yet.
    show.start(QStringLiteral(KELVOR_SERVICE_EXE), arguments);
    QVERIFY(show.waitForFinished(10000));
    // Run before any service has been started, --show exits with code 1 and does not create a key
    // file.
    QCOMPARE(show.exitCode(), 1);
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("household.key"))));

    {
        RunningService service(dir.path());
        QVERIFY(service.waitUntilListening() > 0);
        QCOMPARE(service.terminate(), 0);
    }
    show.start(QStringLiteral(KELVOR_SERVICE_EXE), arguments);
    QVERIFY(show.waitForFinished(10000));
    QCOMPARE(show.exitCode(), 0);
    const QStringList lines = QString::fromUtf8(show.readAllStandardOutput()).split(u'\n');
    // Unlike the service's own log line, --show's first line includes the key.
    QCOMPARE(lines.first(), QStringLiteral("手机记账地址：http://127.0.0.1:8765/?k=") + readKey(dir.path()));
    // Then the code: square, in block characters, at least version 1 (21 modules) plus margins.
    const QStringList code = lines.mid(1).filter(QRegularExpression(QStringLiteral("\\S")));
    // (21 + 4) / 2 = 12 text lines at least: each line of half-block characters holds two rows of
    // modules, and 21 modules plus a margin of 2 on each side is 25.
    QVERIFY(code.size() >= (21 + 4) / 2);
    for (const QString &line : code) {
        QCOMPARE(line.size(), code.first().size());
        // Every line has the same width and only spaces and the three block characters.
        QVERIFY(QRegularExpression(QStringLiteral("^[ █▀▄]+$")).match(line).hasMatch());
    }
    QCOMPARE(code.first(), QString(code.first().size(), QChar(0x2588))); // the light margin
}

void TestServiceProgram::wrongUseRefused()
{
    QTemporaryDir dir;
    // Four wrong uses: no --listen, an address without a port, a host that is not an IP address,
    // and a port above 65535.
    const QList<QStringList> wrong{
        {QStringLiteral("--data"), dir.path()},
        {QStringLiteral("--listen"), QStringLiteral("127.0.0.1"), QStringLiteral("--data"), dir.path()},
        {QStringLiteral("--listen"), QStringLiteral("home:8765"), QStringLiteral("--data"), dir.path()},
        {QStringLiteral("--listen"), QStringLiteral("127.0.0.1:70000"), QStringLiteral("--data"), dir.path()}};
    for (const QStringList &arguments : wrong) {
        QProcess program;
        program.start(QStringLiteral(KELVOR_SERVICE_EXE), arguments);
        QVERIFY(program.waitForFinished(10000));
        // Code 2 separates wrong use from the refusal with code 1 when the folder is in use.
        QCOMPARE(program.exitCode(), 2);
        QVERIFY(!program.readAllStandardError().isEmpty());
    }
    // No wrong use writes anything into the data folder.
    QVERIFY(QDir(dir.path()).isEmpty());
}

QTEST_GUILESS_MAIN(TestServiceProgram)
#include "TestServiceProgram.moc"
