/*
 * Routes every message box, text question and file choice through one Dialogs object chosen by
 * instance(). A deferring object set by deferFromNowOn wins first, then one set by setInstance,
 * then the Qt widget implementation. While deferring, nothing waits for the user: texts go to
 * stderr, plain messages are kept for the next start, and questions get the negative answer.
 * engineError shows the same text at most once per pass of the event loop. installProblemReporter
 * sends reports from any thread to it on the application's thread.
 */
#include "Dialogs.h"

#include "app/LedgerApp.h"
#include "app/NextStartMessages.h"
#include "app/ProblemReport.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {

// Icon::None and any value not listed become NoIcon.
QMessageBox::Icon boxIcon(Dialogs::Icon icon)
{
    switch (icon) {
    case Dialogs::Icon::Information:
        return QMessageBox::Information;
    case Dialogs::Icon::Question:
        return QMessageBox::Question;
    case Dialogs::Icon::Warning:
        return QMessageBox::Warning;
    case Dialogs::Icon::Critical:
        return QMessageBox::Critical;
    case Dialogs::Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

class WidgetDialogs final : public Dialogs
{
public:
    Answer message(QWidget *parent, const QString &title, const QString &text, Icon icon, Buttons buttons) override
    {
        QMessageBox box(boxIcon(icon), title, text, QMessageBox::NoButton, parent);
        // Plain text keeps messages that contain file paths or angle brackets from being read as
        // rich text.
        box.setTextFormat(Qt::PlainText);
        if (buttons == Buttons::YesNo) {
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            box.button(QMessageBox::Yes)->setText(QStringLiteral("是(&Y)"));
            box.button(QMessageBox::No)->setText(QStringLiteral("否(&N)"));
            box.setDefaultButton(QMessageBox::Yes);
            // Yes is the default, and any way of closing the box other than Yes counts as No.
            return box.exec() == QMessageBox::Yes ? Answer::Yes : Answer::No;
        }
        box.setStandardButtons(QMessageBox::Ok);
        box.button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
        box.exec();
        // A message with only OK always answers Ok, even when the box is closed another way.
        return Answer::Ok;
    }

    std::optional<QString> askText(QWidget *parent, const QString &title, const QString &prompt, bool masked) override
    {
        QInputDialog dialog(parent);
        dialog.setWindowTitle(title);
        dialog.setLabelText(prompt);
        dialog.setTextEchoMode(masked ? QLineEdit::Password : QLineEdit::Normal);
        dialog.setOkButtonText(QStringLiteral("确定"));
        dialog.setCancelButtonText(QStringLiteral("取消"));
        dialog.setMinimumWidth(360);
        // A cancel gives nullopt, so callers can tell it apart from an empty accepted text.
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.textValue();
    }

    std::optional<QString> askOpenFile(QWidget *parent, const QString &title, const QString &filters) override
    {
        const QString path = QFileDialog::getOpenFileName(parent, title, QString(), filters);
        // The file dialog returns an empty path on cancel, and that becomes nullopt.
        if (path.isEmpty())
            return std::nullopt;
        return path;
    }
};

// Once the program is told to end: nothing waits for an answer.
class DeferringDialogs final : public Dialogs
{
public:
    explicit DeferringDialogs(QString keptFile) : m_keptFile(std::move(keptFile)) { }

    Answer message(QWidget *, const QString &title, const QString &text, Icon, Buttons buttons) override
    {
        const QString shown = title + QStringLiteral(": ") + text;
        std::fprintf(stderr, "kelvor-ledger: %s\n", shown.toLocal8Bit().constData());
        if (buttons == Buttons::YesNo)
            return Answer::No;
        // Only OK messages are kept in m_keptFile, in the same "title: text" form that was
        // printed.
        NextStartMessages::keep(m_keptFile, shown);
        return Answer::Ok;
    }

    std::optional<QString> askText(QWidget *, const QString &title, const QString &, bool) override
    {
        std::fprintf(stderr, "kelvor-ledger: %s\n", title.toLocal8Bit().constData());
        // Text and file questions behave as if the user cancelled.
        return std::nullopt;
    }

    std::optional<QString> askOpenFile(QWidget *, const QString &title, const QString &) override
    {
        std::fprintf(stderr, "kelvor-ledger: %s\n", title.toLocal8Bit().constData());
        return std::nullopt;
    }

private:
    QString m_keptFile;
};

// g_override is not owned, and whoever calls setInstance must keep that object alive while it is
// set.
Dialogs *g_override = nullptr;
std::unique_ptr<DeferringDialogs> g_deferring;

} // namespace

Dialogs &Dialogs::instance()
{
    // The widget implementation is created on the first call, and that call must come after the
    // QApplication exists.
    static WidgetDialogs widgets;
    if (g_deferring)
        return *g_deferring;
    return g_override ? *g_override : widgets;
}

void Dialogs::deferFromNowOn(const QString &keptFile)
{
    // Calling this again replaces any earlier deferring object, and with it the file messages are
    // kept in.
    g_deferring = std::make_unique<DeferringDialogs>(keptFile);
}

bool Dialogs::isDeferring()
{
    return g_deferring != nullptr;
}

void Dialogs::stopDeferring()
{
    g_deferring.reset();
}

void Dialogs::setInstance(Dialogs *dialogs)
{
    g_override = dialogs;
}

void Dialogs::notice(QWidget *parent, const QString &text, const QString &title)
{
    instance().message(parent, title, text, Icon::Information, Buttons::Ok);
}

bool Dialogs::confirm(QWidget *parent, const QString &text, const QString &title, Icon icon)
{
    return instance().message(parent, title, text, icon, Buttons::YesNo) == Answer::Yes;
}

QString Dialogs::askLine(QWidget *parent, const QString &title, bool masked)
{
    // A cancel becomes an empty QString, which callers cannot tell apart from an empty text the
    // user accepted.
    return instance().askText(parent, title, QString(), masked).value_or(QString());
}

namespace {

// One action that meets a broken book several times (open, read, read again) says so once; the
// next action, after control went back to the event loop, says it again.
QString &toldInThisAction()
{
    static QString told;
    return told;
}

void rememberTold(const QString &text)
{
    toldInThisAction() = text;
    // The zero timer fires only after control goes back to the event loop, so a repeat of the text
    // within the same action stays silent while a later action shows it again.
    QTimer::singleShot(0, QCoreApplication::instance(), [] { toldInThisAction().clear(); });
}

} // namespace

void Dialogs::engineError(const QString &text)
{
    if (text == toldInThisAction())
        return;
    // A parent window is looked for only in a widget application. Under a plain QCoreApplication
    // the message has no parent.
    QWidget *parent = qobject_cast<QApplication *>(QCoreApplication::instance()) ? QApplication::activeWindow()
                                                                                 : nullptr;
    // The text is remembered only after the message returns. A repeat of the same text while this
    // box is open is therefore still shown.
    instance().message(parent, LedgerApp::Title, text, Icon::None, Buttons::Ok);
    rememberTold(text);
}

bool Dialogs::confirmAfterEngineError(QWidget *parent, const QString &error, const QString &question)
{
    const bool yes = confirm(parent, error + QStringLiteral("\n\n") + question);
    // Remembering the error means an engineError with the same text later in this action stays
    // silent, since the user has already seen it with the question.
    rememberTold(error);
    return yes;
}

void Dialogs::installProblemReporter()
{
    ProblemReport::setReporter([](const QString &message) {
        QCoreApplication *application = QCoreApplication::instance();
        // Reports that arrive before the application exists, or after it is gone, are dropped.
        if (!application)
            return;
        // Reports from other threads are queued to the application's thread, because message boxes
        // must only be created there.
        if (QThread::currentThread() == application->thread())
            engineError(message);
        else
            QMetaObject::invokeMethod(
                application, [message] { engineError(message); }, Qt::QueuedConnection);
    });
}
