#pragma once

#include "net/MobileFetchResult.h"
#include "store/PhoneStore.h"
#include "ui/mobile/MobileServiceTask.h"

#include <QDialog>
#include <QList>
#include <QPointer>

class BookDatabase;
class MobileEntryModel;
class PhoneServiceHost;
class QAction;
class QComboBox;
class QLabel;
class QPushButton;
class QTableView;
class QToolBar;
struct LedgerApp;

// "手机记账": downloads the entries that household members typed on their phones into the mobile
// entry service, lists them with check boxes, deletes single entries on the service and imports
// the checked ones into the current book. Every phone number it downloads for is remembered in
// the book and offered again next time.
//
// The service is asked on a worker thread (MobileServiceTask) while the window stays usable;
// meanwhile the buttons that would start another request or an import are disabled.
class MobileEntriesWindow : public QDialog
{
    Q_OBJECT
public:
    static constexpr int DesignWidth = 613;
    static constexpr int DesignHeight = 339;

    // The window on the current book, without owner, deleted when it closes; it closes when
    // another book becomes current, so that it never imports with one book's phones into another.
    // With a host, the toolbar offers the household's own service ("手机扫码记账") and downloads
    // come from it while it runs.
    MobileEntriesWindow(LedgerApp &app, BookDatabase &book, PhoneServiceHost *host = nullptr,
                        QWidget *parent = nullptr);
    ~MobileEntriesWindow() override;

signals:
    // Entries were added to the book: the main list refills.
    void entriesImported();
    // The user asked for a page of the manual (its file name in the manual's folder).
    void manualRequested(const QString &page);

private:
    // The toolbar's first two buttons; each remembers which panel was shown last.
    void showInstructions();
    void showDownloadPanel();

    // "手机扫码记账": turns the household's service on and shows its QR code window.
    void startPhoneService();

    // "立即下载": checks the phone number, remembers it in the book and starts the download.
    void download();
    // "删除选中": deletes the selected entry on the service, then downloads again.
    void deleteSelected();
    // "将数据导入到软件里": stores the checked entries in the book and closes the window.
    void importChecked();
    // A click on a column header: checks every row, or unchecks them when the first is checked.
    void toggleAllChecks();

    // True while the service is being asked.
    bool isBusy() const { return !m_task.isNull(); }

    void createPicture();
    void createToolBar();
    void createInstructionsPanel();
    void createDownloadPanel();
    void onCreated();
    void fillPhoneBox();
    void setInstructionsShown(bool shown);

    void startTask(MobileServiceTask *task);
    MobileEntryService service() const;
    void showSteps();
    void onFetched(const QString &phone, const MobileFetchResult &result);
    // What the user is told when the service gave no usable answer: its address and the reason.
    QString failureMessage(const MobileFetchResult &result) const;
    void onRemoved();
    void onSelectionChanged();
    void updateButtons();
    int selectedRow() const;

    LedgerApp &m_app;
    BookDatabase &m_book;
    PhoneServiceHost *m_host = nullptr;
    // The book's phones as they were when the window opened; they name the person of an import.
    QList<KnownPhone> m_knownPhones;
    // The phone the listed entries were downloaded for.
    QString m_listedPhone;
    bool m_importReady = false;
    QPointer<MobileServiceTask> m_task;

    QToolBar *m_toolBar = nullptr;
    QWidget *m_instructions = nullptr;
    QLabel *m_steps = nullptr;
    QWidget *m_downloadPanel = nullptr;
    QComboBox *m_phoneBox = nullptr;
    QPushButton *m_downloadButton = nullptr;
    QTableView *m_list = nullptr;
    MobileEntryModel *m_model = nullptr;
    QPushButton *m_importButton = nullptr;
    QPushButton *m_deleteButton = nullptr;
};
