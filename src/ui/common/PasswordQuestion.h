#pragma once

#include <QString>

#include <functional>

class QWidget;

// The one way the program asks for a password (a book's access password, the notepad's): a
// masked one-line question; an empty answer or a cancel stops silently, a wrong answer is said
// in a message box of its own.
class PasswordQuestion
{
public:
    PasswordQuestion(QString title, QString wrongText, QString wrongTitle);

    // True when the typed password is accepted. typed receives the answer, also a wrong one.
    bool ask(QWidget *parent, const std::function<bool(const QString &typed)> &accepts, QString *typed = nullptr) const;

private:
    QString m_title;
    QString m_wrongText;
    QString m_wrongTitle;
};
