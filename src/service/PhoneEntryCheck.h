#pragma once

#include "service/PhoneEntry.h"

#include <QString>

#include <functional>
#include <optional>

// The checks every field of a phone's entry passes before it is stored. Each failure has a reason
// in Chinese that the phone page shows as it is.
class PhoneEntryCheck
{
public:
    // The form fields by name; an absent field reads as empty.
    using Fields = std::function<QString(const QString &name)>;

    struct Result
    {
        std::optional<PhoneEntry> entry;
        QString reason; // why the entry was refused; empty when it was accepted
    };

    static Result check(const Fields &fields);

    // 11 ASCII digits.
    static bool isPhone(const QString &text);

    // Amounts are below this many yuan, as everywhere in the program.
    static constexpr double AmountLimit = 1e12;
    static constexpr int NoteMaxLength = 100;

    // Why the note cannot be stored; empty when it can.
    static QString noteProblem(const QString &note);

private:
    static QString amountProblem(const QString &amount);
    static QString dateProblem(const QString &date);
};
