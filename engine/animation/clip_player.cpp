/*
 * Plays one named clip, or two during a cross-fade, from a table of entries built on first use.
 * Play and CrossFade choose entries through main_ and fadingOut_; Evaluate then advances their
 * times, fires their events and writes the pose. Bindings are made when a clip is first needed and
 * share one PoseWriter. An event handler may start, stop or destroy the player in the middle of an
 * evaluation, so starting and stopping raise generation_, and Evaluate compares it before it goes
 * on.
 */
#include "engine/animation/clip_player.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/animation_module.h"
#include "engine/animation/warn_once.h"
#include "engine/core/scene_object.h"
#include "engine/log/log.h"
#include "engine/math/mathf.h"

namespace engine {

void ClipPlayer::Reflect(Fields& f) {
    f("clip", clip);
    f("clips", clips);
    f("playAutomatically", playAutomatically);
    f("wrapMode", wrapMode);
    f("updateMode", updateMode);
}

void ClipPlayer::OnActivate() {
    AnimationModule::Track(*this);
    if (playAutomatically && clip) Play();
}

void ClipPlayer::OnDeactivate() {
    AnimationModule::Untrack(*this);
    Stop();
}

// Runs once, so later edits to clip and clips do not reach entries_; AddClip changes the table
// directly. When two clips share a name the first one stays, and the default clip is added before
// the rest.
void ClipPlayer::EnsureEntries() {
    if (entriesBuilt_) return;
    entriesBuilt_ = true;
    auto add = [this](const AssetRef<AnimationClip>& c) {
        if (c && IndexOf(c->Name()) < 0) entries_.push_back(Entry{c->Name(), c});
    };
    add(clip);
    for (const auto& c : clips)
        add(c);
}

int ClipPlayer::IndexOf(std::string_view name) {
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

// The pointer goes into entries_, so it is good only until AddClip makes the vector grow.
ClipPlayer::Entry* ClipPlayer::Find(std::string_view name) {
    EnsureEntries();
    int index = IndexOf(name);
    if (index < 0) {
        WarnOnce("clipplayer:" + Owner().Path() + ":" + std::string(name),
                 fmt::format("ClipPlayer on \"{}\" has no clip \"{}\"", Owner().Path(), name));
        return nullptr;
    }
    return &entries_[index];
}

void ClipPlayer::AddClip(AssetRef<AnimationClip> added, std::string name) {
    EnsureEntries();
    if (!added) return;
    int index = IndexOf(name);
    if (index >= 0) {
        // Halting comes first, so the new clip does not carry on from the old one's time.
        if (index == main_ || index == fadingOut_) Halt(index);
        entries_[index].clip = std::move(added);
        // Makes BindingOf resolve the new clip on next use. The old binding stays in bindings_
        // until Rebind clears them.
        entries_[index].binding = -1;
    } else {
        entries_.push_back(Entry{std::move(name), std::move(added)});
    }
}

AnimationClip* ClipPlayer::GetClip(std::string_view name) {
    EnsureEntries();
    int index = IndexOf(name);
    return index < 0 ? nullptr : entries_[index].clip.Get();
}

int ClipPlayer::ClipCount() {
    EnsureEntries();
    return static_cast<int>(entries_.size());
}

// Never returns Default: a mode set on the player wins over the clip's loop flag.
ClipWrapMode ClipPlayer::WrapOf(const Entry& entry) const {
    if (wrapMode != ClipWrapMode::Default) return wrapMode;
    return entry.clip->Loop() ? ClipWrapMode::Loop : ClipWrapMode::Once;
}

// entry.time runs on unwrapped and is folded into the clip only here. With a length of 2, a time
// of 2.5 samples at 0.5 for Loop, 1.5 for PingPong and 2 for the other modes.
float ClipPlayer::SampleTime(const Entry& entry) const {
    float length = entry.clip->Length();
    if (length <= 0) return 0;
    auto t = static_cast<float>(entry.time);
    switch (WrapOf(entry)) {
        case ClipWrapMode::Loop:
            return Repeat(t, length);
        case ClipWrapMode::PingPong:
            return PingPong(t, length);
        default:
            return Clamp(t, 0.0f, length);
    }
}

ClipBinding* ClipPlayer::BindingOf(Entry& entry) {
    if (entry.binding < 0) {
        bindings_.emplace_back(entry.clip.Shared(), Owner(), writer_);
        entry.binding = static_cast<int>(bindings_.size() - 1);
    }
    return &bindings_[entry.binding];
}

// Leaves generation_ alone, so a clip that ends by itself during Evaluate does not count as a
// change of playback.
void ClipPlayer::Halt(int index) {
    Entry& entry = entries_[index];
    entry.playing = false;
    entry.time = 0;
    if (index == main_) main_ = -1;
    if (index == fadingOut_) fadingOut_ = -1;
}

void ClipPlayer::Start(int index) {
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].playing) Halt(static_cast<int>(i));
    }
    Entry& entry = entries_[index];
    entry.time = 0;
    entry.playing = true;
    // Lets the first Advance include events placed exactly at the start time.
    entry.fresh = true;
    main_ = index;
    fadingOut_ = -1;
    // The first evaluation after a start moves by 0, so the pose at time 0 is shown before time
    // runs.
    skipAdvance_ = true;
    ++generation_;
}

bool ClipPlayer::Play() {
    EnsureEntries();
    if (!clip) {
        WarnOnce("clipplayer-default:" + Owner().Path(),
                 fmt::format("ClipPlayer on \"{}\" has no default clip to play", Owner().Path()));
        return false;
    }
    return Play(clip->Name());
}

bool ClipPlayer::Play(std::string_view name) {
    Entry* entry = Find(name);
    if (!entry) return false;
    Start(static_cast<int>(entry - entries_.data()));
    return true;
}

bool ClipPlayer::CrossFade(std::string_view name, float seconds) {
    Entry* entry = Find(name);
    if (!entry) return false;
    int index = static_cast<int>(entry - entries_.data());
    // With no main clip to fade from, or no time to fade in, this is a plain start.
    if (seconds <= 0 || main_ < 0) {
        Start(index);
        return true;
    }
    if (index == main_) return true;
    // Only two clips can blend, so a third pushes out the older one. Fading from A to B and then
    // back to A halts A, makes B the outgoing clip and restarts A at 0.
    if (fadingOut_ >= 0) Halt(fadingOut_);
    fadingOut_ = main_;
    main_ = index;
    entry->time = 0;
    entry->playing = true;
    entry->fresh = true;
    fadeElapsed_ = 0;
    fadeDuration_ = seconds;
    ++generation_;
    return true;
}

void ClipPlayer::Stop() {
    for (size_t i = 0; i < entries_.size(); ++i) {
        entries_[i].playing = false;
        entries_[i].time = 0;
    }
    main_ = -1;
    fadingOut_ = -1;
    ++generation_;
}

void ClipPlayer::Stop(std::string_view name) {
    Entry* entry = Find(name);
    if (!entry) return;
    int index = static_cast<int>(entry - entries_.data());
    // Stopping the incoming clip also ends the fade; otherwise the outgoing clip would play on
    // alone.
    if (index == main_ && fadingOut_ >= 0) Halt(fadingOut_);
    Halt(index);
    ++generation_;
}

bool ClipPlayer::IsPlaying() const {
    return main_ >= 0 || fadingOut_ >= 0;
}

bool ClipPlayer::IsPlaying(std::string_view name) {
    EnsureEntries();
    int index = IndexOf(name);
    return index >= 0 && entries_[index].playing;
}

void ClipPlayer::SetTime(std::string_view name, float seconds) {
    if (Entry* entry = Find(name)) entry->time = seconds;
}

float ClipPlayer::GetTime(std::string_view name) {
    Entry* entry = Find(name);
    return entry ? static_cast<float>(entry->time) : 0.0f;
}

void ClipPlayer::SetNormalizedTime(std::string_view name, float normalizedTime) {
    if (Entry* entry = Find(name)) entry->time = static_cast<double>(normalizedTime) * entry->clip->Length();
}

// Not wrapped: 3 seconds into a clip of length 2 gives 1.5. A clip without length counts as
// finished, at 1.
float ClipPlayer::GetNormalizedTime(std::string_view name) {
    Entry* entry = Find(name);
    if (!entry) return 0;
    float length = entry->clip->Length();
    return length > 0 ? static_cast<float>(entry->time / length) : 1.0f;
}

void ClipPlayer::SetSpeed(std::string_view name, float speed) {
    if (Entry* entry = Find(name)) entry->speed = speed;
}

void ClipPlayer::Rebind() {
    bindings_.clear();
    for (Entry& entry : entries_)
        entry.binding = -1;
    // Targets hold slot numbers of this writer, so slots and bindings must be dropped together.
    writer_.Reset();
    // The fade pose compares bindings by address, and a new binding may land where an old one was.
    fadePose_.Invalidate();
}

bool ClipPlayer::Advance(Entry& entry, float seconds, uint64_t generation) {
    double previous = entry.time;
    entry.time += static_cast<double>(seconds) * entry.speed;
    bool fresh = entry.fresh;
    entry.fresh = false;
    ClipBinding* binding = BindingOf(entry);
    if (binding->Clip()->Events().empty()) return true;
    // IsAlive is asked first, because a handler may have destroyed the player. A new generation or
    // a disabled player also stops the remaining events.
    auto keepGoing = [this, generation] {
        return IsAlive() && generation_ == generation && IsActiveAndEnabled();
    };
    // Ping-pong plays its events on the first pass only: clip time runs backwards after that.
    binding->FireEvents(previous, entry.time, fresh, WrapOf(entry) == ClipWrapMode::Loop, Owner(), keepGoing);
    return keepGoing();
}

void ClipPlayer::WritePose() {
    writer_.Begin();
    ClipBinding* to = main_ >= 0 ? BindingOf(entries_[main_]) : nullptr;
    float toTime = main_ >= 0 ? SampleTime(entries_[main_]) : 0.0f;
    if (fadingOut_ >= 0) {
        ClipBinding* from = BindingOf(entries_[fadingOut_]);
        // Share of the incoming clip: 0.1 seconds into a fade of 0.4 gives 0.25.
        float weight = fadeDuration_ > 0 ? fadeElapsed_ / fadeDuration_ : 1.0f;
        fadePose_.Write(from, SampleTime(entries_[fadingOut_]), to, toTime, weight, writer_);
    } else if (to) {
        to->Apply(toTime, writer_);
    }
    writer_.End();
}

void ClipPlayer::Sample() {
    if (IsPlaying()) WritePose();
}

void ClipPlayer::Evaluate(float seconds) {
    if (!IsPlaying()) return;
    float step = skipAdvance_ ? 0.0f : seconds;
    // Cleared before events fire, so a handler that calls Play can set it again for the next
    // evaluation.
    skipAdvance_ = false;
    const uint64_t generation = generation_;
    auto changed = [&] { return !IsAlive() || generation_ != generation; };
    // False means an event changed playback. Whatever plays now is written at its current time
    // without advancing, so a clip started by the handler shows its first pose at once.
    if (main_ >= 0 && !Advance(entries_[main_], step, generation)) {
        if (IsAlive() && IsPlaying()) WritePose();
        return;
    }
    if (fadingOut_ >= 0) {
        if (!Advance(entries_[fadingOut_], step, generation)) {
            if (IsAlive() && IsPlaying()) WritePose();
            return;
        }
        // The fade runs on the evaluation's seconds, not on either clip's speed. With a fade of
        // 0.25 and steps of 0.1, the third step reaches 0.3 and halts the outgoing clip, so the
        // pose below comes from the main clip alone.
        fadeElapsed_ += std::fabs(step);
        if (fadeElapsed_ >= fadeDuration_) Halt(fadingOut_);
    }
    if (changed()) return;
    WritePose();
    if (main_ >= 0) {
        Entry& entry = entries_[main_];
        // Checked after WritePose, because Halt rewinds: a clip of length 1 at time 1.04 has
        // already written its end pose, which then stays.
        if (WrapOf(entry) == ClipWrapMode::Once && entry.time >= entry.clip->Length()) Halt(main_);
    }
}

}  // namespace engine
