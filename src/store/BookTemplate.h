#pragma once

#include <QByteArray>
#include <QString>

// The empty book of the current version: the nine tables and those of every later step, the header
// row named "家庭主要帐目" without a password and one empty notepad row.
namespace BookTemplate {

// The complete file image of an empty book.
QByteArray image();

// Writes the empty book to the path, replacing any file there. The file appears complete or
// not at all: it is written under a temporary name beside the target and renamed into place.
// On failure userMessage says in Chinese why, naming the file.
bool writeTo(const QString &path, QString *userMessage = nullptr);

} // namespace BookTemplate
