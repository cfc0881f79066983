/*
 * One file-level pointer holds the installed host; install overwrites it, current returns it.
 */
#include "api/loading_host.h"

namespace {
LoadingHost *installedHost = nullptr;
} // namespace

LoadingHost *LoadingHost::current()
{
    return installedHost;
}

void LoadingHost::install(LoadingHost *host)
{
    installedHost = host;
}
