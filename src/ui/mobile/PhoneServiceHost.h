#pragma once

#include "net/MobileServiceEndpoint.h"

#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class BookDatabase;
class HouseholdService;
class Settings;
struct LedgerApp;

// The household's mobile entry service running inside the desktop program ("手机扫码记账"). It
// listens only while it is on, and only on this computer's LAN addresses and 127.0.0.1, never on
// a public address. Turning it on or off is remembered, so that it starts with the program next
// time; its data folder is "Mobile" in the program's data directory.
//
// It also decides where the mobile entries window downloads from (endpoint()).
class PhoneServiceHost : public QObject
{
    Q_OBJECT
public:
    explicit PhoneServiceHost(LedgerApp &app, QObject *parent = nullptr);
    ~PhoneServiceHost() override;

    // Starts the service when the user left it on; says nothing when it cannot start (the
    // window tells why when the user turns it on again).
    void startIfRemembered();
    // Starts the service and remembers it. False with *error (Chinese) when it cannot start.
    bool turnOn(QString *error);
    // Stops the service and remembers that it is off.
    void turnOff();

    bool isOn() const;
    // The running service; nullptr while off.
    HouseholdService *service() const { return m_service.get(); }

    // The one-tap notes the phone page offers: the open book's most used notes.
    void setBookNotes(const QStringList &expense, const QStringList &income);
    static std::pair<QStringList, QStringList> notesOf(BookDatabase &book);

    // Where "立即下载" asks: see MobileServiceEndpoint::choose, with this service while it runs.
    MobileServiceEndpoint endpoint() const;
    // The address a phone opens (without the key): this computer's first LAN address while the
    // service runs here, else the chosen service's address.
    QUrl addressForPhones() const;
    // The home server's address and key from the options (an address without scheme is http).
    static MobileServiceEndpoint configuredEndpoint(const Settings &settings);

    QString dataFolder() const;

    // This computer's LAN addresses and 127.0.0.1; KELVOR_PHONE_SERVICE_ADDRESSES (addresses
    // separated by commas) chooses others.
    static QList<QHostAddress> listenAddresses();

    // Ports tried after the remembered one when it is taken.
    static constexpr int PortTries = 20;

signals:
    void stateChanged();

private:
    bool start(QString *error);
    void pushNotes();

    LedgerApp &m_app;
    std::unique_ptr<HouseholdService> m_service;
    QStringList m_expenseNotes;
    QStringList m_incomeNotes;
};
