/*
 * Runs one fetch or one delete against the mobile entry service on its own thread and hands the
 * answer back by signal. The factories build a task that deletes itself once its thread finishes.
 * run emits only when no interruption was requested, and stop() cuts the signals, ends the wait
 * and blocks until run has returned.
 */
#include "MobileServiceTask.h"

MobileServiceTask *MobileServiceTask::fetch(const MobileEntryService &service, const QString &phone)
{
    return made(new MobileServiceTask(Kind::Fetch, service, phone, QString()));
}

MobileServiceTask *MobileServiceTask::remove(const MobileEntryService &service, const QString &serviceId,
                                             const QString &phone)
{
    return made(new MobileServiceTask(Kind::Remove, service, phone, serviceId));
}

MobileServiceTask::MobileServiceTask(Kind kind, const MobileEntryService &service, const QString &phone,
                                     const QString &serviceId)
    : m_kind(kind), m_service(service), m_phone(phone), m_serviceId(serviceId)
{
    // These types must be registered so that the queued signals can carry them to the window's
    // thread.
    qRegisterMetaType<MobileFetchResult>();
    qRegisterMetaType<WebReply>();
}

MobileServiceTask *MobileServiceTask::made(MobileServiceTask *task)
{
    connect(task, &QThread::finished, task, &QObject::deleteLater);
    return task;
}

void MobileServiceTask::run()
{
    // The web client waits for its reply in an event loop of this thread; stop() ends that loop
    // through quit(), and the request is dropped unanswered.
    if (m_kind == Kind::Fetch) {
        const MobileFetchResult result = m_service.fetch(m_phone);
        if (!isInterruptionRequested())
            emit fetched(m_phone, result);
    } else {
        const WebReply reply = m_service.remove(m_serviceId, m_phone);
        if (!isInterruptionRequested())
            emit removed(m_serviceId, reply);
    }
}

void MobileServiceTask::stop()
{
    // Disconnecting comes first, so nothing emitted from here on reaches a receiver.
    disconnect(this, &MobileServiceTask::fetched, nullptr, nullptr);
    disconnect(this, &MobileServiceTask::removed, nullptr, nullptr);
    requestInterruption();
    quit();
    wait();
}
