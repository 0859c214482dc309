#include "AmountReader.h"

#include "app/AmountRange.h"

#include <QRegularExpression>

namespace AmountReader {

namespace {

// A refused text is shown in a message box; a pasted page must not fill the screen.
constexpr qsizetype ShownLength = 30;

QString shortened(const QString &text)
{
    return text.size() > ShownLength ? text.left(ShownLength) + u'…' : text;
}

// Full-width forms (U+FF01..U+FF5E) as their ASCII characters: an input method in full-width
// mode types "１２．５" for 12.5 and "，" for the thousands separator.
QString halfWidth(QString text)
{
    for (QChar &c : text) {
        if (c.unicode() >= 0xFF01 && c.unicode() <= 0xFF5E)
            c = QChar(c.unicode() - 0xFEE0);
    }
    return text;
}

// The text of the number a form means, in the plain form QString::toDouble reads; empty when
// the text has no accepted form.
QString plainNumber(const QString &text)
{
    static const QRegularExpression form(QStringLiteral(
        "^(?<before>[+-]?)(?:[\u00A5\uFFE5]\\s*(?<after>[+-]?))?"
        "(?<whole>[0-9]{1,3}(?:,[0-9]{3})+|[0-9]*)(?:\\.(?<fraction>[0-9]*))?(?<exponent>[eE][+-]?[0-9]+)?$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return QString();
    const QString before = match.captured(u"before");
    const QString after = match.captured(u"after");
    QString whole = match.captured(u"whole");
    const QString fraction = match.captured(u"fraction");
    if ((!before.isEmpty() && !after.isEmpty()) || (whole.isEmpty() && fraction.isEmpty()))
        return QString();
    whole.remove(u',');
    return before + after + (whole.isEmpty() ? QStringLiteral("0") : whole)
        + (fraction.isEmpty() ? QString() : u'.' + fraction) + match.captured(u"exponent");
}

} // namespace

QString unrecognised(const QString &typed)
{
    return QStringLiteral("金额“%1”无法识别").arg(shortened(typed));
}

Reading read(const QString &typed)
{
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return {std::nullopt, EmptyRefusal};
    const QString number = plainNumber(halfWidth(text));
    if (number.isEmpty())
        return {std::nullopt, unrecognised(text)};
    bool ok = false;
    const double amount = number.toDouble(&ok);
    if (ok && AmountRange::contains(amount))
        return {amount, QString()};
    // A number too small for a double (1e-400) is as good as 0; too large is out of range.
    if (!ok && amount == 0.0)
        return {0.0, QString()};
    return {std::nullopt, AmountRange::refusal(shortened(text))};
}

} // namespace AmountReader
