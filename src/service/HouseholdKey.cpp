/*
 * Loads the household key from its file in the data folder or, when there is no file, makes 128
 * random bits, writes them as hexadecimal through a temporary file and keeps them in m_key. A
 * stored key is accepted only as exactly 32 digits from 0-9 and a-f, and matches compares a
 * presented text against the kept key.
 */
#include "HouseholdKey.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <unistd.h>

#include <array>

namespace {

constexpr int KeyLength = HouseholdKey::Bits / 4;
constexpr auto OwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

} // namespace

bool HouseholdKey::loadOrCreate(const QString &folder, QString *error)
{
    const QString file = QDir(folder).filePath(FileName);
    QFile stored(file);
    if (stored.exists()) {
        if (!stored.open(QIODevice::ReadOnly)) {
            *error = QStringLiteral("无法读取家庭密钥文件 %1：%2").arg(file, stored.errorString());
            return false;
        }
        // Reading at most 34 bytes lets a trailing newline or CRLF be trimmed away; anything
        // longer still fails the length check.
        const QByteArray key = stored.read(KeyLength + 2).trimmed();
        if (!isWellFormed(key)) {
            *error = QStringLiteral("家庭密钥文件 %1 已损坏。请把它移走，服务会生成新的密钥（手机需要重新扫码）。")
                         .arg(file);
            return false;
        }
        // A copy restored with looser permissions is closed again.
        const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
            | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
        if (stored.permissions() & others)
            stored.setPermissions(OwnerOnly);
        m_key = key;
        return true;
    }
    const QByteArray key = generate();
    if (!writeNew(file, key, error))
        return false;
    m_key = key;
    return true;
}

bool HouseholdKey::matches(QStringView candidate) const
{
    // Every character is compared and the differences are OR-ed together, so "ab" against "ac"
    // leaves a nonzero bit and false whichever position differs; an empty key never matches.
    if (m_key.isEmpty() || candidate.size() != m_key.size())
        return false;
    unsigned difference = 0;
    for (qsizetype i = 0; i < m_key.size(); ++i)
        difference |= unsigned(candidate[i].unicode()) ^ unsigned(uchar(m_key[i]));
    return difference == 0;
}

QByteArray HouseholdKey::generate()
{
    // Four 32-bit words are 16 bytes, which toHex writes as the 32 lowercase digits that
    // isWellFormed expects.
    std::array<quint32, Bits / 32> words;
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    QByteArray bytes(reinterpret_cast<const char *>(words.data()), qsizetype(sizeof(words)));
    return bytes.toHex();
}

bool HouseholdKey::isWellFormed(const QByteArray &key)
{
    if (key.size() != KeyLength)
        return false;
    for (const char c : key) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return true;
}

bool HouseholdKey::writeNew(const QString &file, const QByteArray &key, QString *error)
{
    // Made with the owner's permissions from the start and renamed into place only when whole, so
    // that no one else can ever read it and a crash leaves no half key behind.
    const QString partial = file + QStringLiteral(".new");
    // A partial file left by an earlier run would make the NewOnly open fail.
    QFile::remove(partial);
    QFile out(partial);
    const bool written = out.open(QIODevice::WriteOnly | QIODevice::NewOnly, OwnerOnly)
        && out.write(key + '\n') == key.size() + 1 && out.flush() && ::fsync(out.handle()) == 0;
    // Taken before close, so the reason reported is the one from the step that failed.
    const QString reason = out.errorString();
    out.close();
    if (!written || !QFile::rename(partial, file)) {
        QFile::remove(partial);
        *error = QStringLiteral("无法写入家庭密钥文件 %1：%2").arg(file, reason);
        return false;
    }
    return true;
}
