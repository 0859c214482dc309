/*
 * open() shows the window and starts a BillReadTask, whose progress and finished signals arrive
 * queued on the window's thread. onReadFinished takes the result and plans the rows against the
 * book's note rules and its bill origin store. It then gives the plan to BillRowModel, whose edits
 * and check changes come back as noteEdited and checksChanged. A non-null m_task means reading is
 * still going on, and import and the summary wait until it is cleared. Every ending path calls
 * close(), which deletes the window and the task with it.
 */
#include "BillImportWindow.h"

#include "bill/BillImport.h"
#include "store/BillOriginStore.h"
#include "store/BillRuleStore.h"
#include "store/BookDatabase.h"
#include "store/UsageCounters.h"
#include "ui/bill/BillReadTask.h"
#include "ui/bill/BillRowModel.h"
#include "ui/common/Dialogs.h"
#include "ui/common/Pictures.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Also the title of the message shown when the bill cannot be read.
const QString WindowTitle = QStringLiteral("导入支付宝/微信账单");

// Rows of one text line: the view never measures 10,000 rows one by one.
constexpr int RowHeight = 22;

} // namespace

BillImportWindow *BillImportWindow::open(LedgerApp &app, BookDatabase &book, const QString &path, QWidget *parent)
{
    auto *window = new BillImportWindow(app, book, path, parent);
    // Every close (cancel, failed read, import, book change) therefore deletes the window. The
    // task is its child and goes with it, and the task's destructor waits for the thread.
    window->setAttribute(Qt::WA_DeleteOnClose);
    // The preview belongs to the book it was opened on: no other book is opened meanwhile.
    window->setWindowModality(Qt::WindowModal);
    window->show();
    window->startReading(path);
    return window;
}

BillImportWindow::BillImportWindow(LedgerApp &app, BookDatabase &book, const QString &path, QWidget *parent)
    : QDialog(parent, Qt::Window), m_app(app), m_book(book)
{
    setObjectName(QStringLiteral("billImportWindow"));
    setWindowTitle(WindowTitle);
    setWindowIcon(Pictures::appIcon());
    resize(1000, 600);
    createLayout(path);
    // The rows were planned against this book: another one must not receive them.
    connect(&m_book, &BookDatabase::bookChanged, this, &QWidget::close);
    connect(&m_book, &BookDatabase::bookClosed, this, &QWidget::close);
}

BillImportWindow::~BillImportWindow() = default;

// --- layout -------------------------------------------------------------------------------

void BillImportWindow::createLayout(const QString &path)
{
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    m_fileLabel = new QLabel(QStringLiteral("账单文件：") + path, this);
    m_fileLabel->setObjectName(QStringLiteral("billFileLabel"));
    m_fileLabel->setTextFormat(Qt::PlainText);
    m_fileLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    top->addWidget(m_fileLabel, 1);

    auto *personLabel = new QLabel(QStringLiteral("全部记为人员(&P)："), this);
    m_personBox = new QComboBox(this);
    m_personBox->setObjectName(QStringLiteral("billPersonBox"));
    m_personBox->setEditable(true);
    // Editable without insertion: a typed name is used through currentText but is not added to the
    // list.
    m_personBox->setInsertPolicy(QComboBox::NoInsert);
    m_personBox->setMinimumWidth(140);
    m_personBox->setAccessibleName(QStringLiteral("全部记为人员"));
    personLabel->setBuddy(m_personBox);
    // Names come in the order UsageCounters gives them; an empty name is left out of the list.
    for (const QString &name : UsageCounters(m_book).peopleByUse()) {
        if (!name.isEmpty())
            m_personBox->addItem(name);
    }
    top->addWidget(personLabel);
    top->addWidget(m_personBox);
    layout->addLayout(top);

    createTable();
    layout->addWidget(m_table, 1);
    createBottomRow();
}

void BillImportWindow::createTable()
{
    m_model = new BillRowModel(this);
    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("billRowTable"));
    m_table->setAccessibleName(QStringLiteral("账单明细"));
    m_table->setModel(m_model);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Any key starts an editor, but flags() lets only the note and person cells of checkable rows
    // be edited.
    m_table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                             | QAbstractItemView::AnyKeyPressed);
    m_table->setWordWrap(false);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->verticalHeader()->setDefaultSectionSize(RowHeight);
    m_table->horizontalHeader()->setHighlightSections(false);
    // One width per model column, 11 in all; the last column also stretches to the window's edge.
    const int widths[] = {40, 140, 64, 80, 90, 70, 170, 80, 120, 160, 90};
    for (int column = 0; column < int(std::size(widths)); ++column)
        m_table->setColumnWidth(column, widths[column]);
    m_table->horizontalHeader()->setStretchLastSection(true);
    connect(m_model, &BillRowModel::noteEdited, this, &BillImportWindow::onNoteEdited);
    // BillRowModel::setPlan emits checksChanged too, so the first summary appears as soon as the
    // plan is shown.
    connect(m_model, &BillRowModel::checksChanged, this, &BillImportWindow::updateSummary);
    // Each change of the combo's text overwrites the person of every row.
    connect(m_personBox, &QComboBox::currentTextChanged, m_model, &BillRowModel::setPersonForAll);
}

void BillImportWindow::createBottomRow()
{
    auto *bottom = new QHBoxLayout;
    m_summaryLabel = new QLabel(QStringLiteral("正在读取账单……"), this);
    m_summaryLabel->setObjectName(QStringLiteral("billSummaryLabel"));
    m_summaryLabel->setTextFormat(Qt::PlainText);
    m_summaryLabel->setWordWrap(true);
    bottom->addWidget(m_summaryLabel, 1);

    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("billReadProgress"));
    m_progress->setAccessibleName(QStringLiteral("读取进度"));
    // Percentages, as BillReadTask::progressed sends them.
    m_progress->setRange(0, 100);
    m_progress->setMaximumWidth(200);
    bottom->addWidget(m_progress);

    m_cancelButton = new QPushButton(QStringLiteral("取消(&C)"), this);
    m_cancelButton->setObjectName(QStringLiteral("billCancelButton"));
    m_cancelButton->setAutoDefault(false);
    connect(m_cancelButton, &QPushButton::clicked, this, &BillImportWindow::cancelReading);
    bottom->addWidget(m_cancelButton);

    m_importButton = new QPushButton(QStringLiteral("导入(&I)"), this);
    m_importButton->setObjectName(QStringLiteral("billImportButton"));
    m_importButton->setAutoDefault(false);
    m_importButton->setEnabled(false);
    connect(m_importButton, &QPushButton::clicked, this, &BillImportWindow::importChecked);
    bottom->addWidget(m_importButton);

    m_closeButton = new QPushButton(QStringLiteral("关闭"), this);
    m_closeButton->setObjectName(QStringLiteral("billCloseButton"));
    m_closeButton->setAutoDefault(false);
    connect(m_closeButton, &QPushButton::clicked, this, &QWidget::close);
    bottom->addWidget(m_closeButton);

    // layout() is the QVBoxLayout made in createLayout, which calls this method last.
    static_cast<QVBoxLayout *>(layout())->addLayout(bottom);
}

// --- reading -------------------------------------------------------------------------------

void BillImportWindow::startReading(const QString &path)
{
    m_task = new BillReadTask(path, this);
    // The task emits from its own thread; queued connections run the slots on the window's thread,
    // where widgets may be touched.
    connect(m_task, &BillReadTask::progressed, m_progress, &QProgressBar::setValue, Qt::QueuedConnection);
    connect(m_task, &QThread::finished, this, &BillImportWindow::onReadFinished, Qt::QueuedConnection);
    m_task->start();
}

void BillImportWindow::cancelReading()
{
    if (m_task)
        m_task->cancel();
    // close() deletes the window and the task, and the task's destructor waits until the reading
    // has stopped.
    close();
}

void BillImportWindow::onReadFinished()
{
    BillReadTask *task = m_task;
    // Cleared before the plan is shown because isReading() must be false by then. Otherwise
    // updateSummary would ignore the checksChanged that setPlan emits, and the label would keep
    // its reading text.
    m_task = nullptr;
    // This is also null when the task has already been deleted, because the QPointer resets then.
    if (!task)
        return;
    BillReadResult result = task->takeResult();
    task->deleteLater();
    m_progress->hide();
    m_cancelButton->hide();
    // A cancelled read closes without a word; only a failed read shows its message.
    if (result.outcome == BillReadResult::Outcome::Cancelled) {
        close();
        return;
    }
    if (!result.isRead()) {
        Dialogs::instance().message(this, WindowTitle, result.message, Dialogs::Icon::Warning, Dialogs::Buttons::Ok);
        close();
        return;
    }
    // The book is asked here, on the window's thread: which rows it holds and which rules it has.
    m_rules = NoteRules(BillRuleStore(m_book).all());
    BillOriginStore origins(m_book);
    // The lookup answers whether the book's origin store already holds a row's fingerprint.
    const BillPlanner planner(m_rules,
                              [&origins](const QString &fingerprint) { return origins.contains(fingerprint); });
    // Rows start with the person shown in the combo at this moment.
    showPlan(planner.plan(result.source, result.rows, m_personBox->currentText()));
}

void BillImportWindow::showPlan(BillPlan plan)
{
    m_model->setPlan(std::move(plan));
    m_importButton->setEnabled(true);
    m_importButton->setDefault(true);
    m_table->setFocus();
}

void BillImportWindow::updateSummary()
{
    // While reading, the label keeps its reading text.
    if (!isReading())
        m_summaryLabel->setText(m_model->summary().text());
}

// --- notes ---------------------------------------------------------------------------------

void BillImportWindow::onNoteEdited(int row)
{
    // Asked once the editor has closed, not from inside its commit.
    QTimer::singleShot(0, this, [this, row] { offerRule(row); });
}

void BillImportWindow::offerRule(int row)
{
    // The plan can change before this deferred call runs, so a row past the end is ignored.
    if (row >= m_model->rowCount())
        return;
    const PlannedBillRow &planned = m_model->plan().rows.at(row);
    const std::optional<BillNoteRule> rule = NoteRules::ruleFor(planned.bill, planned.note);
    // When no rule can be made from this row and its note, nothing is asked.
    if (!rule)
        return;
    const QString question = QStringLiteral("以后同类账单都记为“") + rule->note + QStringLiteral("”?\n（")
        + NoteRules::describe(*rule) + QStringLiteral("的账单）");
    if (!Dialogs::confirm(this, question))
        return;
    // If the store refuses the rule, it is neither remembered nor applied to the rows.
    if (!BillRuleStore(m_book).add(*rule))
        return;
    m_rules.add(*rule);
    // No origin lookup is needed here: only the notes are redone, for every row, with rules that
    // now include the new one.
    m_model->applyNotes(BillPlanner(m_rules, nullptr));
}

// --- import --------------------------------------------------------------------------------

void BillImportWindow::importChecked()
{
    if (isReading())
        return;
    const BillSummary summary = m_model->summary();
    // summary().imported counts the rows that would be imported; with none, only a notice is
    // shown.
    if (summary.imported == 0) {
        Dialogs::notice(this, QStringLiteral("没有勾选任何记录"));
        return;
    }
    // Nothing is stored when the engine refuses a row (it has said why); the window stays as it
    // was, so that the same rows can be imported again.
    const std::optional<int> made = BillImport(m_book).run(m_model->plan());
    if (!made)
        return;
    // Emitted before close(), which deletes the window.
    emit entriesImported();
    Dialogs::notice(this, QStringLiteral("已导入 %1 条记录").arg(*made));
    close();
}
