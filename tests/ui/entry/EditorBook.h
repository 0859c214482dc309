#pragma once

#include "FixedClock.h"
#include "NamedChild.h"
#include "ScriptedDialogs.h"
#include "TempHome.h"
#include "TestBook.h"
#include "ui/entry/EntryEditor.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QToolButton>

// One entry editor on an empty book in a temporary home, with a fixed clock and scripted dialogs.
struct EditorBook
{
    static inline const QDateTime Now = QDateTime(QDate(2012, 5, 8), QTime(14, 3, 9));

    TempHome home;
    FixedClock clock{Now};
    ScriptedDialogs dialogs;
    TestBook book{home.dataDir()};
    EntryEditor editor{book.app(), book.book()};
    QSignalSpy changed{&editor, &EntryEditor::entriesChanged};

    int count(const QString &sql, const QVariantList &values = {}) { return book.scalar(sql, values).toInt(); }
};

// The editor's controls, by their object names.
inline QRadioButton *expenseButton(const EntryEditor &editor)
{
    return namedChild<QRadioButton>(&editor, QStringLiteral("expenseButton"));
}
inline QRadioButton *incomeButton(const EntryEditor &editor)
{
    return namedChild<QRadioButton>(&editor, QStringLiteral("incomeButton"));
}
inline QLineEdit *amountBox(const EntryEditor &editor)
{
    return namedChild<QLineEdit>(&editor, QStringLiteral("amountBox"));
}
inline QDateTimeEdit *datePicker(const EntryEditor &editor)
{
    return namedChild<QDateTimeEdit>(&editor, QStringLiteral("datePicker"));
}
inline QPlainTextEdit *noteBox(const EntryEditor &editor)
{
    return namedChild<QPlainTextEdit>(&editor, QStringLiteral("noteBox"));
}
inline QComboBox *personBox(const EntryEditor &editor)
{
    return namedChild<QComboBox>(&editor, QStringLiteral("personBox"));
}
inline QPushButton *okButton(const EntryEditor &editor)
{
    return namedChild<QPushButton>(&editor, QStringLiteral("okButton"));
}
inline QPushButton *cancelButton(const EntryEditor &editor)
{
    return namedChild<QPushButton>(&editor, QStringLiteral("cancelButton"));
}
inline QToolButton *flatButton(const EntryEditor &editor, const char *name)
{
    return namedChild<QToolButton>(&editor, QLatin1String(name));
}
inline QString labelText(const EntryEditor &editor, const char *name)
{
    const QLabel *label = namedChild<QLabel>(&editor, QLatin1String(name));
    return label ? label->text() : QString();
}
