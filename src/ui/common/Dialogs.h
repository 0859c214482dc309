#pragma once

#include <QString>

#include <optional>

class QWidget;

// Every message box, one-line question and file dialog of the program goes through here, so that tests can
// answer them and check their exact titles, texts and icons.
class Dialogs
{
public:
    enum class Icon { None, Information, Question, Warning, Critical };
    enum class Buttons { Ok, YesNo };
    enum class Answer { Ok, Yes, No };

    virtual ~Dialogs() = default;

    virtual Answer message(QWidget *parent, const QString &title, const QString &text, Icon icon, Buttons buttons) = 0;

    // A one-line text question whose title carries the question. Returns nothing when the user
    // cancels. Masked dialogs hide what is typed (passwords).
    virtual std::optional<QString> askText(QWidget *parent, const QString &title, const QString &prompt,
                                           bool masked) = 0;

    // The file dialog for a file to read, with the name filters of the file dialog ("账单 (*.csv)").
    // Returns nothing when the user cancels.
    virtual std::optional<QString> askOpenFile(QWidget *parent, const QString &title, const QString &filters) = 0;

    static Dialogs &instance();
    // Replaces the dialogs of the program; nullptr restores the real ones. Not owned.
    static void setInstance(Dialogs *dialogs);

    // Once the program is told to end, nothing may wait for anyone: from then on every message
    // goes to standard error and is kept in the file for the next start (NextStartMessages),
    // and every question is answered No (a text question is cancelled) at once. A close by the
    // user never gets here and shows its messages.
    static void deferFromNowOn(const QString &keptFile);
    static bool isDeferring();
    // Back to showing (for tests, which run several programs in one).
    static void stopDeferring();

    // Conveniences for the common forms.
    static void notice(QWidget *parent, const QString &text, const QString &title = QStringLiteral("提示"));
    static bool confirm(QWidget *parent, const QString &text, const QString &title = QStringLiteral("询问"),
                        Icon icon = Icon::Question);
    // An empty answer and a cancel mean the same: an empty text.
    static QString askLine(QWidget *parent, const QString &title, bool masked = false);
    // A database engine error: a plain message box with the engine's text.
    static void engineError(const QString &text);
    // A database engine error followed by a Yes/No question ("询问"). The error counts as told:
    // met again in the same action, it is not shown again.
    static bool confirmAfterEngineError(QWidget *parent, const QString &error, const QString &question);

    // Shows what the layers below the windows report (ProblemReport) as engine errors, on the
    // user-interface thread whichever thread reported it.
    static void installProblemReporter();
};
