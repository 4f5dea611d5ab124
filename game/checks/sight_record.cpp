/*
 * Gathers the outcome of each sample of a walk and turns the failures into one sentence. Note
 * keeps a flag for visible samples, a count and smallest excess for those outside the limits, and
 * a tally per blocker name. WhyNeverSeen reads these tallies without looking at the flag, so
 * callers need to ask Seen first.
 */
#include "game/checks/sight_record.h"

#include <algorithm>

#include <fmt/format.h>

namespace sniper::checks {

namespace {

/// Names past this many are counted, not listed.
constexpr size_t kListedBlockers = 3;

}  // namespace

void SightRecord::Note(const Sight& sight) {
    switch (sight.kind) {
        case Sight::Kind::Visible:
            seen_ = true;
            break;
        case Sight::Kind::OutsideLimits:
            // The first such sample sets the minimum; taking the minimum with the initial 0 would
            // keep it at 0 for good.
            leastBeyond_ = outside_ == 0 ? sight.beyondLimits : std::min(leastBeyond_, sight.beyondLimits);
            ++outside_;
            break;
        case Sight::Kind::Hidden: {
            auto it = std::find_if(blockers_.begin(), blockers_.end(),
                                   [&](const auto& entry) { return entry.first == sight.blocker; });
            if (it == blockers_.end()) {
                blockers_.emplace_back(sight.blocker, 1);
            } else {
                ++it->second;
            }
            break;
        }
    }
}

std::string SightRecord::WhyNeverSeen(const ScopeView& scope) const {
    if (blockers_.empty()) {
        // With no blocker and nothing visible, the noted samples were all outside the limits. The
        // floor of 1 keeps an excess of 0.3 from being printed as 0°.
        return fmt::format(
            "the weak point is never within the scope's turn limits ({}) on the enemy's path: at best it is "
            "{:.0f}° beyond them",
            scope.LimitsText(), std::max(1.0f, leastBeyond_));
    }
    std::vector<std::pair<std::string, int>> byCount = blockers_;
    // The most frequent blockers come first; the stable sort leaves equal counts in the order
    // first met.
    std::stable_sort(byCount.begin(), byCount.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    std::string behind;
    const size_t listed = std::min(byCount.size(), kListedBlockers);
    for (size_t i = 0; i < listed; ++i) {
        // Three blockers read "a, b and c". With five, the last listed name gets a comma too,
        // since the tail follows: "a, b, c and 2 more".
        if (i > 0) behind += i + 1 == listed && byCount.size() == listed ? " and " : ", ";
        behind += byCount[i].first;
    }
    if (byCount.size() > listed) behind += fmt::format(" and {} more", byCount.size() - listed);
    const char* where = outside_ == 0
                            ? "for the whole path"
                            : "wherever the scope can turn to it, and outside its turn limits elsewhere";
    return fmt::format("the weak point is never visible from the scope (behind {} {})", behind, where);
}

}  // namespace sniper::checks
