/*
 * Lets tests compare lifecycle calls as plain text. Recorder turns a message into a line such as
 * "A1.Create" and appends it to one list, which tests read whole or by prefix. That list lives as
 * long as the process, so a test that expects exact contents must clear it first.
 */
#pragma once
// A behaviour that writes every lifecycle message it receives into a shared journal.

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/scene_object.h"

namespace sniper::testing {

inline std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

class Recorder : public engine::Behaviour {
public:
    explicit Recorder(std::string tag = {}) : tag_(std::move(tag)) {}
    // Without a tag the owner's name is read when the note is made. Two recorders on one object
    // need tags to be told apart.
    std::string Tag() const { return tag_.empty() ? Owner().Name() : tag_; }
    void Note(const std::string& message) { Journal().push_back(Tag() + "." + message); }

    void OnCreate() override { Note("Create"); }
    void OnActivate() override { Note("Activate"); }
    void OnFirstFrame() override { Note("FirstFrame"); }
    void OnFrame() override { Note("Frame"); }
    void OnAfterFrame() override { Note("AfterFrame"); }
    void OnDeactivate() override { Note("Deactivate"); }
    void OnDestroyed() override { Note("Destroyed"); }

private:
    std::string tag_;
};

/// Journal entries that start with `prefix`, in order.
inline std::vector<std::string> JournalOf(const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& line : Journal()) {
        // Matches at position 0 only. The prefix "V" also picks up "VC.Create"; "V." would not.
        if (line.rfind(prefix, 0) == 0) out.push_back(line);
    }
    return out;
}

}  // namespace sniper::testing
