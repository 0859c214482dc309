#pragma once

#include <QtGlobal>

struct sqlite3;

// A sum of amounts that cannot overflow. Amounts are added in extended precision, whose range no
// count of doubles can leave, and the sum is handed out as the nearest double, saturated at the
// largest one; an amount beyond the largest double (only in a book edited by hand) counts as
// that double. So no sum is ever infinite or "no number", whatever the book holds.
class AmountSum
{
public:
    void add(double amount);
    void remove(double amount);

    double value() const;

    // Replaces the engine's sum() and total() of the connection with sums of this kind, so that
    // every statement of the program sums this way. They keep the engine's results otherwise: a
    // sum of whole numbers that fits into 64 bits is a whole number, sum() of no value is null,
    // total() of no value 0.0.
    static bool installIn(sqlite3 *db);

private:
    long double m_sum = 0.0L;
};
