/*
 * Carries a one-way cancel flag and an interrupt callback between threads, both guarded by one
 * mutex.
 */
#include "platform/Web.h"

#include <utility>

namespace tess::platform {

void FetchCancel::cancel() {
    const std::lock_guard lock(mutex_);
    if (cancelled_) {
        return;
    }
    cancelled_ = true;
    if (interrupt_) {
        // Runs with mutex_ held, which makes ~Hook wait; the callback must not call back into this
        // object, as the mutex is not recursive.
        interrupt_();
    }
}

bool FetchCancel::cancelled() const {
    const std::lock_guard lock(mutex_);
    return cancelled_;
}

FetchCancel::Hook::Hook(FetchCancel& owner, std::function<void()> interrupt) : owner_(owner) {
    const std::lock_guard lock(owner_.mutex_);
    if (owner_.cancelled_) {
        interrupt();
    } else {
        // There is a single slot, so only one Hook may live per FetchCancel at a time.
        owner_.interrupt_ = std::move(interrupt);
    }
}

FetchCancel::Hook::~Hook() {
    const std::lock_guard lock(owner_.mutex_);
    owner_.interrupt_ = nullptr;
}

} // namespace tess::platform
