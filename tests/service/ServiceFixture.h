#pragma once

#include "service/HouseholdService.h"

#include <QHostAddress>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <httplib.h>

#include <memory>

// A household service for one test, on a free port of 127.0.0.1 with a data folder of its own,
// and a plain HTTP client for it (the phone's side).
class ServiceFixture
{
public:
    explicit ServiceFixture(const ServiceLimits &limits = {})
        : service(std::make_unique<HouseholdService>(m_dir.path() + QStringLiteral("/service"), limits))
    {
        QVERIFY2(service->open(), qPrintable(service->errorText()));
        QVERIFY2(service->listen({QHostAddress(QHostAddress::LocalHost)}, 0), qPrintable(service->errorText()));
    }

    QString folder() const { return service->dataFolder(); }
    QString key() const { return service->key().text(); }
    QUrl address() const { return service->serviceAddress(QHostAddress(QHostAddress::LocalHost)); }
    QUrl phoneAddress() const { return service->phoneAddress(QHostAddress(QHostAddress::LocalHost)); }

    httplib::Client client() const
    {
        httplib::Client client("127.0.0.1", service->port());
        client.set_connection_timeout(5);
        client.set_read_timeout(10);
        return client;
    }

    // POST /padd.asp with the key and the form fields; the answer.
    httplib::Result post(const httplib::Params &fields) const
    {
        return client().Post(("/padd.asp?k=" + key().toStdString()).c_str(), fields);
    }

    static httplib::Params entry(const std::string &phone, const std::string &kind, const std::string &amount,
                                 const std::string &note, const std::string &date = "2024-05-06 08:30")
    {
        return {{"myphone", phone}, {"kind", kind}, {"amount", amount}, {"note", note}, {"date", date}};
    }

private:
    QTemporaryDir m_dir;

public:
    std::unique_ptr<HouseholdService> service;
};
