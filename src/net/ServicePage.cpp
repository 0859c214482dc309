#include "ServicePage.h"

#include "net/RegexCaptures.h"
#include "platform/GbkCodec.h"

#include <QRegularExpression>
#include <QStringDecoder>

#include <cmath>
#include <limits>

namespace {

// The number at the start of the text (leading blanks skipped), truncated toward zero; 0 when
// the text does not start with a number. Values beyond the range of int are clamped.
int leadingWholeNumber(const QString &text)
{
    // Not static: pages are read on worker threads, and a shared expression is not thread-safe.
    const QRegularExpression number(QStringLiteral(R"(^\s*([+-]?(?:\d+\.?\d*|\.\d+)))"));
    const QRegularExpressionMatch match = number.match(text);
    if (!match.hasMatch())
        return 0;
    const double value = std::trunc(match.captured(1).toDouble());
    if (!std::isfinite(value))
        return 0;
    if (value >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(value);
}

QString pairPattern(const char *opening, const char *closing)
{
    return QStringLiteral("<!\\-%1\\->(.*?)<!\\-%2\\->").arg(QLatin1String(opening), QLatin1String(closing));
}

// The expressions that cut one block, built once per page.
struct BlockCutter
{
    QRegularExpression serviceId = captureExpression(pairPattern("id1", "id2"));
    QRegularExpression phone = captureExpression(pairPattern("d1A", "d1B"));
    QRegularExpression kind = captureExpression(pairPattern("d2A", "d2B"));
    QRegularExpression amount = captureExpression(pairPattern("d3A", "d3B"));
    QRegularExpression description = captureExpression(pairPattern("d4A", "d4B"));
    QRegularExpression date = captureExpression(pairPattern("d5A", "d5B"));
    QRegularExpression extra = captureExpression(pairPattern("d6A", "d6B"));

    MobileEntry cut(const QString &block) const
    {
        MobileEntry entry;
        entry.serviceId = firstCapture(block, serviceId);
        entry.phone = firstCapture(block, phone);
        entry.kind = firstCapture(block, kind);
        entry.amount = firstCapture(block, amount);
        entry.description = firstCapture(block, description);
        entry.date = firstCapture(block, date);
        entry.extra = firstCapture(block, extra);
        return entry;
    }
};

} // namespace

QString decodeServicePage(const QByteArray &body)
{
    const qsizetype zero = body.indexOf('\0');
    const QByteArray text = zero < 0 ? body : body.left(zero);
    // Stateless: a sequence cut off at the end becomes replacement characters instead of being
    // held back for bytes that never come.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString wide = utf8.decode(text);
    return GbkCodec::decode(GbkCodec::encode(wide));
}

ServicePage parseServicePage(const QString &page)
{
    ServicePage result;
    result.count = leadingWholeNumber(firstCapture(page, QStringLiteral("recordcount(.*?)\\-")));
    if (result.count <= 0)
        return result;

    const BlockCutter cutter;
    const QStringList blocks = allCaptures(page, QStringLiteral("<!\\-start\\->(.*?)<!\\-end\\->"));
    result.entries.reserve(blocks.size());
    for (const QString &block : blocks)
        result.entries.append(cutter.cut(block));
    return result;
}
