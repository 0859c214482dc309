/*
 * Gives the report directory that the app names. path is read from the app at each call, and
 * pathOf relies on its trailing "/".
 */
#include "ReportDirectory.h"

#include "app/LedgerApp.h"

#include <QDir>
#include <QDirIterator>

ReportDirectory::ReportDirectory(const LedgerApp &app) : m_app(app)
{ }

QString ReportDirectory::path() const
{
    return m_app.reportDir();
}

QString ReportDirectory::pathOf(const QString &fileName) const
{
    return path() + fileName;
}

bool ReportDirectory::prepare() const
{
    // mkpath also returns true when the directory already exists.
    return QDir().mkpath(path());
}

QSet<QString> ReportDirectory::files() const
{
    QSet<QString> names;
    // QDir::Files leaves out subdirectories, and fileName gives bare names without the directory.
    QDirIterator files(path(), QDir::Files);
    while (files.hasNext()) {
        files.next();
        names.insert(files.fileName());
    }
    return names;
}
