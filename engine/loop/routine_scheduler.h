#pragma once
// Keeps the started routines of a world and resumes them at their phase of the frame.

#include <coroutine>
#include <cstdint>
#include <vector>

#include "engine/loop/clock.h"
#include "engine/loop/routine.h"

namespace engine {

class Behaviour;

class RoutineScheduler {
public:
    explicit RoutineScheduler(const Clock& clock) : clock_(clock) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    /// Registers the routine with its owner and runs its first step now.
    RoutineHandle Start(Behaviour* owner, Routine routine);
    /// Ends the routine without running the rest of it; harmless for ended or empty handles.
    /// A routine that stops itself ends at its next wait.
    void Stop(RoutineHandle handle);
    bool IsRunning(RoutineHandle handle) const;
    /// Routines alive now.
    int Count() const { return liveCount_; }

    /// Frame-loop entry points, in the order the loop calls them.
    void ResumePhysicsStep();
    void ResumeFrameAndTimers();
    void ResumeEndOfFrame();

    /// The scheduler whose routine is running now (for the waits).
    static RoutineScheduler* Running() { return running_; }

    // Used by the waits.
    void WaitGameSeconds(std::coroutine_handle<> h, float seconds);
    void WaitRealSeconds(std::coroutine_handle<> h, float seconds);
    void WaitNextFrame(std::coroutine_handle<> h);
    void WaitNextPhysicsStep(std::coroutine_handle<> h);
    void WaitEndOfFrame(std::coroutine_handle<> h);
    void WaitForRoutine(std::coroutine_handle<> h, RoutineHandle other);

private:
    struct Record {
        uint32_t generation = 0;  // odd while in use
        std::coroutine_handle<> root;
        std::coroutine_handle<> resumePoint;  // innermost suspended frame
        Behaviour* owner = nullptr;
        int running = 0;
        bool stopRequested = false;
        std::vector<RoutineHandle> waiters;
    };
    struct Entry {
        uint32_t index;
        uint32_t generation;
        int64_t stamp;  // frame or physics step at which the wait began
    };
    struct Timer {
        double wakeAt;
        uint64_t sequence;
        int64_t frame;
        uint32_t index;
        uint32_t generation;
        bool operator>(const Timer& other) const {
            return wakeAt != other.wakeAt ? wakeAt > other.wakeAt : sequence > other.sequence;
        }
    };

    RoutineHandle CurrentHandle() const;
    /// The frame a wait begins in; between frames that is the frame before the next one.
    int64_t FrameStamp() const { return clock_.inFrame ? clock_.frameNumber : clock_.frameNumber - 1; }
    Record* Find(RoutineHandle handle);
    const Record* Find(RoutineHandle handle) const;
    void Resume(uint32_t index, uint32_t generation);
    void AfterStep(uint32_t index);
    void Finish(uint32_t index);
    void ResumeTimers(std::vector<Timer>& heap, double now);

    const Clock& clock_;
    std::vector<Record> records_{1};  // record 0 is never used
    std::vector<uint32_t> freeRecords_;
    int liveCount_ = 0;
    uint32_t current_ = 0;  // record being resumed

    std::vector<Entry> frameQueue_, frameScratch_;
    std::vector<Entry> physicsQueue_, physicsScratch_;
    std::vector<Entry> endOfFrameQueue_, endOfFrameScratch_;
    std::vector<Timer> gameTimers_, realTimers_, timerScratch_;
    uint64_t timerSequence_ = 0;

    static inline RoutineScheduler* running_ = nullptr;
};

}  // namespace engine
