/*
 * Answers the program's dialogs from a script and records each one shown. The constructor installs
 * this object as the Dialogs instance, and the destructor removes it, so it must live as long as
 * any dialog the test raises. Each dialog call first appends a Shown record, then takes the head
 * of its own queue: answers, texts or files. An empty queue, or an answer of the wrong kind, goes
 * to unexpectedDialog. unexpectedDialog counts it and fails the test, unless the test has already
 * failed.
 */
#include "ScriptedDialogs.h"

#include <QTest>

ScriptedDialogs::ScriptedDialogs()
{
    Dialogs::setInstance(this);
    Dialogs::installProblemReporter();
}

ScriptedDialogs::~ScriptedDialogs()
{
    Dialogs::setInstance(nullptr);
    // An answer nobody asked for means a dialog the test expected never came.
    if (pendingAnswers() > 0 && !QTest::currentTestFailed())
        QTest::qFail(qPrintable(QStringLiteral("%1 scripted dialog answer(s) left over").arg(pendingAnswers())),
                     __FILE__, __LINE__);
}

void ScriptedDialogs::unexpectedDialog(const QString &title, const QString &text)
{
    ++m_unexpected;
    if (!QTest::currentTestFailed())
        QTest::qFail(qPrintable(QStringLiteral("unexpected dialog \"%1\": %2").arg(title, text)), __FILE__, __LINE__);
}

Dialogs::Answer ScriptedDialogs::message(QWidget *, const QString &title, const QString &text, Icon icon,
                                         Buttons buttons)
{
    m_shown.append({Shown::Kind::Message, title, text, icon, buttons, false});
    // An Ok-only box fits only a scripted Ok, and a box with other buttons fits only Yes or No.
    // For example, answerOk queued before a YesNo question makes the question unexpected: it is
    // answered No and the Ok stays queued, so the destructor reports it as left over.
    const bool fits = !m_answers.isEmpty()
        && (buttons == Buttons::Ok ? m_answers.first() == Answer::Ok : m_answers.first() != Answer::Ok);
    if (!fits) {
        unexpectedDialog(title, text);
        return buttons == Buttons::Ok ? Answer::Ok : Answer::No;
    }
    return m_answers.takeFirst();
}

std::optional<QString> ScriptedDialogs::askText(QWidget *, const QString &title, const QString &prompt, bool masked)
{
    m_shown.append({Shown::Kind::Question, title, prompt, Icon::None, Buttons::Ok, masked});
    if (m_texts.isEmpty()) {
        unexpectedDialog(title, prompt);
        return std::nullopt;
    }
    return m_texts.takeFirst();
}

std::optional<QString> ScriptedDialogs::askOpenFile(QWidget *, const QString &title, const QString &filters)
{
    m_shown.append({Shown::Kind::File, title, filters, Icon::None, Buttons::Ok, false});
    if (m_files.isEmpty()) {
        unexpectedDialog(title, filters);
        return std::nullopt;
    }
    const QString path = m_files.takeFirst();
    // An empty scripted path is consumed as a cancel, and it does not count as unexpected.
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

const ScriptedDialogs::Shown &ScriptedDialogs::last() const
{
    if (m_shown.isEmpty()) {
        // qFail records the failure but returns here, so a reference to a lasting empty record is
        // still needed for the caller.
        static const Shown none{};
        QTest::qFail("a dialog was expected, but none was shown", __FILE__, __LINE__);
        return none;
    }
    return m_shown.last();
}
