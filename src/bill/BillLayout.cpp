/*
 * Turns a bill's header row into a column map, then uses it to cut each later row into a BillRow.
 * fromHeader normalizes the header names, picks WeChat Pay when any WeChat-only name is present
 * and Alipay otherwise, and binds each found name to a BillRow member through a member pointer.
 * kindOf sorts the following rows into data, skipped and end, and rowOf copies the trimmed cells
 * into the mapped members.
 */
#include "BillLayout.h"

#include <algorithm>

namespace {

// A header name to look for, the BillRow member its column fills, and whether a header without it
// is refused.
struct NamedField
{
    const char16_t *name;
    QString BillRow::*field;
    bool required;
};

// Alipay requires only time, direction and amount; the other columns are taken when present.
const NamedField AlipayFields[] = {
    {u"交易时间", &BillRow::time, true},
    {u"收/支", &BillRow::direction, true},
    {u"金额", &BillRow::amount, true},
    {u"交易分类", &BillRow::category, false},
    {u"交易对方", &BillRow::counterparty, false},
    {u"对方账号", &BillRow::account, false},
    {u"商品说明", &BillRow::goods, false},
    {u"收/付款方式", &BillRow::method, false},
    {u"交易状态", &BillRow::status, false},
    {u"交易订单号", &BillRow::orderNumber, false},
    {u"商家订单号", &BillRow::merchantOrderNumber, false},
    {u"备注", &BillRow::remark, false},
};

// WeChat's amount header carries the unit in brackets; it matches after headerName turns
// full-width brackets into ASCII ones.
const NamedField WeChatFields[] = {
    {u"交易时间", &BillRow::time, true},          {u"收/支", &BillRow::direction, true},
    {u"金额(元)", &BillRow::amount, true},        {u"交易类型", &BillRow::category, false},
    {u"交易对方", &BillRow::counterparty, false}, {u"商品", &BillRow::goods, false},
    {u"支付方式", &BillRow::method, false},       {u"当前状态", &BillRow::status, false},
    {u"交易单号", &BillRow::orderNumber, false},  {u"商户单号", &BillRow::merchantOrderNumber, false},
    {u"备注", &BillRow::remark, false},
};

// Header names as they are compared: some exports write the brackets full width.
QString headerName(const QString &cell)
{
    QString name = cell.trimmed();
    // U+FF08 and U+FF09 are the full-width brackets, so "金额（元）" compares equal to "金额(元)".
    name.replace(QChar(0xFF08), u'(').replace(QChar(0xFF09), u')');
    return name;
}

// Finds each field's first column by exact name and gives nothing as soon as a required name is
// missing. Optional names that are absent are skipped, so the result lists only present fields, in
// the order of the field table.
template <std::size_t N>
std::optional<QList<std::pair<int, const NamedField *>>> findColumns(const QStringList &names,
                                                                     const NamedField (&fields)[N])
{
    QList<std::pair<int, const NamedField *>> found;
    for (const NamedField &field : fields) {
        const int index = int(names.indexOf(QString::fromUtf16(field.name)));
        if (index < 0 && field.required)
            return std::nullopt;
        if (index >= 0)
            found.append({index, &field});
    }
    return found;
}

} // namespace

std::optional<BillLayout> BillLayout::fromHeader(const QStringList &cells)
{
    QStringList names;
    names.reserve(cells.size());
    for (const QString &cell : cells)
        names.append(headerName(cell));
    // Both exports name these two columns, so any other row is not a header. The amount is checked
    // in findColumns, because its name differs by source.
    if (!names.contains(QStringLiteral("交易时间")) || !names.contains(QStringLiteral("收/支")))
        return std::nullopt;

    BillLayout layout;
    // Any one of these WeChat-only names decides the source; a header with none of them is read as
    // Alipay.
    const bool weChat = names.contains(QStringLiteral("交易类型")) || names.contains(QStringLiteral("当前状态"))
        || names.contains(QStringLiteral("金额(元)"));
    layout.m_source = weChat ? BillSource::WeChat : BillSource::Alipay;
    const auto columns = weChat ? findColumns(names, WeChatFields) : findColumns(names, AlipayFields);
    if (!columns)
        return std::nullopt;
    for (const auto &[index, field] : *columns) {
        layout.m_columns.append({index, field->field});
        if (field->required)
            layout.m_minimumCells = std::max(layout.m_minimumCells, index + 1);
    }
    return layout;
}

BillLayout::RowKind BillLayout::kindOf(const QStringList &cells) const
{
    // The dash rule is checked before the cell count, so a short closing line still ends the data.
    if (!cells.isEmpty() && cells.first().trimmed().startsWith(QStringLiteral("----")))
        return RowKind::End;
    if (cells.size() < m_minimumCells)
        return RowKind::Skip;
    // Only wholly empty cells count as blank, since cells are not trimmed here; a row of spaces is
    // Data.
    const bool blank = std::all_of(cells.begin(), cells.end(), [](const QString &cell) { return cell.isEmpty(); });
    return blank ? RowKind::Skip : RowKind::Data;
}

BillRow BillLayout::rowOf(const QStringList &cells, int line) const
{
    BillRow row;
    row.line = line;
    for (const Column &column : m_columns) {
        // Optional columns may lie beyond a short row; their members then stay empty instead of
        // being read out of range.
        if (column.index < cells.size())
            row.*column.field = cells.at(column.index).trimmed();
    }
    return row;
}
