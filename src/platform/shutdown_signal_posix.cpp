#include "platform/shutdown_signal.h"

#include <atomic>
#include <csignal>

#include <signal.h>

namespace
{

// Lock-free, so that the handler may set it and any thread read it.
static_assert(ATOMIC_INT_LOCK_FREE == 2, "the signal handler needs a lock-free int");
std::atomic<int> noted_signal{0};

const int SHUTDOWN_SIGNALS[] = {SIGTERM, SIGHUP, SIGINT};

extern "C" void note_signal(int signal)
{
    int none = 0;
    noted_signal.compare_exchange_strong(none, signal);
    // Whichever comes next finds the default action again (sigaction is
    // safe in a handler).
    struct sigaction fallback{};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    for ( const int each : SHUTDOWN_SIGNALS )
        ::sigaction(each, &fallback, nullptr);
}

} // namespace

void catch_shutdown_signals()
{
    struct sigaction action{};
    action.sa_handler = note_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for ( const int signal : SHUTDOWN_SIGNALS )
    {
        // One that is ignored was meant to be, as nohup does with SIGHUP and
        // a shell with SIGINT for a program it starts in the background.
        struct sigaction before{};
        if ( ::sigaction(signal, nullptr, &before) == 0 && before.sa_handler == SIG_IGN )
            continue;
        ::sigaction(signal, &action, nullptr);
    }
}

int shutdown_signal()
{
    return noted_signal.load();
}

void end_by_shutdown_signal()
{
    const int signal = noted_signal.load();
    if ( signal == 0 )
        return;
    ::signal(signal, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
    ::raise(signal);
}
