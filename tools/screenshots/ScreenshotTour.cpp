// The screenshot tour: starts the program on the book of the current home, opens its windows one
// after the other as a user would (through the menus and buttons the user has), and saves a
// picture of each. scripts/screenshots.sh runs it on a virtual screen with a family's book, so
// that the pictures of the manual and of the software centres can be made again whenever a
// window changes.
//
// Usage: screenshot-tour <folder for the pictures> <a WeChat Pay bill for the import window>

#include "app/Clock.h"
#include "app/LedgerApp.h"
#include "app/QtTranslations.h"
#include "service/EntryQueue.h"
#include "service/HouseholdService.h"
#include "session/Session.h"
#include "store/BookDatabase.h"
#include "ui/bill/BillImportWindow.h"
#include "ui/main/MainWindow.h"
#include "ui/mobile/PhoneServiceHost.h"
#include "ui/webview/WebEngineView.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolBar>

#include <cstdio>
#include <iterator>

namespace {

// The evening the pictures show: the family's book runs up to this day.
class TourClock : public Clock
{
public:
    QDateTime now() const override { return QDateTime(QDate(2026, 12, 10), QTime(20, 30, 15)); }
};

// Lets the program work (pages load, windows draw) for a while.
void settle(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// The phone of the family member who typed entries on the phone.
constexpr const char *TourPhone = "13812345678";

// A page of the embedded browser takes longer to show than a window.
constexpr int WindowTime = 400;
constexpr int PageTime = 2500;

class Tour
{
public:
    Tour(LedgerApp &app, BookDatabase &book, MainWindow &window, const QString &folder, const QString &bill)
        : m_app(app), m_book(book), m_window(window), m_folder(folder), m_bill(bill)
    { }

    bool run()
    {
        mainWindow();
        entryEditor();
        statistics();
        bookList();
        notepad();
        options();
        mobileEntries();
        billImport();
        return m_failures == 0;
    }

private:
    void mainWindow()
    {
        m_window.resize(MainWindow::DesignWidth, MainWindow::DesignHeight);
        click(m_window, "显示本月记录");
        settle(WindowTime);
        save(m_window, "main-window");

        click(m_window, "切换外观");
        settle(WindowTime);
        save(m_window, "main-window-overview");
        click(m_window, "切换外观");

        trigger("filterAction");
        settle(WindowTime);
        save(m_window, "filter-panel");
        if (QWidget *panel = m_window.findChild<QWidget *>(QStringLiteral("filterPanel")))
            panel->hide();
    }

    void entryEditor()
    {
        click(m_window, "我要记账(&A)");
        settle(WindowTime);
        QWidget *editor = topLevel("entryEditor");
        if (!editor)
            return;
        if (auto *amount = editor->findChild<QLineEdit *>(QStringLiteral("amountBox")))
            amount->setText(QStringLiteral("26.5"));
        if (auto *note = editor->findChild<QPlainTextEdit *>(QStringLiteral("noteBox")))
            note->setPlainText(QStringLiteral("午饭"));
        settle(WindowTime);
        save(*editor, "entry-editor");

        clickNamed(*editor, "peopleButton");
        settle(WindowTime);
        if (QWidget *people = topLevel("peopleWindow")) {
            save(*people, "people-window");
            people->close();
        }
        clickNamed(*editor, "keypadButton");
        settle(WindowTime);
        if (QWidget *keypad = topLevel("keypadWindow")) {
            save(*keypad, "keypad-window");
            keypad->close();
        }
        clickNamed(*editor, "cancelButton");
    }

    void statistics()
    {
        trigger("statisticsAction");
        settle(PageTime);
        QWidget *window = topLevel("statisticsWindow");
        auto *tabs = window ? window->findChild<QTabWidget *>(QStringLiteral("statisticsTabs")) : nullptr;
        if (!tabs) {
            fail("the statistics window did not open");
            return;
        }
        window->showNormal();
        window->resize(1000, 660);
        const char *const names[] = {"statistics-period", "statistics-daily",  "statistics-monthly",
                                     "statistics-yearly", "statistics-people", "statistics-notes"};
        for (int tab = 0; tab < int(std::size(names)); ++tab) {
            tabs->setCurrentIndex(tab);
            settle(PageTime);
            save(*window, names[tab]);
        }

        tabs->setCurrentIndex(2);
        click(*tabs->currentWidget(), "切换到统计图");
        settle(WindowTime);
        save(*window, "statistics-month-chart");
        click(*tabs->currentWidget(), "切换到列表");

        // Every meal of the half year, month by month.
        tabs->setCurrentIndex(6);
        for (QComboBox *box : tabs->currentWidget()->findChildren<QComboBox *>()) {
            if (box->isEditable())
                box->setEditText(QStringLiteral("饭"));
            else if (box->findText(QStringLiteral("按月显示")) >= 0)
                box->setCurrentIndex(box->findText(QStringLiteral("按月显示")));
        }
        settle(WindowTime);
        save(*window, "statistics-keyword");
        click(*tabs->currentWidget(), "统计");
        settle(PageTime);
        if (QWidget *report = topLevel("reportPrintWindow")) {
            report->showNormal();
            report->resize(900, 560);
            settle(PageTime);
            save(*report, "keyword-report");
            report->close();
        }
        window->close();
    }

    void bookList()
    {
        // The book list is modal: it is pictured, and closed, while it waits for the user.
        QTimer::singleShot(WindowTime, [this] {
            QWidget *list = QApplication::activeModalWidget();
            if (!list) {
                fail("the book list did not open");
                return;
            }
            save(*list, "book-list");
            QTimer::singleShot(WindowTime, [this, list] {
                if (QWidget *creator = QApplication::activeModalWidget(); creator && creator != list) {
                    save(*creator, "new-book");
                    static_cast<QDialog *>(creator)->reject();
                }
                static_cast<QDialog *>(list)->reject();
            });
            click(*list, "新建(&N)");
        });
        trigger("bookListAction");
    }

    void notepad()
    {
        trigger("notepadAction");
        settle(WindowTime);
        if (QWidget *notepad = topLevel("notepadWindow")) {
            notepad->showNormal();
            settle(WindowTime);
            save(*notepad, "notepad");
            notepad->close();
        }
    }

    void options()
    {
        trigger("optionsAction");
        settle(WindowTime);
        QWidget *options = topLevel("optionsWindow");
        auto *tabs = options ? options->findChild<QTabWidget *>(QStringLiteral("optionsTabs")) : nullptr;
        if (!tabs) {
            fail("the options window did not open");
            return;
        }
        const char *const names[] = {"options-basic", "options-backup", "options-phone"};
        if (tabs->count() != int(std::size(names)))
            fail(QStringLiteral("the options window has %1 pages").arg(tabs->count()));
        for (int tab = 0; tab < tabs->count() && tab < int(std::size(names)); ++tab) {
            tabs->setCurrentIndex(tab);
            settle(WindowTime);
            save(*options, names[tab]);
        }
        options->close();
    }

    // The family's own phone service, as the manual tells the reader to use it: "手机扫码记账" in
    // the toolbar turns it on and shows its QR code; the instructions then name the address the
    // phones open, and "立即下载" brings what a phone has sent.
    void mobileEntries()
    {
        trigger("mobileAction");
        settle(WindowTime);
        QWidget *mobile = topLevel("mobileEntriesWindow");
        if (!mobile) {
            fail("the mobile entries window did not open");
            return;
        }
        triggerNamed(*mobile, "phoneServiceAction");
        settle(WindowTime);
        if (QWidget *service = topLevel("phoneServiceWindow")) {
            save(*service, "phone-service");
            service->close();
        } else {
            fail("the phone service did not start");
        }
        sendFromPhone();

        triggerNamed(*mobile, "instructionsAction");
        settle(WindowTime);
        save(*mobile, "mobile-instructions");

        triggerNamed(*mobile, "downloadPanelAction");
        if (auto *phone = mobile->findChild<QComboBox *>(QStringLiteral("phoneBox")))
            phone->setEditText(QString::fromLatin1(TourPhone));
        clickNamed(*mobile, "downloadButton");
        settle(PageTime);
        // Checked for the import, as the manual tells: a click on a column title checks them all.
        if (auto *list = mobile->findChild<QTableView *>(QStringLiteral("mobileEntryList")))
            emit list->horizontalHeader()->sectionClicked(0);
        settle(WindowTime);
        save(*mobile, "mobile-download");
        mobile->close();
    }

    // What a family member typed on the phone this evening, waiting in the service.
    void sendFromPhone()
    {
        auto *host = m_window.findChild<PhoneServiceHost *>();
        HouseholdService *service = host ? host->service() : nullptr;
        if (!service) {
            fail("the phone service is not running");
            return;
        }
        const QString phone = QString::fromLatin1(TourPhone);
        const PhoneEntry entries[] = {
            {phone, QStringLiteral("支出"), QStringLiteral("18"), QStringLiteral("早饭"), QStringLiteral("2026-12-10 07:40")},
            {phone, QStringLiteral("支出"), QStringLiteral("35.5"), QStringLiteral("菜"), QStringLiteral("2026-12-10 17:55")},
            {phone, QStringLiteral("收入"), QStringLiteral("200"), QStringLiteral("红包"), QStringLiteral("2026-12-10 19:20")},
        };
        for (const PhoneEntry &entry : entries) {
            if (service->queue().add(entry) <= 0)
                fail(QStringLiteral("the phone service did not keep an entry"));
        }
    }

    // The file chooser of "导入支付宝/微信账单" is Qt's own; the tour opens the window on the bill
    // the chooser would have returned.
    void billImport()
    {
        BillImportWindow *window = BillImportWindow::open(m_app, m_book, m_bill, &m_window);
        settle(PageTime);
        window->resize(1100, 520);
        settle(WindowTime);
        save(*window, "bill-import");
        window->close();
    }

    void trigger(const char *actionName)
    {
        if (QAction *action = m_window.findChild<QAction *>(QLatin1String(actionName)))
            action->trigger();
        else
            fail(QStringLiteral("no menu item %1").arg(QLatin1String(actionName)));
    }

    void click(QWidget &within, const char *text)
    {
        const QString wanted = QString::fromUtf8(text);
        for (QAbstractButton *button : within.findChildren<QAbstractButton *>()) {
            if (button->text() == wanted && button->isVisible()) {
                button->click();
                return;
            }
        }
        fail(QStringLiteral("no button %1 in %2").arg(wanted, within.objectName()));
    }

    void triggerNamed(QWidget &within, const char *objectName)
    {
        if (auto *action = within.findChild<QAction *>(QLatin1String(objectName)))
            action->trigger();
        else
            fail(QStringLiteral("no action %1 in %2").arg(QLatin1String(objectName), within.objectName()));
    }

    void clickNamed(QWidget &within, const char *objectName)
    {
        if (auto *button = within.findChild<QAbstractButton *>(QLatin1String(objectName)))
            button->click();
        else
            fail(QStringLiteral("no button %1 in %2").arg(QLatin1String(objectName), within.objectName()));
    }

    static QWidget *topLevel(const char *objectName)
    {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (widget->objectName() == QLatin1String(objectName) && widget->isVisible())
                return widget;
        }
        return nullptr;
    }

    // The window as the screen shows it, web pages included.
    void save(QWidget &window, const char *name)
    {
        window.raise();
        QApplication::processEvents();
        const QPixmap picture = window.screen()->grabWindow(window.winId());
        const QString path = QDir(m_folder).filePath(QLatin1String(name) + QStringLiteral(".png"));
        if (picture.isNull() || !picture.save(path))
            fail(QStringLiteral("could not save %1").arg(path));
        else
            std::printf("%s\n", qPrintable(path));
    }

    void fail(const QString &what)
    {
        ++m_failures;
        std::fprintf(stderr, "screenshot-tour: %s\n", qPrintable(what));
    }

    LedgerApp &m_app;
    BookDatabase &m_book;
    MainWindow &m_window;
    const QString m_folder;
    const QString m_bill;
    int m_failures = 0;
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kelvor-ledger"));
    QApplication::setQuitOnLastWindowClosed(false);
    if (QApplication::arguments().size() != 3) {
        std::fprintf(stderr, "usage: screenshot-tour <folder for the pictures> <WeChat Pay bill>\n");
        return 2;
    }
    QtTranslations::install();
    WebEngineView::install();
    TourClock clock;
    Clock::setInstance(&clock);

    Session session;
    session.start();
    LedgerApp &app = session.app();
    BookDatabase &book = session.book();
    MainWindow window(session);
    window.start();
    window.show();
    window.move(0, 0);
    settle(PageTime);

    const bool done = Tour(app, book, window, QApplication::arguments().at(1), QApplication::arguments().at(2)).run();
    Clock::setInstance(nullptr);
    return done ? 0 : 1;
}
