/*
 * Gives sections one shell to call: the installed one when set, otherwise a file-local one whose
 * every call does nothing.
 */
#include "session/shell_links.h"

namespace {

class SilentShellLinks final : public ShellLinks {
public:
    void selectModule(int) override { }
    void openSection(int, std::optional<int>, std::optional<int>) override { }
    void showOwnName(const QString &) override { }
    void showOwnAvatar(const QString &) override { }
};

SilentShellLinks silent;
ShellLinks *installed = nullptr;

} // namespace

ShellLinks &ShellLinks::current()
{
    // The cast gives both branches one type.
    return installed ? *installed : static_cast<ShellLinks &>(silent);
}

void ShellLinks::install(ShellLinks *links)
{
    installed = links;
}
