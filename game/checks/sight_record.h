#pragma once
// SightRecord: how the scope saw one weak point over the samples of its actor's walk, and, when
// it never could shoot it, why in a designer's words.

#include <string>
#include <utility>
#include <vector>

#include "game/checks/scope_view.h"

namespace sniper::checks {

class SightRecord {
public:
    void Note(const Sight& sight);
    bool Seen() const { return seen_; }
    /// Why the weak point was never seen; meaningful once samples were noted and none was Visible.
    std::string WhyNeverSeen(const ScopeView& scope) const;

private:
    bool seen_ = false;
    int outside_ = 0;
    float leastBeyond_ = 0;
    /// What hid it, with the number of samples, in the order first met.
    std::vector<std::pair<std::string, int>> blockers_;
};

}  // namespace sniper::checks
