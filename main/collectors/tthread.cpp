#include "main/collectors/tthread.h"

#include "platform/threadpriority.h"

#include <thread>

void TThread::Start(std::unique_ptr<TThread> thread)
{
    try {
        // The work is for show only: it gives way to the window, whose first frames it would
        // otherwise compete with.
        std::thread([owned = std::move(thread)] {
            platform::runBelowNormalPriority();
            owned->RunHere();
        }).detach();
    } catch (...) {
        // No thread to be had (std::system_error): the collector's list simply stays empty.
    }
}

void TThread::RunHere()
{
    try {
        Execute();
    } catch (...) {
        // An error inside the work ends it without a word, and without a hand-over.
    }
}
