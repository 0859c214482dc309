#include "ScriptedDialogs.h"

ScriptedDialogs::ScriptedDialogs()
{
    Dialogs::setInstance(this);
    Dialogs::installProblemReporter();
}

ScriptedDialogs::~ScriptedDialogs()
{
    Dialogs::setInstance(nullptr);
}

Dialogs::Answer ScriptedDialogs::message(QWidget *, const QString &title, const QString &text, Icon icon,
                                         Buttons buttons)
{
    m_shown.append({Shown::Kind::Message, title, text, icon, buttons, false});
    if (buttons == Buttons::Ok) {
        if (!m_answers.isEmpty() && m_answers.first() == Answer::Ok)
            m_answers.removeFirst();
        return Answer::Ok;
    }
    if (m_answers.isEmpty()) {
        ++m_unexpected;
        return Answer::No;
    }
    return m_answers.takeFirst();
}

std::optional<QString> ScriptedDialogs::askText(QWidget *, const QString &title, const QString &prompt,
                                                bool masked)
{
    m_shown.append({Shown::Kind::Question, title, prompt, Icon::None, Buttons::Ok, masked});
    if (m_texts.isEmpty()) {
        ++m_unexpected;
        return std::nullopt;
    }
    return m_texts.takeFirst();
}
