/*
 * Backs the record list with a model that holds only the view's ordered entry numbers and its
 * totals. Each entry's cells are read from EntryQueries the first time they are shown and kept in
 * a QCache keyed by entry number. load resets everything and has to run before any row can show.
 * data then serves entry rows, an empty spacer row and the totals row after them. The Colouring
 * value decides which cells get their own text colour and whether the this-month icon appears.
 * Odd-indexed rows get a tinted background, except cells that have their own colour. A failed read
 * blanks all entry rows until the next load.
 */
#include "RecordListModel.h"

#include "app/TextHelpers.h"
#include "ui/common/Pictures.h"

#include <memory>

namespace {

// How many rows are kept read; a screenful is a few dozen.
constexpr int CachedEntries = 4000;

QString oneLine(QString text)
{
    // CRLF is replaced first, so a Windows line break becomes one space and not two. Any lone LF
    // or CR then becomes a space each.
    return text.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(u'\n', u' ').replace(u'\r', u' ');
}

} // namespace

RecordListModel::RecordListModel(QObject *parent)
    : QAbstractTableModel(parent), m_cache(CachedEntries),
      m_neutralIcon(Pictures::icon(QStringLiteral("list-neutral.png"))),
      m_thisMonthIcon(Pictures::icon(QStringLiteral("list-month.png"))),
      m_expenseIcon(Pictures::icon(QStringLiteral("list-expense.png"))),
      m_incomeIcon(Pictures::icon(QStringLiteral("list-income.png"))),
      m_totalIcon(Pictures::icon(QStringLiteral("list-total.png")))
{ }

bool RecordListModel::load(EntryQueries &queries, const Selection &selection, Colouring colouring,
                           const QString &thisMonthKey)
{
    // All state changes between beginResetModel and endResetModel, so attached views read the row
    // count and cells again afterwards.
    beginResetModel();
    m_queries = &queries;
    // Clearing the cache makes entries edited since the last load be read again.
    m_cache.clear();
    m_totalExpense = 0.0;
    m_totalIncome = 0.0;
    m_colouring = colouring;
    // The trailing slash stops a key from matching a longer month number. Without it, a key
    // "2012/1" would also match the day "2012/10/05".
    m_thisMonthMarker = thisMonthKey.isEmpty() ? QString() : thisMonthKey + u'/';
    m_readFailed = false;

    bool ok = queries.orderedNumbers(selection, &m_numbers);
    // A book that cannot give its rows says so now, not as blank rows.
    if (ok && !m_numbers.empty())
        ok = queries.entry(m_numbers.front()).has_value() && queries.totals(selection, &m_totalExpense, &m_totalIncome);
    if (!ok) {
        m_numbers.clear();
        m_totalExpense = 0.0;
        m_totalIncome = 0.0;
    }
    endResetModel();
    return ok;
}

qint64 RecordListModel::entryNumberAt(int row) const
{
    // Negative rows, the spacer row and the totals row all give 0.
    if (row < 0 || row >= entryCount())
        return 0;
    return m_numbers[size_t(row)];
}

int RecordListModel::rowCount(const QModelIndex &parent) const
{
    // An empty view has no rows at all, not even the spacer or the totals row.
    if (parent.isValid() || m_numbers.empty())
        return 0;
    // The +2 adds the spacer at row entryCount() and the totals at row entryCount()+1. For
    // example, three entries give five rows.
    return entryCount() + 2;
}

int RecordListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant RecordListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    static const QStringList headers = {QStringLiteral("编号"),      QStringLiteral("日期"),
                                        QStringLiteral("支出金额"),  QStringLiteral("收入金额"),
                                        QStringLiteral("经手人"),    QStringLiteral("备注(双击修改)"),
                                        QStringLiteral("数据库编号")};
    // value() gives an empty string for any section past the seven headers.
    return headers.value(section);
}

const RecordListModel::Entry *RecordListModel::entryAt(int row) const
{
    const qint64 number = entryNumberAt(row);
    // Once a read has failed, even cached rows give null until load clears the flag. The spacer
    // and totals rows have number 0 and never reach the cache.
    if (number <= 0 || !m_queries || m_readFailed)
        return nullptr;
    // QCache::object also marks the entry as recently used, so rows that are being repainted stay
    // while older ones are evicted.
    if (const Entry *cached = m_cache.object(number))
        return cached;

    const std::optional<EntryRow> stored = m_queries->entry(number);
    if (!stored) {
        // Not kept: the row is read again after the next fill. Said once, not at every repaint.
        m_readFailed = true;
        return nullptr;
    }
    // A row deleted behind the list's back shows empty until the next fill.
    auto entry = std::make_unique<Entry>();
    // The Day column keeps only the part of dateText before its first space.
    entry->day = textBefore(stored->dateText, QStringLiteral(" "));
    entry->expense = stored->expense;
    entry->income = stored->income;
    entry->note = oneLine(stored->note);
    entry->person = oneLine(stored->person);
    const Entry *shown = entry.get();
    // From here the QCache owns the entry and deletes it when it is evicted or cleared. The
    // returned pointer is meant for immediate use in data().
    m_cache.insert(number, entry.release());
    return shown;
}

QVariant RecordListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    const int row = index.row();
    const int column = index.column();
    // The totals row is handled first, because it has no entry number and builds every role
    // itself.
    if (row == entryCount() + 1)
        return totalsData(column, role);

    // Rows 1, 3, 5 and so on, counted from 0, get the tint.
    const bool oddRow = row % 2 == 1;
    if (row == entryCount()) // the empty row between the entries and the totals
        return role == Qt::BackgroundRole && oddRow ? QVariant(EvenRowColour) : QVariant();

    const Entry *entry = entryAt(row);
    if (!entry)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return entryText(row, column, *entry);
    case Qt::ForegroundRole:
        return entryColour(column, *entry);
    case Qt::BackgroundRole:
        // A cell with its own text colour keeps the default background, so coloured text never
        // sits on the tint.
        return oddRow && !hasOwnColour(column, *entry) ? QVariant(EvenRowColour) : QVariant();
    case Qt::DecorationRole:
        return entryIcon(column, *entry);
    case Qt::TextAlignmentRole:
        // Amount columns are right-aligned, and all other columns keep the view's default
        // alignment.
        return column == Expense || column == Income ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    default:
        return QVariant();
    }
}

QVariant RecordListModel::entryText(int row, int column, const Entry &entry) const
{
    switch (column) {
    case RowNumber:
        // Row numbers count from 1, so row 0 shows 1.
        return QString::number(row + 1);
    case Day:
        return entry.day;
    case Expense:
        // A zero amount, as judged by isNonZeroAmount, shows as an empty cell, so an expense entry
        // leaves its income cell blank.
        return isNonZeroAmount(entry.expense) ? amountText(entry.expense) : QString();
    case Income:
        return isNonZeroAmount(entry.income) ? amountText(entry.income) : QString();
    case Person:
        return entry.person;
    case Note:
        // An empty note shows a placeholder word instead of a blank cell.
        return entry.note.isEmpty() ? QStringLiteral("无") : entry.note;
    case EntryNumber:
        return QString::number(entryNumberAt(row));
    default:
        return QVariant();
    }
}

bool RecordListModel::hasOwnColour(int column, const Entry &entry) const
{
    // A standing view colours only the income column. A filtered view colours expense, income and
    // note for an expense entry, and income and note for any other entry.
    if (m_colouring == Colouring::Standing)
        return column == Income;
    if (isNonZeroAmount(entry.expense))
        return column == Expense || column == Income || column == Note;
    return column == Income || column == Note;
}

QVariant RecordListModel::entryColour(int column, const Entry &entry) const
{
    if (!hasOwnColour(column, entry))
        return QVariant();
    const bool expense = isNonZeroAmount(entry.expense);
    // In a standing view, the income cell is black for an expense entry and red otherwise. In a
    // filtered view, an expense entry gets a blue expense cell and black income and note cells,
    // and any other entry gets red cells.
    if (m_colouring == Colouring::Standing)
        return expense ? QColor(Qt::black) : IncomeRed;
    if (expense)
        return column == Expense ? ExpenseBlue : QColor(Qt::black);
    return IncomeRed;
}

QVariant RecordListModel::entryIcon(int column, const Entry &entry) const
{
    switch (column) {
    case RowNumber:
        // Only a standing view with a current-month key marks a row. For example, the marker
        // "2012/05/" matches the day "2012/05/17".
        if (m_colouring == Colouring::Standing && !m_thisMonthMarker.isEmpty() && entry.day.contains(m_thisMonthMarker))
            return m_thisMonthIcon;
        return m_neutralIcon;
    case Person:
    case Note:
        return m_neutralIcon;
    case Expense:
        return isNonZeroAmount(entry.expense) ? QVariant(m_expenseIcon) : QVariant();
    case Income:
        return isNonZeroAmount(entry.income) ? QVariant(m_incomeIcon) : QVariant();
    default:
        return QVariant();
    }
}

QVariant RecordListModel::totalsData(int column, int role) const
{
    if (role == Qt::DecorationRole && column == RowNumber)
        return m_totalIcon;
    // The totals row follows the same parity rule as the entries. With 4 entries it is row 5,
    // which is odd, so it gets the tint.
    if (role == Qt::BackgroundRole && (entryCount() + 1) % 2 == 1)
        return EvenRowColour;
    if (role != Qt::DisplayRole)
        return QVariant();
    switch (column) {
    case Day:
        return QStringLiteral("统计信息");
    case Expense:
        // The totals are the sums load read for the whole selection, not only the cached rows.
        return QStringLiteral("总支出:") + amountText(m_totalExpense);
    case Income:
        return QStringLiteral("总收入:") + amountText(m_totalIncome);
    default:
        return QVariant();
    }
}
