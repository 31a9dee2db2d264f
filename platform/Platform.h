#pragma once

#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/Input.h"
#include "platform/Process.h"
#include "platform/Web.h"
#include "platform/WindowHost.h"

namespace tess::platform {

// The backends the core talks to. One set is installed at start-up (or by a
// test) and stays in place while the core runs; the core never names a
// backend directly.
struct Platform {
    Desktop& desktop;
    Input& input;
    Clock& clock;
    WindowHost& host;
    Process& process;
    Web& web;
};

// Installs the backends; nullptr uninstalls them.
void install(Platform* platform);
bool installed();
// The installed backends. Calling it with none installed is a programming
// error and aborts with a message.
Platform& current();

// Installs a platform for the lifetime of a scope and puts back the one that
// was there before.
class ScopedInstall {
  public:
    explicit ScopedInstall(Platform& platform);
    ~ScopedInstall();
    ScopedInstall(const ScopedInstall&) = delete;
    ScopedInstall& operator=(const ScopedInstall&) = delete;

  private:
    Platform* previous_;
};

} // namespace tess::platform
