#include "BookSchema.h"

namespace BookSchema {

namespace {

QString text(const QString &column, int limit)
{
    return QStringLiteral("%1 TEXT CHECK(length(%1) <= %2)").arg(column).arg(limit);
}

QString table(const QString &name, const QString &key, const QStringList &columns)
{
    return QStringLiteral("CREATE TABLE %1 (%2 INTEGER PRIMARY KEY AUTOINCREMENT, %3)")
        .arg(name, key, columns.join(QStringLiteral(", ")));
}

} // namespace

QStringList tableStatements()
{
    const QString number = QStringLiteral("我的编号");
    const QString id = QStringLiteral("id");
    return {
        table(QStringLiteral("home_sz"), number,
              {text(QStringLiteral("我的日期"), 50), QStringLiteral("我的支出 REAL"), QStringLiteral("我的收入 REAL"),
               QStringLiteral("我的备注 TEXT"), text(QStringLiteral("我的操作员"), 50),
               text(QStringLiteral("我的日"), 50), text(QStringLiteral("我的月"), 50),
               text(QStringLiteral("我的年"), 50), QStringLiteral("我的时间 TEXT")}),
        table(QStringLiteral("home_zbname"), id,
              {text(QStringLiteral("name"), 255), text(QStringLiteral("pass"), 255)}),
        table(QStringLiteral("home_texts"), id,
              {QStringLiteral("MyTexts TEXT"), text(QStringLiteral("ModifyTime"), 50),
               text(QStringLiteral("Mypass"), 50)}),
        table(QStringLiteral("home_names"), id,
              {text(QStringLiteral("操作员名字"), 255), QStringLiteral("操作员点击数 INTEGER")}),
        table(QStringLiteral("home_phones"), id,
              {text(QStringLiteral("myphone"), 50), text(QStringLiteral("myname"), 50)}),
        table(QStringLiteral("home_cyzc"), number,
              {QStringLiteral("常用支出事件 TEXT"), QStringLiteral("支出事件点击数 INTEGER")}),
        table(QStringLiteral("home_cysr"), number,
              {QStringLiteral("常用收入事件 TEXT"), QStringLiteral("收入事件点击数 INTEGER")}),
        table(QStringLiteral("home_cyjezc"), number,
              {QStringLiteral("常用金额 REAL"), QStringLiteral("金额点击数 INTEGER")}),
        // The use count of income amounts has always been a text column.
        table(QStringLiteral("home_cyjesr"), number,
              {QStringLiteral("常用金额 REAL"), QStringLiteral("金额点击数 TEXT")}),
    };
}

QStringList indexStatements()
{
    return {
        // Last 100 entries and the whole list in date order.
        QStringLiteral("CREATE INDEX IF NOT EXISTS home_sz_date ON home_sz(我的日期)"),
        // Month, year and day groups with their sums, read from the index alone.
        QStringLiteral("CREATE INDEX IF NOT EXISTS home_sz_month ON home_sz(我的月, 我的支出, 我的收入)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS home_sz_year ON home_sz(我的年, 我的支出, 我的收入)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS home_sz_day ON home_sz(我的日, 我的支出, 我的收入)"),
        // Date ranges.
        QStringLiteral("CREATE INDEX IF NOT EXISTS home_sz_time ON home_sz(我的时间)"),
        // Shares of every entry by person and by note, read from the index alone.
        QStringLiteral("CREATE INDEX IF NOT EXISTS home_sz_person ON home_sz(我的操作员, 我的支出, 我的收入)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS home_sz_note ON home_sz(我的备注, 我的支出, 我的收入)"),
        // The usage counters find their row by value, as they compare it (an import of a bill
        // counts thousands of amounts, each of which would otherwise be looked for row by row).
        QStringLiteral("CREATE INDEX IF NOT EXISTS home_cyjezc_value ON home_cyjezc(常用金额 COLLATE NOCASE)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS home_cyjesr_value ON home_cyjesr(常用金额 COLLATE NOCASE)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS home_cyzc_value ON home_cyzc(常用支出事件 COLLATE NOCASE)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS home_cysr_value ON home_cysr(常用收入事件 COLLATE NOCASE)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS home_names_value ON home_names(操作员名字 COLLATE NOCASE)"),
    };
}

const QList<SchemaStep> &steps()
{
    // To give books a new table: append one step at the end, with the statements that create the
    // table (and its indexes). A book is brought up to date by running, in one transaction, every
    // step after its version; newBookStatements() runs them all for a new book. A step that has
    // been released is never changed, moved or removed: books out there carry its version.
    // Tables of the nine keep their columns, so that older versions still read a newer book.
    static const QList<SchemaStep> list = {
        // 1: the bill import. Books of the first versions that imported bills created these
        // tables without a version, hence IF NOT EXISTS.
        {QStringLiteral("添加账单导入的来源表和备注规则表"),
         {
             // The fingerprint tells a row of an earlier bill again; order numbers alone do not,
             // as a refund shares its purchase's.
             QStringLiteral("CREATE TABLE IF NOT EXISTS home_bill_origins (id INTEGER PRIMARY KEY AUTOINCREMENT,"
                            " 来源 TEXT NOT NULL, 交易单号 TEXT, 商户单号 TEXT, 指纹 TEXT NOT NULL UNIQUE,"
                            " 我的编号 INTEGER, 交易对方 TEXT, 商品 TEXT)"),
             QStringLiteral(
                 "CREATE TABLE IF NOT EXISTS home_bill_rules (id INTEGER PRIMARY KEY AUTOINCREMENT,"
                 " 匹配 TEXT NOT NULL CHECK(匹配 IN ('分类', '关键词')), 内容 TEXT NOT NULL, 备注 TEXT NOT NULL)"),
         }},
    };
    return list;
}

int currentVersion()
{
    return int(steps().size());
}

QStringList newBookStatements()
{
    QStringList statements = tableStatements();
    for (const SchemaStep &step : steps())
        statements += step.statements;
    statements += indexStatements();
    statements += QStringLiteral("PRAGMA user_version = %1").arg(currentVersion());
    return statements;
}

QStringList tableNames()
{
    return {QStringLiteral("home_sz"),    QStringLiteral("home_zbname"), QStringLiteral("home_texts"),
            QStringLiteral("home_names"), QStringLiteral("home_phones"), QStringLiteral("home_cyzc"),
            QStringLiteral("home_cysr"),  QStringLiteral("home_cyjezc"), QStringLiteral("home_cyjesr")};
}

} // namespace BookSchema
