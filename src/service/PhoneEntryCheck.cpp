#include "PhoneEntryCheck.h"

#include "platform/GbkCodec.h"

#include <QDate>
#include <QRegularExpression>
#include <QTime>

namespace {

const QString Expense = QStringLiteral("支出");
const QString Income = QStringLiteral("收入");

// The opening of the markers that cut the list page; a note holding one would cut it wrongly.
const QString MarkerOpening = QStringLiteral("<!-");

constexpr int FirstYear = 1900;
constexpr int LastYear = 2099;

} // namespace

PhoneEntryCheck::Result PhoneEntryCheck::check(const Fields &fields)
{
    PhoneEntry entry;
    entry.phone = fields(QStringLiteral("myphone")).trimmed();
    entry.kind = fields(QStringLiteral("kind")).trimmed();
    entry.amount = fields(QStringLiteral("amount")).trimmed();
    entry.note = fields(QStringLiteral("note")).trimmed();
    entry.date = fields(QStringLiteral("date")).trimmed();

    if (!isPhone(entry.phone))
        return {std::nullopt, QStringLiteral("手机号必须是11位数字")};
    if (entry.kind != Expense && entry.kind != Income)
        return {std::nullopt, QStringLiteral("类型只能是支出或收入")};
    if (QString problem = amountProblem(entry.amount); !problem.isEmpty())
        return {std::nullopt, problem};
    if (QString problem = noteProblem(entry.note); !problem.isEmpty())
        return {std::nullopt, problem};
    if (QString problem = dateProblem(entry.date); !problem.isEmpty())
        return {std::nullopt, problem};
    return {entry, QString()};
}

bool PhoneEntryCheck::isPhone(const QString &text)
{
    static const QRegularExpression phone(QStringLiteral("^[0-9]{11}$"));
    return phone.match(text).hasMatch();
}

QString PhoneEntryCheck::amountProblem(const QString &amount)
{
    // Yuan and fen: whole yuan up to twelve digits, at most two decimals; no signs or exponents,
    // so that the desktop program reads the text as the phone meant it.
    static const QRegularExpression decimal(QStringLiteral("^[0-9]{1,13}(\\.[0-9]{1,2})?$"));
    if (amount.isEmpty())
        return QStringLiteral("请填写金额");
    if (!decimal.match(amount).hasMatch())
        return QStringLiteral("金额必须是数字，最多两位小数");
    const double value = amount.toDouble();
    if (value <= 0)
        return QStringLiteral("金额必须大于0");
    if (value >= AmountLimit)
        return QStringLiteral("金额太大，必须小于1万亿元");
    return {};
}

QString PhoneEntryCheck::noteProblem(const QString &note)
{
    if (note.size() > NoteMaxLength)
        return QStringLiteral("说明最多%1个字").arg(NoteMaxLength);
    for (const QChar c : note) {
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            return QStringLiteral("说明里不能有换行等控制字符");
    }
    if (note.contains(MarkerOpening))
        return QStringLiteral("说明里不能有“<!-”");
    // The book keeps its text as GBK: a character without a GBK code would arrive as "?".
    if (!GbkCodec::canEncode(note))
        return QStringLiteral("说明里有电脑上无法保存的字符（例如表情符号）");
    return {};
}

QString PhoneEntryCheck::dateProblem(const QString &date)
{
    static const QRegularExpression shape(QStringLiteral("^[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}$"));
    if (date.isEmpty())
        return QStringLiteral("请填写日期");
    // Day and time apart: a time that a clock change skips is still the time the phone showed.
    const QDate day = QDate::fromString(date.left(10), QStringLiteral("yyyy-MM-dd"));
    const QTime time = QTime::fromString(date.mid(11), QStringLiteral("HH:mm"));
    if (!shape.match(date).hasMatch() || !day.isValid() || !time.isValid())
        return QStringLiteral("日期不对，应为“年-月-日 时:分”，例如2024-05-06 08:30");
    if (day.year() < FirstYear || day.year() > LastYear)
        return QStringLiteral("日期的年份必须在%1到%2之间").arg(FirstYear).arg(LastYear);
    return {};
}
