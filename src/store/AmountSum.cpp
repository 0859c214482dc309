#include "AmountSum.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

// The range of long double must hold any sum of doubles a book can have.
static_assert(std::numeric_limits<long double>::max_exponent >= std::numeric_limits<double>::max_exponent + 64,
              "extended precision is needed for sums that cannot overflow");

namespace {

constexpr double Largest = std::numeric_limits<double>::max();

double bounded(double amount)
{
    return std::isnan(amount) ? 0.0 : std::clamp(amount, -Largest, Largest);
}

// The state of one sum() or total() in a statement, kept by the engine.
struct SqlSum
{
    AmountSum amounts;
    sqlite3_int64 whole = 0; // the same sum while every value is a whole number and it fits
    sqlite3_int64 values = 0; // values that were not null
    sqlite3_int64 fractions = 0; // values that were not whole numbers
    bool wholeOverflowed = false;
};

// The engine's memory for the state is aligned for 8 bytes only, and the extended precision sum
// needs 16: the state sits at the first suitable address of a slightly larger block, which is the
// same address every time, since the engine hands out the same zeroed block for the whole sum.
SqlSum *stateOf(sqlite3_context *context, bool create)
{
    constexpr int Bytes = int(sizeof(SqlSum) + alignof(SqlSum));
    void *memory = sqlite3_aggregate_context(context, create ? Bytes : 0);
    if (!memory)
        return nullptr;
    std::size_t space = Bytes;
    return static_cast<SqlSum *>(std::align(alignof(SqlSum), sizeof(SqlSum), memory, space));
}

void change(sqlite3_context *context, sqlite3_value *value, int sign)
{
    const int type = sqlite3_value_numeric_type(value);
    if (type == SQLITE_NULL)
        return;
    SqlSum *sum = stateOf(context, true);
    if (!sum) {
        sqlite3_result_error_nomem(context);
        return;
    }
    sum->values += sign;
    if (type == SQLITE_INTEGER) {
        const sqlite3_int64 number = sqlite3_value_int64(value);
        if (sign > 0 ? __builtin_add_overflow(sum->whole, number, &sum->whole)
                     : __builtin_sub_overflow(sum->whole, number, &sum->whole))
            sum->wholeOverflowed = true;
    } else {
        sum->fractions += sign;
    }
    if (sign > 0)
        sum->amounts.add(sqlite3_value_double(value));
    else
        sum->amounts.remove(sqlite3_value_double(value));
}

void step(sqlite3_context *context, int, sqlite3_value **arguments)
{
    change(context, arguments[0], 1);
}

void inverse(sqlite3_context *context, int, sqlite3_value **arguments)
{
    change(context, arguments[0], -1);
}

void result(sqlite3_context *context, bool total)
{
    const SqlSum *sum = stateOf(context, false);
    if (!sum || sum->values == 0) {
        if (total)
            sqlite3_result_double(context, 0.0);
        else
            sqlite3_result_null(context);
        return;
    }
    if (!total && sum->fractions == 0 && !sum->wholeOverflowed)
        sqlite3_result_int64(context, sum->whole);
    else
        sqlite3_result_double(context, sum->amounts.value());
}

void sumValue(sqlite3_context *context)
{
    result(context, false);
}

void totalValue(sqlite3_context *context)
{
    result(context, true);
}

} // namespace

void AmountSum::add(double amount)
{
    m_sum += bounded(amount);
}

void AmountSum::remove(double amount)
{
    m_sum -= bounded(amount);
}

double AmountSum::value() const
{
    return double(std::clamp<long double>(m_sum, -Largest, Largest));
}

bool AmountSum::installIn(sqlite3 *db)
{
    constexpr int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    return sqlite3_create_window_function(db, "sum", 1, flags, nullptr, step, sumValue, sumValue, inverse, nullptr)
        == SQLITE_OK
        && sqlite3_create_window_function(db, "total", 1, flags, nullptr, step, totalValue, totalValue, inverse,
                                          nullptr)
        == SQLITE_OK;
}
