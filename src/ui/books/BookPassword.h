#pragma once

#include <QString>

class QWidget;

// Asks for a book's access password when it has one; true when the user may go on. Nothing is
// asked for a book without a password. The typed text (also a wrong one) goes to typed.
bool askBookPassword(QWidget *parent, const QString &name, const QString &storedPassword,
                     QString *typed = nullptr);
