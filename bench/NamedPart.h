#pragma once

#include <QObject>
#include <QString>

#include <cstdio>
#include <cstdlib>

// The benchmarks reach a window's parts as the tests and a user do: by the object names the
// window gives them. A part that is not there ends the benchmark with its name, since every
// figure after it would be of something else.
template <typename T>
T *namedPart(const QObject *parent, const QString &name)
{
    T *part = parent ? parent->findChild<T *>(name) : nullptr;
    if (!part) {
        std::fprintf(stderr, "no %s named \"%s\" in \"%s\"\n", T::staticMetaObject.className(), qPrintable(name),
                     parent ? qPrintable(parent->objectName()) : "nothing");
        std::exit(2);
    }
    return part;
}
