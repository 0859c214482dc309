// Books of the Windows version as a damaged disk or a hostile file could make them: the Access
// reader over libmdb opens the file, reads its header and every row of the book's tables.

#include "store/AccessReader.h"
#include "store/BookSchema.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>

#include <cstdint>
#include <cstdlib>

namespace {

QString bookPath()
{
    static const QString path = [] {
        const QString base = QDir("/dev/shm").exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
        return base + QStringLiteral("/kelvor-fuzz-access-%1.mdb").arg(QCoreApplication::applicationPid());
    }();
    return path;
}

// The columns of the nine tables as the conversion asks for them, and one that no table has.
QStringList columnsOf(const QString &table)
{
    static const QHash<QString, QStringList> columns = {
        {QStringLiteral("home_sz"),
         {QStringLiteral("我的编号"), QStringLiteral("我的日期"), QStringLiteral("我的支出"),
          QStringLiteral("我的收入"), QStringLiteral("我的备注"), QStringLiteral("我的操作员"),
          QStringLiteral("我的日"), QStringLiteral("我的月"), QStringLiteral("我的年"), QStringLiteral("我的时间")}},
        {QStringLiteral("home_zbname"), {QStringLiteral("id"), QStringLiteral("name"), QStringLiteral("pass")}},
        {QStringLiteral("home_texts"),
         {QStringLiteral("id"), QStringLiteral("MyTexts"), QStringLiteral("ModifyTime"), QStringLiteral("Mypass")}},
        {QStringLiteral("home_names"),
         {QStringLiteral("id"), QStringLiteral("操作员名字"), QStringLiteral("操作员点击数")}},
        {QStringLiteral("home_phones"), {QStringLiteral("id"), QStringLiteral("myphone"), QStringLiteral("myname")}},
        {QStringLiteral("home_cyzc"),
         {QStringLiteral("我的编号"), QStringLiteral("常用支出事件"), QStringLiteral("支出事件点击数")}},
        {QStringLiteral("home_cysr"),
         {QStringLiteral("我的编号"), QStringLiteral("常用收入事件"), QStringLiteral("收入事件点击数")}},
        {QStringLiteral("home_cyjezc"),
         {QStringLiteral("我的编号"), QStringLiteral("常用金额"), QStringLiteral("金额点击数")}},
        {QStringLiteral("home_cyjesr"),
         {QStringLiteral("我的编号"), QStringLiteral("常用金额"), QStringLiteral("金额点击数")}},
    };
    return columns.value(table) + QStringList{QStringLiteral("不存在的列")};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = bookPath();
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    AccessReader reader(path);
    if (!reader.isOpen())
        return 0;
    reader.bookHeader();
    reader.bookPassword();
    for (const QString &table : BookSchema::tableNames()) {
        if (!reader.hasTable(table))
            continue;
        // A small first buffer, so that the larger reads are taken too.
        for (qsizetype buffer = 64;; buffer *= 64) {
            const AccessReader::ReadStatus status = reader.readRows(table, columnsOf(table), buffer,
                                                                    [](const QVariantList &) { return true; });
            if (status != AccessReader::ReadStatus::ValueTooLong || buffer > AccessReader::DefaultValueBuffer)
                break;
        }
    }
    return 0;
}
