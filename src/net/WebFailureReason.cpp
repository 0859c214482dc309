/*
 * Turns the failures of a web request into a Chinese sentence for the user. Failures a household
 * often meets get a fixed sentence; the unreachable-network case, whole families of errors and
 * everything else carry Qt's text in parentheses.
 */
#include "WebFailureReason.h"

namespace WebFailureReason {

namespace {

bool isProxyError(QNetworkReply::NetworkError error)
{
    // Relies on Qt numbering all proxy errors in one block, so a proxy time-out or an
    // authentication demand lands here.
    return error >= QNetworkReply::ProxyConnectionRefusedError && error <= QNetworkReply::UnknownProxyError;
}

bool isProtocolError(QNetworkReply::NetworkError error)
{
    // Likewise the block of protocol errors, such as an unknown protocol.
    return error >= QNetworkReply::ProtocolUnknownError && error <= QNetworkReply::ProtocolFailure;
}

} // namespace

QString ofNetworkError(QNetworkReply::NetworkError error, const QString &qtText)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
        return QStringLiteral("连接被拒绝，那里没有服务在运行，或者端口不对");
    case QNetworkReply::RemoteHostClosedError:
        return QStringLiteral("服务没有回答就断开了连接");
    case QNetworkReply::HostNotFoundError:
        return QStringLiteral("找不到这个主机，可能是地址写错了，或者电脑没有连上网络");
    case QNetworkReply::TimeoutError:
        return QStringLiteral("连接超时，对方没有回应");
    case QNetworkReply::SslHandshakeFailedError:
        return QStringLiteral("无法建立安全连接（对方的证书不能通过检查）");
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::BackgroundRequestNotAllowedError:
        return QStringLiteral("网络暂时不可用");
    case QNetworkReply::TooManyRedirectsError:
    case QNetworkReply::InsecureRedirectError:
        return QStringLiteral("对方把请求转到了太多或不安全的地址");
    case QNetworkReply::UnknownNetworkError:
        // "Network unreachable" or "Host unreachable": no route to the service.
        return QStringLiteral("网络不通（%1）").arg(qtText);
    default:
        break;
    }
    // Errors outside these families, content and server errors among them, get the generic
    // sentence.
    if (isProxyError(error))
        return QStringLiteral("代理服务器出错（%1）").arg(qtText);
    if (isProtocolError(error))
        return QStringLiteral("对方的回答不是网页服务的回答（%1）").arg(qtText);
    return QStringLiteral("网络出错（%1）").arg(qtText);
}

QString timedOut(std::chrono::milliseconds timeout)
{
    // Whole seconds print without decimals: 30000 ms gives 30, and 1500 ms gives 1.5.
    return QStringLiteral("等了 %1 秒没有得到完整的回答").arg(QString::number(double(timeout.count()) / 1000.0));
}

QString tooLarge(qint64 maxBytes)
{
    // In mebibytes: the default 16777216 bytes gives 16.
    return QStringLiteral("回答超过 %1 MB，没有读取").arg(QString::number(double(maxBytes) / (1024.0 * 1024.0)));
}

QString badAddress()
{
    return QStringLiteral("这不是以 http:// 或 https:// 开头的网址");
}

} // namespace WebFailureReason
