#pragma once

#include <QByteArray>
#include <QString>

// Writes a file so that it is either replaced by a complete new copy or left as it was. The bytes
// go to a temporary file beside the target, unbuffered, so that a full disk or a size limit is
// seen at the write that hit it; only a copy whose every write succeeded is renamed over the
// target. A writer that is destroyed without a successful commit removes its temporary file.
class SafeFileWriter
{
public:
    // Files the user keeps (settings, backups, exports) reach the disk before they replace the
    // old copy; files made again at every run (report pages) skip that wait.
    enum class Sync { ToDisk, None };

    explicit SafeFileWriter(QString target, Sync sync = Sync::ToDisk);
    ~SafeFileWriter();
    SafeFileWriter(const SafeFileWriter &) = delete;
    SafeFileWriter &operator=(const SafeFileWriter &) = delete;

    bool open();
    bool write(const QByteArray &bytes);
    // Replaces the target by the written copy; false (target untouched) after any failure.
    bool commit();
    // Drops the copy; the target stays as it was.
    void cancel();

    const QString &target() const { return m_target; }
    // The system's text for the first failure.
    const QString &errorText() const { return m_error; }

    // What to tell the user: in Chinese, what was not saved and why, naming the file.
    QString userMessage(const QString &what) const;

    // The whole content in one call; userMessage receives the message for the user on failure.
    static bool writeFile(const QString &target, const QByteArray &content, Sync sync = Sync::ToDisk,
                          QString *userMessage = nullptr, const QString &what = QString());

private:
    bool fail(int error);

    QString m_target;
    QString m_writtenPath; // the target, or the file a link of that name points to
    Sync m_sync;
    QByteArray m_tempName;
    int m_fd = -1;
    bool m_failed = false;
    int m_errorNumber = 0;
    QString m_error;
};
