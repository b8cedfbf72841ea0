#pragma once

#include <QElapsedTimer>

#include <ctime>

// Milliseconds of processor time the calling thread has used. What a
// benchmark measures runs on one thread (the offscreen platform paints on the
// user-interface thread too), so figures stay comparable on a busy machine;
// where the thread clock is missing, wall-clock time is used.
inline double threadMs()
{
#if defined(CLOCK_THREAD_CPUTIME_ID)
    timespec ts{};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts) == 0)
        return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
#endif
    static QElapsedTimer wall;
    if (!wall.isValid())
        wall.start();
    return wall.nsecsElapsed() / 1e6;
}
