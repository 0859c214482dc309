#pragma once

#include "net/MobileEntryService.h"
#include "net/MobileFetchResult.h"
#include "net/WebReply.h"

#include <QString>
#include <QThread>

// One request to the mobile entry service on a thread of its own, so that the window stays
// usable while the service answers. The result arrives as a signal, which a window receives on
// its own thread (queued); the task never touches a widget.
//
// The task deletes itself when its thread has finished. stop() ends a request still waiting for
// its reply and returns once the thread is done, so that a window that closes meanwhile can go
// at once.
class MobileServiceTask : public QThread
{
    Q_OBJECT
public:
    // Made ready to download the entries of the phone: start() it once fetched() is connected.
    static MobileServiceTask *fetch(const MobileEntryService &service, const QString &phone);
    // Made ready to ask the service to delete one entry: start() it once removed() is connected.
    static MobileServiceTask *remove(const MobileEntryService &service, const QString &serviceId, const QString &phone);

    const QString &phone() const { return m_phone; }

    // Gives up the request (no signal follows) and waits for the thread to end.
    void stop();

signals:
    void fetched(const QString &phone, const MobileFetchResult &result);
    void removed(const QString &serviceId, const WebReply &reply);

protected:
    void run() override;

private:
    enum class Kind { Fetch, Remove };

    MobileServiceTask(Kind kind, const MobileEntryService &service, const QString &phone, const QString &serviceId);
    static MobileServiceTask *made(MobileServiceTask *task);

    const Kind m_kind;
    const MobileEntryService m_service;
    const QString m_phone;
    const QString m_serviceId;
};
