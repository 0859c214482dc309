/*
 * Holds the keyword statistics controls and runs the report itself. run cleans the keyword, then
 * asks StatisticsQueries either for the single matching entries or for sums per day, month or
 * year. It keeps the rows with a positive amount of the chosen type and builds a KeywordPage
 * scaled to them. The page is written to tongji5.htm in the report directory. Only after that
 * write succeeds does run store the title and page path in the shared StatisticsState and open the
 * print window.
 */
#include "KeywordQuery.h"

#include "app/TextHelpers.h"
#include "report/KeywordPage.h"
#include "report/PageFile.h"
#include "report/ReportLabels.h"
#include "store/UsageCounters.h"
#include "ui/common/Pictures.h"
#include "ui/stats/ReportPrintWindow.h"
#include "ui/stats/StatisticsState.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Every run writes to this same file name and replaces the previous page.
const QString PageName = QStringLiteral("tongji5.htm");

constexpr int LabelLeft = 200;
constexpr int FieldLeft = 310;
constexpr int FirstTop = 60;
// This is the same grid as the form: line n sits at 60 + 44n.
constexpr int LineStep = 44;

QLabel *addLabel(QWidget *parent, const QString &text, int line)
{
    auto *label = new QLabel(text, parent);
    label->setGeometry(LabelLeft, FirstTop + line * LineStep, 100, 24);
    return label;
}

} // namespace

KeywordQuery::KeywordQuery(LedgerApp &app, BookDatabase &book, StatisticsState &state, QWidget *parent)
    : QWidget(parent), m_book(book), m_state(state), m_dir(app), m_queries(book)
{
    createControls();
}

void KeywordQuery::createControls()
{
    auto *picture = new QLabel(this);
    picture->setPixmap(Pictures::pixmap(QStringLiteral("summary.png")));
    picture->setGeometry(40, FirstTop, 140, 160);
    picture->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    addLabel(this, QStringLiteral("统计类型"), 0);
    m_expense = new QRadioButton(QStringLiteral("支出"), this);
    m_expense->setGeometry(FieldLeft, FirstTop, 70, 24);
    m_income = new QRadioButton(QStringLiteral("收入"), this);
    m_income->setGeometry(FieldLeft + 80, FirstTop, 70, 24);
    auto *types = new QButtonGroup(this);
    types->addButton(m_expense);
    types->addButton(m_income);
    // The button is checked before the toggled handlers are connected, so building the controls
    // fills no list.
    m_expense->setChecked(true);
    // Whichever way the type is chosen, its keywords are offered.
    connect(m_expense, &QRadioButton::toggled, this, [this](bool checked) {
        if (checked)
            fillKeywords();
    });
    connect(m_income, &QRadioButton::toggled, this, [this](bool checked) {
        if (checked)
            fillKeywords();
    });

    QLabel *displayLabel = addLabel(this, QStringLiteral("显示方式"), 1);
    m_display = new QComboBox(this);
    m_display->addItems({QStringLiteral("按单条显示"), QStringLiteral("按日显示"), QStringLiteral("按月显示"),
                         QStringLiteral("按年显示")});
    m_display->setGeometry(FieldLeft, FirstTop + LineStep, 160, 24);
    displayLabel->setBuddy(m_display);
    connect(m_display, &QComboBox::activated, this, &KeywordQuery::focusKeyword);

    QLabel *regionLabel = addLabel(this, QStringLiteral("查询区域"), 2);
    m_region = new QComboBox(this);
    m_region->addItems({QStringLiteral("备注"), QStringLiteral("经手人")});
    m_region->setGeometry(FieldLeft, FirstTop + 2 * LineStep, 160, 24);
    regionLabel->setBuddy(m_region);
    // Switching the region offers people or notes instead; currentIndexChanged also fires for
    // changes made from code.
    connect(m_region, &QComboBox::currentIndexChanged, this, [this] { fillKeywords(); });

    QLabel *keywordLabel = addLabel(this, QStringLiteral("请输入关键词"), 3);
    m_keyword = new QComboBox(this);
    m_keyword->setEditable(true);
    m_keyword->setInsertPolicy(QComboBox::NoInsert);
    m_keyword->setGeometry(FieldLeft, FirstTop + 3 * LineStep, 220, 24);
    m_keyword->setAccessibleName(QStringLiteral("请输入关键词"));
    keywordLabel->setBuddy(m_keyword);
    connect(m_keyword, &QComboBox::activated, this, &KeywordQuery::focusKeyword);
    auto *hint = new QLabel(QStringLiteral("提示：关键词可手工输入"), this);
    hint->setGeometry(FieldLeft + 230, FirstTop + 3 * LineStep, 200, 24);

    m_run = new QPushButton(QStringLiteral("统计"), this);
    m_run->setGeometry(FieldLeft, FirstTop + 4 * LineStep, 100, 30);
    connect(m_run, &QPushButton::clicked, this, &KeywordQuery::run);
}

bool KeywordQuery::income() const
{
    return m_income->isChecked();
}

StatisticsQueries::Field KeywordQuery::field() const
{
    // Index 1 is 经手人 and maps to Person; index 0, and -1 for an empty box, map to Note.
    return m_region->currentIndex() == 1 ? StatisticsQueries::Field::Person : StatisticsQueries::Field::Note;
}

void KeywordQuery::focusKeyword()
{
    m_keyword->setFocus();
}

void KeywordQuery::fillKeywords(bool focus)
{
    m_keyword->clear();
    UsageCounters counters(m_book);
    if (field() == StatisticsQueries::Field::Person) {
        // People with an empty name are left out.
        for (const QString &name : counters.peopleByUse()) {
            if (!name.isEmpty())
                m_keyword->addItem(name);
        }
    } else {
        m_keyword->addItems(counters.eventsByUse(income() ? EntryKind::Income : EntryKind::Expense));
    }
    m_keyword->setCurrentIndex(0);
    if (focus)
        focusKeyword();
}

QString KeywordQuery::searchedKeyword(const QString &typed)
{
    // Spaces and ideographic spaces (U+3000) are removed anywhere in the text, so "a b" becomes
    // "ab"; other whitespace stays.
    QString keyword = typed;
    keyword.remove(u' ');
    keyword.remove(QChar(0x3000));
    return keyword;
}

void KeywordQuery::run()
{
    const QString typed = m_keyword->currentText();
    const QString keyword = searchedKeyword(typed);
    // The display's index is taken as the enum value, so the item order must match Display.
    const Display display = Display(m_display->currentIndex());
    const bool incomes = income();

    // The rows kept for the page: amounts above 0.0000001 only.
    struct Kept
    {
        QString label;
        double amount;
        QString note;
    };
    QList<Kept> kept;
    auto keep = [&kept](QString label, double amount, const QString &note) {
        // The threshold drops zero and negative amounts, which includes entries that have only the
        // other type's amount.
        if (amount > 0.0000001)
            kept.append({std::move(label), amount, note});
    };
    if (display == Single) {
        // In single display, each matching entry gives one row, labelled by its day and carrying
        // its own note.
        for (const KeywordEntry &entry : m_queries.keywordEntries(field(), keyword))
            keep(ReportLabels::dayLabel(entry.dayKey), incomes ? entry.income : entry.expense, entry.note);
    } else {
        const StatisticsQueries::Period period = display == ByDay ? StatisticsQueries::Period::Day
            : display == ByMonth                                  ? StatisticsQueries::Period::Month
                                                                  : StatisticsQueries::Period::Year;
        // Grouped rows all carry the cleaned keyword as their note.
        const QString note = QStringLiteral("关键词 (") + keyword + u')';
        for (const GroupSum &sums : m_queries.keywordSums(field(), period, keyword)) {
            QString label = display == ByDay ? ReportLabels::dayLabel(sums.key)
                : display == ByMonth         ? ReportLabels::monthLabel(sums.key)
                                             : ReportLabels::yearLabel(sums.key);
            keep(std::move(label), incomes ? sums.income : sums.expense, note);
        }
    }

    BarScale scale;
    double total = 0.0;
    // The scale sees each amount through wholeAmount, while the total adds the amounts as they
    // are.
    for (const Kept &row : std::as_const(kept)) {
        scale.include(ReportLabels::wholeAmount(row.amount));
        total += row.amount;
    }
    // The page is given the row count before addRow is called for each kept row.
    KeywordPage page(incomes ? KeywordPage::Kind::Income : KeywordPage::Kind::Expense, scale, kept.size());
    for (const Kept &row : std::as_const(kept))
        page.addRow(row.label, row.amount, amountText(row.amount), row.note);
    // The report directory is prepared before pathOf is used for the write.
    m_dir.prepare();
    // A page that could not be written has been reported; no window shows an older one.
    if (!PageFile::write(m_dir.pathOf(PageName), page.take()))
        return;

    // The title shows the keyword as typed, spaces included, although the search used the cleaned
    // keyword.
    m_state.reportTitle = QStringLiteral("指定关键词统计 （") + m_region->currentText() + QStringLiteral("：") + typed
        + QStringLiteral("） ") + (incomes ? QStringLiteral("收入") : QStringLiteral("支出")) + QStringLiteral("总计:")
        + amountText(total);
    m_state.printPagePath = m_dir.pathOf(PageName);
    // The window reads the title and the path from the state, so both are set before it opens.
    ReportPrintWindow::open(m_state);
}
