#pragma once

#include "service/ServiceLimits.h"

#include <QHostAddress>
#include <QList>
#include <QString>
#include <QStringList>

// kelvor-mobile-service: the household's mobile entry service on a home server, without the
// desktop program.
//
//   kelvor-mobile-service --listen ADDRESS:PORT --data DIR
//
// ADDRESS is an address of this machine, "0.0.0.0" for all of them, or "lan" for its addresses in
// the private ranges (and 127.0.0.1). On a terminal it prints the phone address with the key and
// the QR code; when its output goes elsewhere (a log) it leaves the key out and says how to see
// it: with --show, which prints the address and the QR code of the service and ends.
class ServiceProgram
{
public:
    // Runs the program with its arguments (without the program name); the exit status.
    int run(const QStringList &arguments);

private:
    bool parse(const QStringList &arguments);
    bool resolveListen(const QString &listen);
    int serve();
    int show();
    QHostAddress phoneHost() const;
    void printAddress(const QString &phoneAddress, bool withKey) const;

    QString m_dataFolder;
    QList<QHostAddress> m_addresses;
    quint16 m_port = 0;
    bool m_anyAddress = false;
    bool m_show = false;
    QString m_listenText;
    ServiceLimits m_limits;
};
