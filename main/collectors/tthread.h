#pragma once
#include <memory>

// A worker thread that runs once and then frees itself ("FreeOnTerminate"): Start hands the
// object to a new detached thread, which runs Execute and deletes the object when it returns.
// Nothing waits for it; the process may end while it still runs, so Execute must touch nothing
// but what the object owns.
class TThread {
public:
    virtual ~TThread() = default;

    // Runs thread->Execute() on a thread of its own. If no thread can be created, the work does
    // not happen and nothing is reported.
    static void Start(std::unique_ptr<TThread> thread);

    // Runs Execute on the calling thread, as the worker thread would: an exception that escapes
    // ends the work quietly. For tests, and for callers that want the result at once.
    void RunHere();

protected:
    TThread() = default;
    virtual void Execute() = 0;
};
