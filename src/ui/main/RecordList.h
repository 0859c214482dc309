#pragma once

#include "ui/main/RecordListModel.h"

#include <QDate>
#include <QTableView>

class BookDatabase;
class OverviewPanel;
class QPushButton;
class ViewChoicePanel;
struct LedgerApp;

// The main window's list of entries: the standing views chosen under it (last 100, this month,
// all), one month, or a date range, each followed by a totals row.
class RecordList : public QTableView
{
    Q_OBJECT
public:
    RecordList(LedgerApp &app, BookDatabase &book, QWidget *parent = nullptr);

    // The controls that a standing-view fill updates.
    void setCompanions(ViewChoicePanel *views, QPushButton *addButton, QPushButton *deleteButton,
                       OverviewPanel *overview);

    // Refills the list in the standing view (after any change of the entries or the book).
    void fill();
    // The user chose a standing view.
    void onViewChosen(int view);
    void fillMonth(const QString &monthKey);
    void fillDateRange(const QDate &start, const QDate &end);

    RecordListModel *recordModel() const { return m_model; }
    // The entry of the selected row; 0 for none, the empty row or the totals row.
    qint64 currentEntryNumber() const { return m_currentEntry; }
    qint64 entryNumberOfSelectedRow() const;

signals:
    void entryActivated(qint64 number);
    void contextMenuRequested(const QPoint &globalPosition);

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void setUpColumns();
    void showStandingView(int view);
    void onSelectionChanged();
    void showRows(const RecordListModel::Selection &selection, RecordListModel::Colouring colouring);
    RecordListModel::Selection standingSelection(int view) const;

    LedgerApp &m_app;
    BookDatabase &m_book;
    RecordListModel *m_model = nullptr;
    ViewChoicePanel *m_views = nullptr;
    QPushButton *m_addButton = nullptr;
    QPushButton *m_deleteButton = nullptr;
    OverviewPanel *m_overview = nullptr;
    qint64 m_currentEntry = 0;
};
