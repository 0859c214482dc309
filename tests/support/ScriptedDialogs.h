#pragma once

#include "ui/common/Dialogs.h"

#include <QList>
#include <QString>
#include <QStringList>

// Answers the program's message boxes and questions from a script and records what was shown.
// Installed for its lifetime. Every dialog needs its scripted answer (answerOk for a message
// box): a dialog without one fails the test (it is answered No / cancel), and so do answers
// left over when the script ends.
class ScriptedDialogs : public Dialogs
{
public:
    struct Shown
    {
        enum class Kind { Message, Question, File } kind;
        QString title;
        QString text; // the message text, or the prompt of a question
        Icon icon = Icon::None;
        Buttons buttons = Buttons::Ok;
        bool masked = false;
    };

    ScriptedDialogs();
    ~ScriptedDialogs() override;

    // Scripted answers, used in order.
    void answerYes() { m_answers.append(Answer::Yes); }
    void answerNo() { m_answers.append(Answer::No); }
    void answerOk() { m_answers.append(Answer::Ok); }
    void answerText(const QString &text) { m_texts.append(text); }
    void cancelText() { m_texts.append(std::nullopt); }
    // Answers the next file dialog with the path; an empty path cancels it.
    void answerFile(const QString &path) { m_files.append(path); }

    const QList<Shown> &shown() const { return m_shown; }
    int unexpected() const { return m_unexpected; }
    int pendingAnswers() const { return int(m_answers.size() + m_texts.size() + m_files.size()); }
    void clear()
    {
        m_shown.clear();
        m_unexpected = 0;
    }
    // The dialog shown last; with none shown the test fails (and an empty record stands in).
    const Shown &last() const;

    Answer message(QWidget *parent, const QString &title, const QString &text, Icon icon, Buttons buttons) override;
    std::optional<QString> askText(QWidget *parent, const QString &title, const QString &prompt, bool masked) override;
    std::optional<QString> askOpenFile(QWidget *parent, const QString &title, const QString &filters) override;

private:
    void unexpectedDialog(const QString &title, const QString &text);

    QList<Shown> m_shown;
    QList<Answer> m_answers;
    QList<std::optional<QString>> m_texts;
    QStringList m_files;
    int m_unexpected = 0;
};
