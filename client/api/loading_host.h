#pragma once

// What the service client needs of the global loading overlay. The window
// installs the real overlay; without one, requests run with no overlay.
class LoadingHost {
public:
    virtual ~LoadingHost() = default;
    virtual bool isShowing() const = 0;
    virtual void show() = 0;
    virtual void dismiss() = 0;

    static LoadingHost *current();
    // Not owned. Pass nullptr to remove.
    static void install(LoadingHost *host);
};
