#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// One request to the service, as the handlers see it: no HTTP library type leaks past the server.
struct ServiceRequest
{
    QByteArray method; // "GET", "HEAD" or "POST"
    QByteArray path; // without the query
    // The query's and then the form body's fields, decoded, in order.
    QList<QPair<QString, QString>> fields;

    // The first value of the field; empty when absent.
    QString value(const QString &name) const;
    QStringList values(const QString &name) const;
};

// The answer to one request.
struct ServiceResponse
{
    int status = 200;
    QByteArray contentType;
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;

    // A short message in plain UTF-8 text.
    static ServiceResponse text(int status, const QString &message);
};
