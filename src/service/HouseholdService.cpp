/*
 * Owns one data folder and the serving stack built on it. open() makes and locks the folder, loads
 * the key and opens the queue file, and only then builds the handlers and the server over that key
 * and queue, so listen() refuses until open() has succeeded. stop() and the destructor stop the
 * server when one exists. The address helpers build URLs from the server's port, and for phones
 * they append the key. Every failure leaves a Chinese message in m_error for errorText().
 */
#include "HouseholdService.h"

#include "service/HouseholdServer.h"
#include "service/ServiceHandlers.h"

#include <QDir>
#include <QFile>

HouseholdService::HouseholdService(QString dataFolder, ServiceLimits limits)
    : m_folder(std::move(dataFolder)), m_limits(limits)
{ }

HouseholdService::~HouseholdService()
{
    stop();
}

bool HouseholdService::open()
{
    // A second open() after a successful one does nothing and keeps the existing handlers and
    // server.
    if (m_queue.isOpen())
        return true;
    if (!prepareFolder() || !m_key.loadOrCreate(m_folder, &m_error))
        return false;
    const QString queueFile = QDir(m_folder).filePath(QueueFileName);
    if (!m_queue.open(queueFile)) {
        m_error = QStringLiteral("无法打开手机记账数据文件 %1：%2").arg(queueFile, m_queue.errorText());
        return false;
    }
    // The handlers keep references to m_key and m_queue, so they are built only once both are
    // ready. m_server is declared after m_handlers, so it is destroyed first and never outlives
    // the handlers it uses.
    m_handlers = std::make_unique<ServiceHandlers>(m_key, m_queue, m_limits);
    m_server = std::make_unique<HouseholdServer>(*m_handlers, m_limits);
    return true;
}

bool HouseholdService::prepareFolder()
{
    QDir folder(m_folder);
    if (!folder.exists() && !folder.mkpath(QStringLiteral("."))) {
        m_error = QStringLiteral("无法建立手机记账数据文件夹 %1").arg(m_folder);
        return false;
    }
    // The key and the entries are the household's: no one else on the machine may read them.
    QFile::setPermissions(m_folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    m_lock = std::make_unique<QLockFile>(folder.filePath(LockFileName));
    // With a stale time of 0, QLockFile never treats the lock as stale because of its age alone.
    m_lock->setStaleLockTime(0);
    // A timeout of 0 returns at once instead of waiting, so a folder held by another service fails
    // open() straight away.
    if (!m_lock->tryLock(0)) {
        m_error = QStringLiteral("手机记账数据文件夹 %1 正被另一个手机记账服务使用").arg(m_folder);
        // The lock is held for as long as m_lock lives, which is the service's lifetime. Resetting
        // it here keeps a failed open() from holding a lock object.
        m_lock.reset();
        return false;
    }
    return true;
}

bool HouseholdService::listen(const QList<QHostAddress> &addresses, quint16 port)
{
    if (!m_server) {
        m_error = QStringLiteral("手机记账服务尚未打开");
        return false;
    }
    // The server writes its own failure text into m_error.
    return m_server->listen(addresses, port, &m_error);
}

void HouseholdService::stop()
{
    if (m_server)
        m_server->stop();
}

bool HouseholdService::isListening() const
{
    return m_server && m_server->isListening();
}

quint16 HouseholdService::port() const
{
    return m_server ? m_server->port() : 0;
}

QList<QHostAddress> HouseholdService::addresses() const
{
    return m_server ? m_server->addresses() : QList<QHostAddress>();
}

QUrl HouseholdService::serviceAddress(const QHostAddress &host) const
{
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(host.toString());
    url.setPort(port());
    url.setPath(QStringLiteral("/"));
    return url;
}

QUrl HouseholdService::phoneAddress(const QHostAddress &host) const
{
    QUrl url = serviceAddress(host);
    // The key travels as the query field k, which ServiceHandlers::presentedKey reads before any
    // cookie.
    url.setQuery(QStringLiteral("k=") + m_key.text());
    return url;
}
