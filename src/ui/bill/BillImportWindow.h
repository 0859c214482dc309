#pragma once

#include "bill/BillPlanner.h"

#include <QDialog>
#include <QPointer>

class BillReadTask;
class BillRowModel;
class BookDatabase;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableView;
struct LedgerApp;

// "导入支付宝/微信账单": reads a bill on a worker thread while a progress bar shows how far it is,
// then shows every row with what it becomes, lets the user choose the rows, their person and
// their notes, and stores the checked rows in the current book in one transaction. Nothing is
// stored before "导入".
class BillImportWindow : public QDialog
{
    Q_OBJECT
public:
    // Opens the window on the current book for the bill file and starts reading it. The window
    // keeps the main window's book until it closes, and is deleted then.
    static BillImportWindow *open(LedgerApp &app, BookDatabase &book, const QString &path, QWidget *parent);

    BillImportWindow(LedgerApp &app, BookDatabase &book, const QString &path, QWidget *parent = nullptr);
    ~BillImportWindow() override;

signals:
    // Entries were added to the book: the main list refills.
    void entriesImported();

private:
    // "导入": stores the checked rows, tells how many, and closes; on an engine error the window
    // stays as it was.
    void importChecked();
    bool isReading() const { return !m_task.isNull(); }

    void createLayout(const QString &path);
    void createTable();
    void createBottomRow();
    void startReading(const QString &path);
    void onReadFinished();
    void showPlan(BillPlan plan);
    void cancelReading();
    void onNoteEdited(int row);
    void offerRule(int row);
    void updateSummary();

    LedgerApp &m_app;
    BookDatabase &m_book;
    NoteRules m_rules; // the book's rules, with those added while the window is open
    QPointer<BillReadTask> m_task;

    QLabel *m_fileLabel = nullptr;
    QComboBox *m_personBox = nullptr;
    QTableView *m_table = nullptr;
    BillRowModel *m_model = nullptr;
    QLabel *m_summaryLabel = nullptr;
    QProgressBar *m_progress = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QPushButton *m_importButton = nullptr;
    QPushButton *m_closeButton = nullptr;
};
