/*
 * Gives the run's one statistics state, built on first call.
 */
#include "StatisticsState.h"

StatisticsState &StatisticsState::shared()
{
    static StatisticsState state;
    return state;
}
