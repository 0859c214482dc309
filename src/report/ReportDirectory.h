#pragma once

#include <QSet>
#include <QString>

struct LedgerApp;

// The report directory of this run, where the statistics pages are written and shown from.
class ReportDirectory
{
public:
    explicit ReportDirectory(const LedgerApp &app);

    // The directory, ending in "/".
    QString path() const;
    QString pathOf(const QString &fileName) const;
    // Creates the directory when it is missing; false when it cannot be made.
    bool prepare() const;
    // The names of its files, in one listing.
    QSet<QString> files() const;

private:
    const LedgerApp &m_app;
};
