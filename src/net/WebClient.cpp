/*
 * Performs blocking HTTP GET requests. get checks the address, sends a request built by
 * requestFor, and a ReplyCollector runs a local event loop until the reply finishes, the deadline
 * fires, or the body grows past the limit. The collector reads data as it arrives, abandons a
 * request by clearing the body and aborting the reply, and result turns the outcome into a
 * WebReply: TimedOut or TooLarge when abandoned, Network when no HTTP status came back, and
 * otherwise the body with its status, even for 4xx and 5xx. The network manager belongs to the
 * thread that made the client.
 */
#include "WebClient.h"

#include "net/WebAddress.h"
#include "net/WebFailureReason.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThread>
#include <QTimer>

#include <mutex>

namespace {

// HTTP answers that Qt reports as errors (4xx content errors, 5xx server errors). They still
// carry a page, which the caller gets: the status is not judged here.
bool isHttpErrorStatus(QNetworkReply::NetworkError error)
{
    // ContentReSendError lies inside the content range but is left out, so it counts as a network
    // failure rather than an answer.
    return (error >= QNetworkReply::ContentAccessDenied && error <= QNetworkReply::UnknownContentError
            && error != QNetworkReply::ContentReSendError)
        || (error >= QNetworkReply::InternalServerError && error <= QNetworkReply::UnknownServerError);
}

WebReply failure(WebError error, const QString &text, const QString &reason, int httpStatus = 0)
{
    WebReply reply;
    reply.error = error;
    reply.errorText = text;
    reply.reason = reason;
    reply.httpStatus = httpStatus;
    return reply;
}

// Collects one reply's body while a local event loop runs, and abandons the request when it
// takes too long or grows too large.
class ReplyCollector
{
public:
    ReplyCollector(QNetworkReply &reply, const WebClientOptions &options) : m_reply(reply), m_options(options)
    {
        // metaDataChanged arrives once the headers are in, so an announced Content-Length over the
        // limit stops the request before any body is read.
        QObject::connect(&m_reply, &QNetworkReply::metaDataChanged, &m_loop, [this] { checkAnnouncedLength(); });
        QObject::connect(&m_reply, &QNetworkReply::readyRead, &m_loop, [this] { readAvailable(); });
        // Every connection uses m_loop as its context, so the connections end when the collector
        // is destroyed.
        QObject::connect(&m_reply, &QNetworkReply::finished, &m_loop, &QEventLoop::quit);
        m_deadline.setSingleShot(true);
        QObject::connect(&m_deadline, &QTimer::timeout, &m_loop, [this] { abandon(WebError::TimedOut); });
    }

    WebReply wait()
    {
        // Skipped for a reply that has already finished, since no finished signal would then come
        // to end the loop.
        if (!m_reply.isFinished()) {
            m_deadline.start(m_options.timeout);
            // ExcludeUserInputEvents keeps clicks and keys from reaching windows while this call
            // blocks.
            m_loop.exec(QEventLoop::ExcludeUserInputEvents);
            m_deadline.stop();
        }
        // Picks up bytes that arrived after the last readyRead; skipped after abandon so that the
        // cleared body stays empty.
        if (m_abandoned == WebError::None)
            readAvailable();
        return result();
    }

private:
    void checkAnnouncedLength()
    {
        const QVariant length = m_reply.header(QNetworkRequest::ContentLengthHeader);
        // A missing header leaves the check to readAvailable; with a limit of 1000, a
        // Content-Length of 1001 abandons at once.
        if (length.isValid() && length.toLongLong() > m_options.maxBodyBytes)
            abandon(WebError::TooLarge);
    }

    void readAvailable()
    {
        if (m_abandoned != WebError::None)
            return;
        m_body.append(m_reply.readAll());
        // The size is checked after appending, so the body can briefly hold one read beyond the
        // limit before it is cleared.
        if (m_body.size() > m_options.maxBodyBytes)
            abandon(WebError::TooLarge);
    }

    void abandon(WebError reason)
    {
        // Only the first reason counts, and a finished reply is left alone, so a late timeout
        // cannot override a complete answer.
        if (m_abandoned != WebError::None || m_reply.isFinished())
            return;
        m_abandoned = reason;
        m_body.clear();
        // squeeze gives back the buffer's memory, not just its length.
        m_body.squeeze();
        m_reply.abort(); // emits finished, which ends the loop
    }

    WebReply result() const
    {
        const QVariant statusValue = m_reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
        // 0 when no HTTP status arrived, as with a refused connection.
        const int status = statusValue.isValid() ? statusValue.toInt() : 0;
        if (m_abandoned == WebError::TimedOut)
            return failure(m_abandoned, QStringLiteral("No complete reply within %1 ms").arg(m_options.timeout.count()),
                           WebFailureReason::timedOut(m_options.timeout), status);
        if (m_abandoned == WebError::TooLarge)
            return failure(m_abandoned, QStringLiteral("Reply larger than %1 bytes").arg(m_options.maxBodyBytes),
                           WebFailureReason::tooLarge(m_options.maxBodyBytes), status);

        const QNetworkReply::NetworkError error = m_reply.error();
        // A 404 sets a content error yet counts as answered, because a status and a page came
        // back.
        const bool answered = statusValue.isValid() && (error == QNetworkReply::NoError || isHttpErrorStatus(error));
        if (!answered)
            return failure(WebError::Network, m_reply.errorString(),
                           WebFailureReason::ofNetworkError(error, m_reply.errorString()), status);

        WebReply reply;
        reply.body = m_body;
        reply.httpStatus = status;
        return reply;
    }

    QNetworkReply &m_reply;
    const WebClientOptions &m_options;
    QEventLoop m_loop;
    QTimer m_deadline;
    QByteArray m_body;
    WebError m_abandoned = WebError::None;
};

void useSystemProxyOnce()
{
    static std::once_flag once;
    // call_once makes the proxy setting happen only once, even when several worker threads make
    // clients at the same moment.
    std::call_once(once, [] { QNetworkProxyFactory::setUseSystemConfiguration(true); });
}

} // namespace

WebClient::WebClient(const WebClientOptions &options)
    : m_options(options), m_manager(std::make_unique<QNetworkAccessManager>())
{
    // QNetworkAccessManager needs an application object; only debug builds check for one.
    Q_ASSERT(QCoreApplication::instance());
    useSystemProxyOnce();
}

WebClient::~WebClient() = default;

QNetworkRequest WebClient::requestFor(const QUrl &url) const
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    request.setRawHeader(QByteArrayLiteral("Connection"), QByteArrayLiteral("close"));
    if (!m_options.acceptCompressed)
        request.setRawHeader(QByteArrayLiteral("Accept-Encoding"), QByteArrayLiteral("identity"));
    // NoLessSafeRedirectPolicy follows redirects but never from https down to http; maxRedirects
    // caps the length of the chain.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(m_options.maxRedirects);
    // The cache is neither read nor written, so every reply comes fresh from the server.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    return request;
}

WebReply WebClient::get(const QUrl &url)
{
    // A QNetworkAccessManager may be used only on its own thread.
    Q_ASSERT_X(m_manager->thread() == QThread::currentThread(), "WebClient::get",
               "a web client is used only by the thread that made it");
    if (!isWebAddress(url))
        return failure(WebError::BadAddress, QStringLiteral("Not a web address: %1").arg(url.toDisplayString()),
                       WebFailureReason::badAddress());

    // The unique_ptr deletes the reply when get returns; the collector is declared after it, so it
    // is destroyed first and never outlives the reply it refers to.
    const std::unique_ptr<QNetworkReply> reply(m_manager->get(requestFor(url)));
    ReplyCollector collector(*reply, m_options);
    return collector.wait();
}
