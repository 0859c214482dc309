#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

// The household's secret: every request to the service must carry it. 128 random bits from the
// system's generator, written as 32 small hexadecimal digits, made once and kept in a file of the
// data folder that only its owner may read. The key is shown only where a person needs it (the QR
// code window, the service's terminal) and never written to a log.
class HouseholdKey
{
public:
    HouseholdKey() = default;

    // Reads the key file of the folder, making it first when it does not exist. A file that
    // exists but holds no key is left alone: the phones that know the old key would be locked out
    // without a word. False with *error (Chinese, naming the file) when there is no key.
    bool loadOrCreate(const QString &folder, QString *error);

    bool isNull() const { return m_key.isEmpty(); }
    QString text() const { return QString::fromLatin1(m_key); }

    // Compares in time that does not depend on where the texts differ.
    bool matches(QStringView candidate) const;

    static constexpr int Bits = 128;
    static inline const QString FileName = QStringLiteral("household.key");

private:
    static QByteArray generate();
    static bool isWellFormed(const QByteArray &key);
    static bool writeNew(const QString &file, const QByteArray &key, QString *error);

    QByteArray m_key;
};
