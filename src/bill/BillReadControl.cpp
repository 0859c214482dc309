/*
 * Forwards read progress as whole percentages, capped at 100, only when the percentage changes.
 */
#include "BillReadControl.h"

void BillReadControl::report(qint64 done, qint64 total)
{
    if (!m_progress || total <= 0)
        return;
    const int percent = int(std::min<qint64>(100, done * 100 / total));
    if (percent == m_lastPercent)
        return;
    m_lastPercent = percent;
    m_progress(percent);
}
