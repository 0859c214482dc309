#include "ReportDirectory.h"

#include "app/LedgerApp.h"

#include <QDir>
#include <QDirIterator>

ReportDirectory::ReportDirectory(const LedgerApp &app) : m_app(app)
{ }

QString ReportDirectory::path() const
{
    // The start-up task names the directory; until it has run, it is where it will be.
    QString dir = m_app.htmlDir.isEmpty() ? m_app.reportDir() : m_app.htmlDir;
    if (!dir.endsWith(u'/'))
        dir += u'/';
    return dir;
}

QString ReportDirectory::pathOf(const QString &fileName) const
{
    return path() + fileName;
}

bool ReportDirectory::prepare() const
{
    return QDir().mkpath(path());
}

QSet<QString> ReportDirectory::files() const
{
    QSet<QString> names;
    QDirIterator files(path(), QDir::Files);
    while (files.hasNext()) {
        files.next();
        names.insert(files.fileName());
    }
    return names;
}
