/*
 * Builds the keyword statistics form at fixed positions and reports its choices. request gathers
 * the field, display, type and keyword into a KeywordReport::Request, and the button 统计 only emits
 * runRequested. fillKeywords refills the keyword list whenever the type or the search region
 * changes, reading usage counts from the book each time. The expense button is checked and the
 * regions are added before the signals are connected, so the list stays empty until the owner
 * first calls fillKeywords.
 */
#include "KeywordForm.h"

#include "store/UsageCounters.h"
#include "ui/common/Pictures.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

constexpr int LabelLeft = 200;
constexpr int FieldLeft = 310;
constexpr int FirstTop = 60;
constexpr int LineStep = 44;

QLabel *addLabel(QWidget *parent, const QString &text, int line)
{
    auto *label = new QLabel(text, parent);
    label->setGeometry(LabelLeft, FirstTop + line * LineStep, 100, 24);
    return label;
}

} // namespace

KeywordForm::KeywordForm(BookDatabase &book, QWidget *parent) : QWidget(parent), m_book(book)
{
    createControls();
}

void KeywordForm::createControls()
{
    auto *picture = new QLabel(this);
    picture->setPixmap(Pictures::pixmap(QStringLiteral("summary.png")));
    picture->setGeometry(40, FirstTop, 140, 160);
    picture->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    addLabel(this, QStringLiteral("统计类型"), 0);
    m_expense = new QRadioButton(QStringLiteral("支出"), this);
    m_expense->setObjectName(QStringLiteral("keywordExpense"));
    m_expense->setGeometry(FieldLeft, FirstTop, 70, 24);
    m_income = new QRadioButton(QStringLiteral("收入"), this);
    m_income->setObjectName(QStringLiteral("keywordIncome"));
    m_income->setGeometry(FieldLeft + 80, FirstTop, 70, 24);
    // The group keeps the two buttons exclusive.
    auto *types = new QButtonGroup(this);
    types->addButton(m_expense);
    types->addButton(m_income);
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
    m_display->setObjectName(QStringLiteral("keywordDisplay"));
    m_display->addItems({QStringLiteral("按单条显示"), QStringLiteral("按日显示"), QStringLiteral("按月显示"),
                         QStringLiteral("按年显示")});
    m_display->setGeometry(FieldLeft, FirstTop + LineStep, 160, 24);
    displayLabel->setBuddy(m_display);
    // Choosing a display moves the focus to the keyword box, the next field to fill.
    connect(m_display, &QComboBox::activated, this, &KeywordForm::focusKeyword);

    QLabel *regionLabel = addLabel(this, QStringLiteral("查询区域"), 2);
    m_region = new QComboBox(this);
    m_region->setObjectName(QStringLiteral("keywordRegion"));
    m_region->addItems({QStringLiteral("备注"), QStringLiteral("经手人")});
    m_region->setGeometry(FieldLeft, FirstTop + 2 * LineStep, 160, 24);
    regionLabel->setBuddy(m_region);
    // Unlike activated, currentIndexChanged also fires for changes made from code.
    connect(m_region, &QComboBox::currentIndexChanged, this, [this] { fillKeywords(); });

    QLabel *keywordLabel = addLabel(this, QStringLiteral("请输入关键词"), 3);
    m_keyword = new QComboBox(this);
    m_keyword->setObjectName(QStringLiteral("keywordBox"));
    m_keyword->setEditable(true);
    // Typed keywords are used as text and are never added to the list.
    m_keyword->setInsertPolicy(QComboBox::NoInsert);
    m_keyword->setGeometry(FieldLeft, FirstTop + 3 * LineStep, 220, 24);
    m_keyword->setAccessibleName(QStringLiteral("请输入关键词"));
    keywordLabel->setBuddy(m_keyword);
    connect(m_keyword, &QComboBox::activated, this, &KeywordForm::focusKeyword);
    auto *hint = new QLabel(QStringLiteral("提示：关键词可手工输入"), this);
    hint->setGeometry(FieldLeft + 230, FirstTop + 3 * LineStep, 200, 24);

    auto *run = new QPushButton(QStringLiteral("统计"), this);
    run->setObjectName(QStringLiteral("keywordRun"));
    run->setGeometry(FieldLeft, FirstTop + 4 * LineStep, 100, 30);
    connect(run, &QPushButton::clicked, this, &KeywordForm::runRequested);
}

bool KeywordForm::income() const
{
    return m_income->isChecked();
}

StatisticsQueries::Field KeywordForm::field() const
{
    // Index 1 is 经手人 and maps to Person; index 0, and -1 for an empty box, map to Note.
    return m_region->currentIndex() == 1 ? StatisticsQueries::Field::Person : StatisticsQueries::Field::Note;
}

void KeywordForm::focusKeyword()
{
    m_keyword->setFocus();
}

void KeywordForm::fillKeywords(bool focus)
{
    m_keyword->clear();
    UsageCounters counters(m_book);
    if (field() == StatisticsQueries::Field::Person) {
        // People with an empty name are left out, while notes of the chosen kind are taken as the
        // counters give them.
        for (const QString &name : counters.peopleByUse()) {
            if (!name.isEmpty())
                m_keyword->addItem(name);
        }
    } else {
        m_keyword->addItems(counters.eventsByUse(income() ? EntryKind::Income : EntryKind::Expense));
    }
    // The first item becomes the current text and replaces anything typed.
    m_keyword->setCurrentIndex(0);
    if (focus)
        focusKeyword();
}

KeywordReport::Request KeywordForm::request() const
{
    KeywordReport::Request request;
    request.field = field();
    // The display's index is taken as the enum value, so the order of the items must match
    // KeywordReport::Display.
    request.display = KeywordReport::Display(m_display->currentIndex());
    request.income = income();
    request.keyword = m_keyword->currentText();
    return request;
}

QString KeywordForm::regionText() const
{
    return m_region->currentText();
}
