/*
 * Runs the phone bookkeeping service from the command line. run() parses the arguments and then
 * either prints the phone address once (show) or serves until an exit signal (serve). Parsing
 * fills the data folder, rate limit and listen addresses that both paths use, and phoneHost()
 * picks from them an address a phone can reach. Usage errors exit with 2 and runtime failures with
 * 1.
 */
#include "ServiceProgram.h"

#include "platform/ExitSignals.h"
#include "service/HouseholdKey.h"
#include "service/HouseholdService.h"
#include "service/LanAddresses.h"
#include "service/QrCode.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <unistd.h>

#include <cstdio>

namespace {

constexpr int ExitFailure = 1;
constexpr int ExitUsage = 2;

void printLine(FILE *stream, const QString &text)
{
    // The text is written as UTF-8 and flushed at once, so each line appears immediately even when
    // the stream goes to a pipe or a log.
    const QByteArray bytes = text.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

QString hostText(const QHostAddress &address)
{
    // IPv6 addresses are bracketed so that a port can follow: fe80::1 becomes [fe80::1], and then
    // [fe80::1]:8765.
    return address.protocol() == QAbstractSocket::IPv6Protocol ? u'[' + address.toString() + u']' : address.toString();
}

} // namespace

int ServiceProgram::run(const QStringList &arguments)
{
    if (!parse(arguments))
        return ExitUsage;
    return m_show ? show() : serve();
}

bool ServiceProgram::parse(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("棠溪舟家庭记账软件的手机记账服务：家人用手机网页记账，电脑上的记账软件下载导入。"));
    parser.addHelpOption();
    const QCommandLineOption listen(
        QStringLiteral("listen"),
        QStringLiteral("监听的地址和端口，例如 192.168.1.10:8765；地址写 lan 表示本机的全部局域网地址，"
                       "写 0.0.0.0 表示全部地址。"),
        QStringLiteral("ADDRESS:PORT"));
    const QCommandLineOption data(QStringLiteral("data"),
                                  QStringLiteral("数据文件夹：家庭密钥和尚未导入的记录放在这里。"),
                                  QStringLiteral("DIR"));
    const QCommandLineOption rate(QStringLiteral("requests-per-minute"),
                                  QStringLiteral("每个地址每分钟最多请求数，超出的稍后再试；0 表示不限（默认 60）。"),
                                  QStringLiteral("N"), QStringLiteral("60"));
    const QCommandLineOption showOption(QStringLiteral("show"),
                                        QStringLiteral("只显示手机访问地址（含密钥）和二维码，然后退出。"));
    parser.addOptions({listen, data, rate, showOption});
    // QCommandLineParser takes the first entry as the program's name, so the path is put in front.
    // process() itself ends the program on --help or an unknown option.
    parser.process(QStringList{QCoreApplication::applicationFilePath()} + arguments);

    if (!parser.isSet(listen) || !parser.isSet(data)) {
        printLine(stderr, QStringLiteral("需要 --listen ADDRESS:PORT 和 --data DIR（见 --help）"));
        return false;
    }
    m_dataFolder = parser.value(data);
    m_show = parser.isSet(showOption);
    bool isNumber = false;
    // The value defaults to 60. Text such as abc, or a negative number, is refused; 0 is allowed.
    m_limits.requestsPerMinute = parser.value(rate).toInt(&isNumber);
    if (!isNumber || m_limits.requestsPerMinute < 0) {
        printLine(stderr, QStringLiteral("--requests-per-minute 需要一个不小于0的整数"));
        return false;
    }
    return resolveListen(parser.value(listen));
}

bool ServiceProgram::resolveListen(const QString &listen)
{
    m_listenText = listen;
    // The last colon separates the port, so an IPv6 form splits correctly: [::1]:8765 gives host
    // [::1] and port 8765, and the brackets are stripped below.
    const qsizetype colon = listen.lastIndexOf(u':');
    bool isNumber = false;
    const uint port = colon < 0 ? 0 : listen.mid(colon + 1).toUInt(&isNumber);
    if (colon < 0 || !isNumber || port > 65535) {
        printLine(stderr, QStringLiteral("--listen 应为 地址:端口，例如 192.168.1.10:8765"));
        return false;
    }
    m_port = quint16(port);
    QString host = listen.left(colon);
    if (host.startsWith(u'[') && host.endsWith(u']'))
        host = host.mid(1, host.size() - 2);
    // lan, matched without regard to case, means every LAN address found plus loopback.
    if (host.compare(QLatin1String("lan"), Qt::CaseInsensitive) == 0) {
        m_addresses = LanAddresses::find();
        m_addresses.append(QHostAddress(QHostAddress::LocalHost));
        return true;
    }
    const QHostAddress address(host);
    if (address.isNull()) {
        printLine(stderr, QStringLiteral("--listen 的地址“%1”不是IP地址，也不是 lan").arg(host));
        return false;
    }
    m_anyAddress = address == QHostAddress(QHostAddress::AnyIPv4) || address == QHostAddress(QHostAddress::AnyIPv6);
    m_addresses = {address};
    return true;
}

QHostAddress ServiceProgram::phoneHost() const
{
    // A phone cannot go to "any address" or to this machine's loopback: it gets a LAN address.
    for (const QHostAddress &address : m_addresses) {
        if (!m_anyAddress && !address.isLoopback())
            return address;
    }
    const QList<QHostAddress> lan = LanAddresses::find();
    return lan.isEmpty() ? QHostAddress(QHostAddress::LocalHost) : lan.first();
}

void ServiceProgram::printAddress(const QString &phoneAddress, bool withKey) const
{
    // Without the key, the line tells how to get the full address by running this program again
    // with --show and the same listen and data values.
    if (!withKey) {
        printLine(
            stdout,
            QStringLiteral(
                "手机记账地址：%1（密钥不写进日志；在终端上运行 %2 --show --listen %3 --data %4 显示完整地址和二维码）")
                .arg(phoneAddress, QCoreApplication::applicationFilePath(), m_listenText, m_dataFolder));
        return;
    }
    printLine(stdout, QStringLiteral("手机记账地址：") + phoneAddress);
    printLine(stdout, QrCode::encode(phoneAddress.toUtf8()).terminalText());
}

int ServiceProgram::show()
{
    // Only shown, never made here: a key made now would not be the running service's.
    if (!QFile::exists(QDir(m_dataFolder).filePath(HouseholdKey::FileName))) {
        printLine(stderr, QStringLiteral("数据文件夹 %1 里还没有家庭密钥：请先启动服务").arg(m_dataFolder));
        return ExitFailure;
    }
    HouseholdKey key;
    QString error;
    if (!key.loadOrCreate(m_dataFolder, &error)) {
        printLine(stderr, error);
        return ExitFailure;
    }
    const QString address = QStringLiteral("http://%1:%2/?k=%3").arg(hostText(phoneHost())).arg(m_port).arg(key.text());
    printAddress(address, true);
    return 0;
}

int ServiceProgram::serve()
{
    // Caught from the start, so that a stop that comes early still ends the service cleanly.
    ExitSignals exitSignals;
    QObject::connect(&exitSignals, &ExitSignals::exitRequested, QCoreApplication::instance(), &QCoreApplication::quit);
    HouseholdService service(m_dataFolder, m_limits);
    // The data folder is opened before listening starts; either failure is reported in the
    // service's own words and exits with 1.
    if (!service.open() || !service.listen(m_addresses, m_port)) {
        printLine(stderr, service.errorText());
        return ExitFailure;
    }
    QStringList listening;
    for (const QHostAddress &address : service.addresses())
        listening.append(hostText(address) + u':' + QString::number(service.port()));
    printLine(stderr,
              QStringLiteral("手机记账服务正在监听 %1，数据文件夹 %2")
                  .arg(listening.join(QStringLiteral(", ")), m_dataFolder));

    // The key goes only to a person at a terminal, never into a log that the output is sent to.
    const bool atTerminal = ::isatty(STDOUT_FILENO) == 1;
    const QUrl address = service.phoneAddress(phoneHost());
    // A terminal gets the address from phoneAddress() together with a QR code; any other output
    // gets serviceAddress() and the --show hint instead.
    printAddress(atTerminal ? address.toString() : service.serviceAddress(phoneHost()).toString(), atTerminal);

    // Runs until an exit signal asks the application to quit. The service is then stopped before
    // the final line, and the loop's status becomes the exit code.
    const int status = QCoreApplication::exec();
    service.stop();
    printLine(stderr, QStringLiteral("手机记账服务已停止"));
    return status;
}
