/*
 * Owns the household service that runs inside the program and keeps its on/off flag and port in
 * the settings. start opens the service in the Mobile folder and binds it to the chosen addresses
 * on the remembered port or a following one. Only then does it keep the service, push the quick
 * notes and emit stateChanged. endpoint and addressForPhones use this service while it listens.
 */
#include "PhoneServiceHost.h"

#include "app/LedgerApp.h"
#include "service/HouseholdService.h"
#include "service/LanAddresses.h"
#include "service/PhoneEntryCheck.h"
#include "service/ServiceHandlers.h"
#include "store/EntryRow.h"
#include "store/UsageCounters.h"

namespace {

const QString Expense = QStringLiteral("支出");
const QString Income = QStringLiteral("收入");

} // namespace

PhoneServiceHost::PhoneServiceHost(LedgerApp &app, QObject *parent) : QObject(parent), m_app(app)
{ }

PhoneServiceHost::~PhoneServiceHost() = default;

QString PhoneServiceHost::dataFolder() const
{
    return m_app.dataDir + QStringLiteral("/Mobile");
}

void PhoneServiceHost::startIfRemembered()
{
    QString ignored;
    // The error text is dropped, and a failed start leaves the flag as it was.
    if (!isOn() && m_app.settings().readFlag(Keys::PhoneServiceOn))
        start(&ignored);
}

bool PhoneServiceHost::turnOn(QString *error)
{
    // When the service already listens, start is skipped and only the flag is written.
    if (!isOn() && !start(error))
        return false;
    m_app.settings().writeFlag(Keys::PhoneServiceOn, true);
    return true;
}

void PhoneServiceHost::turnOff()
{
    // Resetting destroys the service, and stateChanged is emitted even when it was already off.
    m_service.reset();
    m_app.settings().writeFlag(Keys::PhoneServiceOn, false);
    emit stateChanged();
}

bool PhoneServiceHost::isOn() const
{
    return m_service && m_service->isListening();
}

bool PhoneServiceHost::start(QString *error)
{
    auto service = std::make_unique<HouseholdService>(dataFolder());
    if (!service->open()) {
        *error = service->errorText();
        return false;
    }
    const QList<QHostAddress> addresses = listenAddresses();
    // The remembered port first, so that the address the phones know stays the same.
    const int remembered = int(m_app.settings().readNumber(Keys::PhoneServicePort));
    // A remembered 8080 tries 8080 to 8099, while 65530 tries only 65530 to 65535. A value of 0 or
    // one out of range starts at the default.
    const int first = remembered > 0 && remembered < 65536 ? remembered : Keys::PhoneServicePort.defaultValue.toInt();
    bool listening = false;
    for (int port = first; port < first + PortTries && port < 65536 && !listening; ++port)
        listening = service->listen(addresses, quint16(port));
    if (!listening) {
        *error = service->errorText();
        return false;
    }
    // The setting is rewritten only when the bound port differs from the remembered one.
    if (service->port() != remembered)
        m_app.settings().write(Keys::PhoneServicePort, QString::number(service->port()));
    m_service = std::move(service);
    // Notes that were set while the service was off reach it here.
    pushNotes();
    emit stateChanged();
    return true;
}

QList<QHostAddress> PhoneServiceHost::listenAddresses()
{
    // Chosen by hand (a network the search does not find, or a test that stays on loopback).
    const QString chosen = qEnvironmentVariable("KELVOR_PHONE_SERVICE_ADDRESSES").trimmed();
    if (!chosen.isEmpty()) {
        QList<QHostAddress> addresses;
        for (const QString &text : chosen.split(u',', Qt::SkipEmptyParts)) {
            const QHostAddress address(text.trimmed());
            if (!address.isNull())
                addresses.append(address);
        }
        // When every part fails to parse, the result is an empty list rather than the LAN
        // addresses.
        return addresses;
    }
    // This computer's LAN addresses for the phones, and loopback for the program itself.
    QList<QHostAddress> addresses = LanAddresses::find();
    addresses.append(QHostAddress(QHostAddress::LocalHost));
    return addresses;
}

void PhoneServiceHost::setBookNotes(const QStringList &expense, const QStringList &income)
{
    m_expenseNotes = expense;
    m_incomeNotes = income;
    pushNotes();
}

void PhoneServiceHost::pushNotes()
{
    if (!m_service)
        return;
    const auto usable = [](const QStringList &notes) {
        QStringList kept;
        for (const QString &note : notes) {
            // Keeps at most QuickNoteCount notes, in the given order, each within
            // QuickNoteMaxLength and with no problem reported by the check.
            if (note.size() <= ServiceHandlers::QuickNoteMaxLength && PhoneEntryCheck::noteProblem(note).isEmpty()
                && kept.size() < ServiceHandlers::QuickNoteCount)
                kept.append(note);
        }
        return kept;
    };
    // An empty list leaves that kind's notes on the service unchanged.
    if (!m_expenseNotes.isEmpty())
        m_service->queue().setQuickNotes(Expense, usable(m_expenseNotes));
    if (!m_incomeNotes.isEmpty())
        m_service->queue().setQuickNotes(Income, usable(m_incomeNotes));
}

std::pair<QStringList, QStringList> PhoneServiceHost::notesOf(BookDatabase &book)
{
    UsageCounters counters(book);
    return {counters.eventsByUse(EntryKind::Expense, ServiceHandlers::QuickNoteCount),
            counters.eventsByUse(EntryKind::Income, ServiceHandlers::QuickNoteCount)};
}

MobileServiceEndpoint PhoneServiceHost::configuredEndpoint(const Settings &settings)
{
    QString address = settings.read(Keys::MobileServiceAddress).trimmed();
    // A home server on the household's network speaks plain http.
    if (!address.isEmpty() && !address.contains(QLatin1String("://")))
        address.prepend(QLatin1String("http://"));
    return {QUrl(address), settings.read(Keys::MobileServiceKey).trimmed()};
}

MobileServiceEndpoint PhoneServiceHost::endpoint() const
{
    std::optional<MobileServiceEndpoint> own;
    if (isOn()) {
        const HouseholdService &service = *m_service;
        own = MobileServiceEndpoint{service.serviceAddress(QHostAddress(QHostAddress::LocalHost)),
                                    service.key().text()};
    }
    return MobileServiceEndpoint::choose(own, configuredEndpoint(m_app.settings()));
}

QUrl PhoneServiceHost::addressForPhones() const
{
    if (!isOn())
        return endpoint().address;
    // The first non-loopback address is returned; when only loopback is bound, the loopback
    // address is used.
    for (const QHostAddress &address : m_service->addresses()) {
        if (!address.isLoopback())
            return m_service->serviceAddress(address);
    }
    return m_service->serviceAddress(QHostAddress(QHostAddress::LocalHost));
}
