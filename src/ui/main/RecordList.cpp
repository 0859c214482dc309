/*
 * A table view over RecordListModel that shows one of three standing views chosen on a
 * ViewChoicePanel, or a month or a date range that callers ask for. The last standing view is kept
 * in the settings under Keys::ListView. fill reads it back, checks the panel's button without a
 * signal and loads the rows. showStandingView falls back to the last-100 view when any other view
 * is empty. Changes of selection, double clicks and right clicks go out as signals carrying an
 * entry number or a screen position. setViewChoice has to come before fill, because the panel is
 * used without a null check.
 */
#include "RecordList.h"

#include "app/DateTexts.h"
#include "app/LedgerApp.h"
#include "store/BookDatabase.h"
#include "ui/common/BookAccess.h"
#include "ui/main/ViewChoicePanel.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QRadioButton>

RecordList::RecordList(LedgerApp &app, BookDatabase &book, QWidget *parent)
    : QTableView(parent), m_app(app), m_book(book), m_model(new RecordListModel(this))
{
    setObjectName(QStringLiteral("recordList"));
    setModel(m_model);
    setUpColumns();
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &RecordList::onSelectionChanged);
    connect(this, &QTableView::doubleClicked, this,
            [this](const QModelIndex &index) { emit entryActivated(m_model->entryNumberAt(index.row())); });
}

void RecordList::setUpColumns()
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(false);
    setWordWrap(false);
    setIconSize(QSize(16, 16));
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(20);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // These widths cover columns RowNumber to Note. The entry number column is hidden below.
    const int widths[] = {60, 100, 120, 120, 100, 185};
    for (int column = 0; column < 6; ++column)
        setColumnWidth(column, widths[column]);
    horizontalHeader()->setStretchLastSection(false);
    // The database number stays in the model, where entryText can give it, but the list never
    // shows it.
    setColumnHidden(RecordListModel::EntryNumber, true);
}

void RecordList::setViewChoice(ViewChoicePanel *views)
{
    m_views = views;
    connect(m_views, &ViewChoicePanel::viewChosen, this, &RecordList::onViewChosen);
}

RecordListModel::Selection RecordList::standingSelection(int view) const
{
    switch (view) {
    case ViewChoicePanel::ThisMonth:
        // Every view number other than ThisMonth and All, Last100 included, selects the last 100
        // entries.
        return EntryQueries::Selection::month(dateKeysOf().month);
    case ViewChoicePanel::All:
        return EntryQueries::Selection::all();
    default:
        return EntryQueries::Selection::last100();
    }
}

void RecordList::fill()
{
    // When BookAccess::check refuses the book, the list keeps its present rows and the stored view
    // is not read.
    if (!BookAccess::check(window(), m_book))
        return;
    const int stored = int(m_app.settings().readNumber(Keys::ListView));
    // A stored number outside Last100..All leaves the buttons as they are, so the button already
    // checked decides the view.
    if (stored >= ViewChoicePanel::Last100 && stored <= ViewChoicePanel::All)
        m_views->check(ViewChoicePanel::View(stored));
    showStandingView(m_views->checkedView());
}

void RecordList::onViewChosen(int view)
{
    m_app.settings().write(Keys::ListView, QString::number(view));
    // The chosen view is shown whether or not the settings file took the choice.
    if (BookAccess::check(window(), m_book))
        showStandingView(view);
}

void RecordList::showStandingView(int view)
{
    m_views->check(ViewChoicePanel::View(view));
    m_views->setEnabled(true);
    showRows(standingSelection(view), RecordListModel::Colouring::Standing);
    // An empty result disables the table. showRows enables it again only when rows come back.
    if (m_model->entryCount() == 0)
        setEnabled(false);

    if (view != ViewChoicePanel::Last100 && m_model->entryCount() == 0) {
        // An empty month or book falls back to the last-100 view.
        m_app.settings().write(Keys::ListView, QString::number(ViewChoicePanel::Last100));
        // The recursion ends after one step, because the last-100 view never falls back.
        showStandingView(ViewChoicePanel::Last100);
        return;
    }
    // This is emitted once per fill, by the call that shows the view finally used.
    emit standingViewFilled();
}

void RecordList::fillMonth(const QString &monthKey)
{
    showRows(EntryQueries::Selection::month(monthKey), RecordListModel::Colouring::Filtered);
}

void RecordList::fillDateRange(const QDate &start, const QDate &end)
{
    showRows(EntryQueries::Selection::dateRange(start, end), RecordListModel::Colouring::Filtered);
}

void RecordList::showRows(const RecordListModel::Selection &selection, RecordListModel::Colouring colouring)
{
    // The book is opened before its queries are used for loading.
    m_book.ensureOpen();
    // Only standing views pass the current month, for the this-month icon. Filtered views pass an
    // empty key, which turns the marker off.
    const QString thisMonth = colouring == RecordListModel::Colouring::Standing ? dateKeysOf().month : QString();
    m_model->load(m_book.queries(), selection, colouring, thisMonth);
    if (m_model->entryCount() > 0) {
        setEnabled(true);
        scrollToBottom();
    }
    // A model reset drops the selection without emitting selectionChanged, so listeners are told
    // the selected entry here, normally 0 after a reload.
    onSelectionChanged();
}

qint64 RecordList::entryNumberOfSelectedRow() const
{
    const QModelIndexList rows = selectionModel()->selectedRows();
    // Single selection leaves at most one selected row. With none, the result is 0.
    return rows.isEmpty() ? 0 : m_model->entryNumberAt(rows.first().row());
}

void RecordList::onSelectionChanged()
{
    emit selectedEntryChanged(entryNumberOfSelectedRow());
}

void RecordList::contextMenuEvent(QContextMenuEvent *event)
{
    const QModelIndex index = indexAt(event->pos());
    // A right click on a row selects that row first, so the menu acts on it. A click below the
    // rows keeps the old selection, and the menu is still requested.
    if (index.isValid())
        selectRow(index.row());
    emit contextMenuRequested(event->globalPos());
}
