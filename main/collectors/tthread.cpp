#include "main/collectors/tthread.h"

#include <thread>

void TThread::Start(std::unique_ptr<TThread> thread)
{
    try {
        std::thread([owned = std::move(thread)] { owned->RunHere(); }).detach();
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
