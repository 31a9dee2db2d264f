#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

namespace tess::platform::sim {

// How many entries the simulated desktop's logs keep: far more than any
// test looks back on, a few hundred kilobytes at most.
inline constexpr std::size_t kKeptEntries = 4096;

// The latest entries of a log that would otherwise grow for as long as the
// simulated desktop runs (hours of virtual auto-play): the newest `capacity`
// entries are kept, and the number of all entries ever added is counted.
template <typename T>
class RecentLog {
  public:
    explicit RecentLog(std::size_t capacity) : capacity_(capacity) {}

    void add(T entry) {
        entries_.push_back(std::move(entry));
        if (entries_.size() > capacity_) {
            entries_.pop_front();
        }
        ++total_;
    }
    void clear() { entries_.clear(); }

    // The kept entries, oldest first.
    std::vector<T> entries() const { return {entries_.begin(), entries_.end()}; }
    std::size_t capacity() const { return capacity_; }
    // Every entry ever added, kept or not (clear does not reset it).
    std::uint64_t total() const { return total_; }

  private:
    std::size_t capacity_;
    std::deque<T> entries_;
    std::uint64_t total_ = 0;
};

} // namespace tess::platform::sim
