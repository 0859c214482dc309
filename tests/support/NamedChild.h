#pragma once

#include <QApplication>
#include <QObject>
#include <QString>
#include <QTest>
#include <QWidget>

#include <source_location>

// Tests reach the program's controls as a user finds them: by the object name a window gives
// them. A missing one fails the test where it was asked for, naming what was looked for.
namespace NamedChild {

inline void reportMissing(const char *type, const QString &name, const QString &where,
                          const std::source_location &caller)
{
    const QString text = QStringLiteral("no %1 named \"%2\" in %3").arg(QLatin1String(type), name, where);
    QTest::qFail(qPrintable(text), caller.file_name(), int(caller.line()));
}

} // namespace NamedChild

// The descendant of parent of the type T with the object name.
template <typename T>
T *namedChild(const QObject *parent, const QString &name,
              const std::source_location &caller = std::source_location::current())
{
    T *child = parent ? parent->findChild<T *>(name) : nullptr;
    if (!child) {
        NamedChild::reportMissing(
            T::staticMetaObject.className(), name,
            parent ? QStringLiteral("\"%1\"").arg(parent->objectName()) : QStringLiteral("nothing"), caller);
    }
    return child;
}

// The top-level window of the type T with the object name (the program's own windows have no
// parent); a visible one is preferred to one that is only hidden.
template <typename T>
T *namedWindow(const QString &name, const std::source_location &caller = std::source_location::current())
{
    T *found = nullptr;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *window = qobject_cast<T *>(widget);
        if (window && window->objectName() == name && (!found || window->isVisible()))
            found = window;
    }
    if (!found)
        NamedChild::reportMissing(T::staticMetaObject.className(), name, QStringLiteral("the open windows"), caller);
    return found;
}
