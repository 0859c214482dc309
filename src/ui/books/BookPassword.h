#pragma once

#include <QString>

#include <functional>

class QWidget;

// Asks for a book's access password when it has one; true when the user may go on. Nothing is
// asked for a book without a password. matches tells whether a typed password opens the book.
// The typed text (also a wrong one) goes to typed.
bool askBookPassword(QWidget *parent, const QString &name, bool hasPassword,
                     const std::function<bool(const QString &typed)> &matches, QString *typed = nullptr);
