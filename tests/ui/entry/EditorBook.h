#pragma once

#include "FixedClock.h"
#include "ScriptedDialogs.h"
#include "TempHome.h"
#include "TestBook.h"
#include "ui/entry/EntryEditor.h"

#include <QSignalSpy>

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
