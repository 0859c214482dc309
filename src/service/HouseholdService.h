#pragma once

#include "service/EntryQueue.h"
#include "service/HouseholdKey.h"
#include "service/ServiceLimits.h"

#include <QHostAddress>
#include <QList>
#include <QLockFile>
#include <QString>
#include <QUrl>

#include <memory>

class HouseholdServer;
class ServiceHandlers;

// The household's own mobile entry service: a data folder with its key and its queue of entries,
// and the web server that phones and the desktop program talk to. The desktop program runs one
// while the user has it on; the service program runs one on a home server.
//
// The data folder is the service's alone: only its owner may enter it, and a lock keeps a second
// service from using it at the same time.
class HouseholdService
{
public:
    explicit HouseholdService(QString dataFolder, ServiceLimits limits = {});
    ~HouseholdService();
    HouseholdService(const HouseholdService &) = delete;
    HouseholdService &operator=(const HouseholdService &) = delete;

    // Makes the folder when missing, takes its lock, reads or makes the key and opens the queue.
    // False with errorText() (Chinese, naming the file) when one of them fails.
    bool open();
    // Serves on the addresses (open() first). Port 0 takes a free port. All or nothing.
    bool listen(const QList<QHostAddress> &addresses, quint16 port);
    void stop();

    bool isListening() const;
    quint16 port() const;
    QList<QHostAddress> addresses() const;

    // "http://<host>:<port>/?k=<key>": what the QR code holds. The host is one the service
    // listens on, or the address phones reach a service on "any address" through.
    QUrl phoneAddress(const QHostAddress &host) const;
    // "http://<host>:<port>": where the desktop program finds the list and delete pages.
    QUrl serviceAddress(const QHostAddress &host) const;

    const HouseholdKey &key() const { return m_key; }
    EntryQueue &queue() { return m_queue; }
    const QString &dataFolder() const { return m_folder; }
    const QString &errorText() const { return m_error; }

    static inline const QString QueueFileName = QStringLiteral("queue.db");
    static inline const QString LockFileName = QStringLiteral("service.lock");

private:
    bool prepareFolder();

    const QString m_folder;
    const ServiceLimits m_limits;
    std::unique_ptr<QLockFile> m_lock;
    HouseholdKey m_key;
    EntryQueue m_queue;
    std::unique_ptr<ServiceHandlers> m_handlers;
    std::unique_ptr<HouseholdServer> m_server;
    QString m_error;
};
