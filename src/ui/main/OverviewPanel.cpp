/*
 * Shows expense, income and total figures for the open book's latest months and years in fixed
 * blocks, with a summary button below them. The constructor creates every label once, and refresh
 * only resets their texts, so refresh can run any number of times. Month blocks come first and
 * year blocks follow at index MonthBlocks + i. When the book has fewer months or years than there
 * are blocks, the remaining blocks get keys counted back from the current date. Each month's tip
 * becomes that block's marker tooltip, and the first three tips form the text that showSummary
 * displays.
 */
#include "OverviewPanel.h"

#include "app/Clock.h"
#include "app/DateTexts.h"
#include "app/LedgerApp.h"
#include "app/TextHelpers.h"
#include "store/BookDatabase.h"
#include "ui/common/Dialogs.h"
#include "ui/common/Pictures.h"
#include "ui/main/FilterPanel.h"
#include "ui/main/OverviewSummary.h"

#include <QLabel>
#include <QToolButton>

namespace {

constexpr int BlockHeight = 86;
const QString ValueCaptions[3] = {QStringLiteral("支出"), QStringLiteral("收入"), QStringLiteral("总计")};

} // namespace

OverviewPanel::OverviewPanel(LedgerApp &app, BookDatabase &book, QWidget *parent)
    : QFrame(parent), m_app(app), m_book(book)
{
    setObjectName(QStringLiteral("overviewPanel"));
    setFrameShape(QFrame::StyledPanel);
    setStyleSheet(QStringLiteral("#overviewPanel { background: #f4fafc; }"));
    // Blocks are BlockHeight apart from y = 6, so block 2 starts at 6 + 2 × 86 = 178.
    for (int block = 0; block < MonthBlocks + YearBlocks; ++block)
        createBlock(block, 6 + block * BlockHeight);

    auto *summaryButton = new QToolButton(this);
    summaryButton->setObjectName(QStringLiteral("summaryButton"));
    summaryButton->setAccessibleName(QStringLiteral("统计概况"));
    summaryButton->setAutoRaise(true);
    summaryButton->setIcon(Pictures::icon(QStringLiteral("summary.png")));
    summaryButton->setIconSize(QSize(140, 30));
    // Placed 4 pixels below the bottom edge of the last block.
    summaryButton->setGeometry(6, 6 + (MonthBlocks + YearBlocks) * BlockHeight + 4, 144, 34);
    summaryButton->setCursor(Qt::PointingHandCursor);
    connect(summaryButton, &QToolButton::clicked, this, &OverviewPanel::showSummary);
}

void OverviewPanel::createBlock(int index, int top)
{
    Block &block = m_blocks[index];
    block.title = new QLabel(this);
    block.title->setObjectName(QStringLiteral("blockTitle%1").arg(index));
    block.title->setGeometry(6, top, 145, 18);
    block.title->setStyleSheet(QStringLiteral("font-weight: bold; color: #0b5d7a;"));
    for (int line = 0; line < 3; ++line) {
        auto *caption = new QLabel(ValueCaptions[line], this);
        // The three lines sit 19 pixels apart, with captions on the left and values starting at x
        // = 48.
        caption->setGeometry(14, top + 20 + line * 19, 32, 18);
        block.values[line] = new QLabel(this);
        block.values[line]->setObjectName(QStringLiteral("blockValue%1_%2").arg(index).arg(line));
        block.values[line]->setGeometry(48, top + 20 + line * 19, 90, 18);
    }
    // Only month blocks get a marker; refresh touches markers only for month indices.
    if (index < MonthBlocks) {
        block.marker = new QLabel(QStringLiteral(">"), this);
        block.marker->setObjectName(QStringLiteral("tipMarker%1").arg(index));
        block.marker->setGeometry(140, top + 58, 12, 18);
        block.marker->setStyleSheet(QStringLiteral("color: #d46a00; font-weight: bold;"));
        block.marker->setCursor(Qt::WhatsThisCursor);
    }
}

OverviewPanel::Sums OverviewPanel::sumsOf(EntryQueries::Key key, const QString &value) const
{
    const std::optional<EntryQueries::Sums> sums = m_book.queries().sumsOf(key, value);
    // With no sums, the block still shows its key as the title, with zero figures.
    if (!sums)
        return Sums{value, 0, 0};
    return Sums{value, OverviewSummary::wholeYuan(sums->expense), OverviewSummary::wholeYuan(sums->income)};
}

void OverviewPanel::refresh()
{
    // When the book cannot be opened, every label keeps its previous text.
    if (!m_book.ensureOpen())
        return;
    const QDate today = Clock::current().date();

    // A failed query yields an empty list, so every month block falls back to a derived key.
    const QStringList months = m_book.queries().latestKeys(EntryQueries::Key::Month).value_or(QStringList());
    if (m_filter)
        m_filter->setMonths(months);

    Sums monthSums[MonthBlocks];
    for (int i = 0; i < MonthBlocks; ++i) {
        if (i < months.size())
            monthSums[i] = sumsOf(EntryQueries::Key::Month, months.at(i));
        else
            monthSums[i].key = i == 0 ? dateKeysOf().month : previousMonthKey(monthSums[i - 1].key);
    }
    for (int i = 0; i < MonthBlocks; ++i) {
        const Sums &sums = monthSums[i];
        showBlock(i, OverviewSummary::monthTitle(sums.key) + QStringLiteral("月的收支信息"), sums);
        m_tips[i] = OverviewSummary::monthTip(sums.key, sums.expense, sums.income, i == 0, today);
        // Shown as rich text for its line breaks and rule; the blanks that line up the figures stay.
        QString shown = m_tips[i];
        // Rich text would collapse runs of blanks and misalign the figures, so each blank becomes
        // a non-breaking space.
        shown.replace(u' ', QStringLiteral("&nbsp;"));
        m_blocks[i].marker->setToolTip(QStringLiteral("<qt>") + shown + QStringLiteral("</qt>"));
    }
    m_summary = OverviewSummary::plainSummary(m_tips[0], m_tips[1], m_tips[2]);

    // Unlike the months query, this one is capped at YearBlocks keys.
    const QStringList years = m_book.queries().latestKeys(EntryQueries::Key::Year, YearBlocks).value_or(QStringList());
    Sums yearSums[YearBlocks];
    for (int i = 0; i < YearBlocks; ++i) {
        if (i < years.size())
            yearSums[i] = sumsOf(EntryQueries::Key::Year, years.at(i));
        else
            yearSums[i].key = i == 0 ? dateKeysOf().year : amountText(parseNumber(yearSums[0].key) - 1);
    }
    for (int i = 0; i < YearBlocks; ++i)
        showBlock(MonthBlocks + i, yearSums[i].key + QStringLiteral("年的总体收支信息"), yearSums[i]);
}

void OverviewPanel::showBlock(int index, const QString &title, const Sums &sums)
{
    Block &block = m_blocks[index];
    block.title->setText(title);
    // These figures are whole-yuan integers from OverviewSummary::wholeYuan.
    block.values[0]->setText(QString::number(sums.expense));
    block.values[1]->setText(QString::number(sums.income));
    // The total is income minus expense; for example, 1200 income and 1500 expense gives -300.
    block.values[2]->setText(amountText(double(sums.income - sums.expense)));
}

void OverviewPanel::showSummary()
{
    // Shows the summary text as the last refresh left it.
    Dialogs::instance().message(window(), QStringLiteral("统计概况"), m_summary, Dialogs::Icon::Information,
                                Dialogs::Buttons::Ok);
}
