#include "platform/sim/SimWindowHost.h"

#include <algorithm>
#include <tuple>

namespace tess::platform::sim {

void SimWindowHost::armTimer(TimerId id, std::uint32_t milliseconds) {
    timers_[id] = {clock_.elapsed() + std::max(milliseconds, kMinimumDelay), ++armings_};
}

void SimWindowHost::killTimer(TimerId id) {
    timers_.erase(id);
}

std::optional<std::uint64_t> SimWindowHost::dueAt(TimerId id) const {
    auto it = timers_.find(id);
    if (it == timers_.end()) {
        return std::nullopt;
    }
    return it->second.due;
}

std::optional<std::uint64_t> SimWindowHost::nextDue() const {
    std::optional<std::uint64_t> next;
    for (const auto& [id, timer] : timers_) {
        if (!next || timer.due < *next) {
            next = timer.due;
        }
    }
    return next;
}

void SimWindowHost::pumpMessages() {
    ++pumpCount_;
    const std::uint64_t now = clock_.elapsed();
    struct Due {
        std::uint64_t due;
        std::uint64_t arming;
        TimerId id;
    };
    std::vector<Due> due;
    for (const auto& [id, timer] : timers_) {
        if (timer.due <= now) {
            due.push_back({timer.due, timer.arming, id});
        }
    }
    std::sort(due.begin(), due.end(), [](const Due& a, const Due& b) {
        return std::tie(a.due, a.arming) < std::tie(b.due, b.arming);
    });
    for (const Due& d : due) {
        // An earlier handler may have killed or re-armed this one, or a
        // nested pump may have delivered it already.
        auto it = timers_.find(d.id);
        if (it == timers_.end() || it->second.arming != d.arming) {
            continue;
        }
        timers_.erase(it);
        firings_.add({d.id, clock_.tickCount()});
        if (handler_) {
            handler_(d.id);
        }
    }
}

bool SimWindowHost::openUrl(const std::string& url) {
    openedUrls_.push_back(url);
    return true;
}

bool SimWindowHost::playSound(const std::string& path) {
    playedSounds_.push_back(path);
    return soundAvailable;
}

} // namespace tess::platform::sim
