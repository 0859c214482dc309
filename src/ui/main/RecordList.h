#pragma once

#include "ui/main/RecordListModel.h"

#include <QDate>
#include <QTableView>

class BookDatabase;
class ViewChoicePanel;
struct LedgerApp;

// The main window's list of entries: the standing views chosen under it (last 100, this month,
// all), one month, or a date range, each followed by a totals row.
class RecordList : public QTableView
{
    Q_OBJECT
public:
    RecordList(LedgerApp &app, BookDatabase &book, QWidget *parent = nullptr);

    // The buttons that choose and show the standing view.
    void setViewChoice(ViewChoicePanel *views);

    // Refills the list in the standing view (after any change of the entries or the book).
    void fill();
    void fillMonth(const QString &monthKey);
    void fillDateRange(const QDate &start, const QDate &end);

    // The entry of the selected row; 0 for none, the empty row or the totals row.
    qint64 entryNumberOfSelectedRow() const;

signals:
    // The list shows a standing view again, after any change of the entries or the book.
    void standingViewFilled();
    // The entry of the selected row, 0 for none, the empty row or the totals row.
    void selectedEntryChanged(qint64 number);
    void entryActivated(qint64 number);
    void contextMenuRequested(const QPoint &globalPosition);

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void setUpColumns();
    // The user chose a standing view.
    void onViewChosen(int view);
    void showStandingView(int view);
    void onSelectionChanged();
    void showRows(const RecordListModel::Selection &selection, RecordListModel::Colouring colouring);
    RecordListModel::Selection standingSelection(int view) const;

    LedgerApp &m_app;
    BookDatabase &m_book;
    RecordListModel *m_model = nullptr;
    ViewChoicePanel *m_views = nullptr;
};
