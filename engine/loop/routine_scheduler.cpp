/*
 * Runs coroutines as reusable records, each named by an index and a generation. A wait stores the
 * suspended coroutine as its record's resume point and puts the record's index and generation into
 * a queue, a timer heap or another record's waiter list. The Resume functions called for each
 * phase of a frame take entries out again and run the next step through Resume, and Finish frees
 * the record once the routine ends or is stopped. running_ and current_ tell a wait which
 * scheduler and record it belongs to.
 */
#include "engine/loop/routine_scheduler.h"

#include <algorithm>
#include <functional>

#include "engine/core/behaviour.h"
#include "engine/log/check.h"

namespace engine {

namespace {
// Ends the process when no scheduler is running a step, since the wait would have no record to
// attach to.
RoutineScheduler& RunningScheduler() {
    RoutineScheduler* scheduler = RoutineScheduler::Running();
    ENGINE_CHECK(scheduler, "a routine wait was awaited outside a started routine");
    return *scheduler;
}
}  // namespace

void WaitSeconds::await_suspend(std::coroutine_handle<> h) const {
    RunningScheduler().WaitGameSeconds(h, seconds);
}
void WaitRealSeconds::await_suspend(std::coroutine_handle<> h) const {
    RunningScheduler().WaitRealSeconds(h, seconds);
}
void WaitFrame::await_suspend(std::coroutine_handle<> h) const {
    RunningScheduler().WaitNextFrame(h);
}
void WaitPhysicsStep::await_suspend(std::coroutine_handle<> h) const {
    RunningScheduler().WaitNextPhysicsStep(h);
}
void WaitEndOfFrame::await_suspend(std::coroutine_handle<> h) const {
    RunningScheduler().WaitEndOfFrame(h);
}
// A routine that has ended or is being stopped counts as ready, so the caller goes on without
// suspending.
bool WaitRoutine::await_ready() const noexcept {
    RoutineScheduler* scheduler = RoutineScheduler::Running();
    return !scheduler || !scheduler->IsRunning(routine);
}
void WaitRoutine::await_suspend(std::coroutine_handle<> h) const {
    RunningScheduler().WaitForRoutine(h, routine);
}

// An odd generation marks a record in use. Destroying the root frame also destroys nested
// routines, because their Routine objects live in the frames that await them.
RoutineScheduler::~RoutineScheduler() {
    for (auto& record : records_) {
        if ((record.generation & 1u) && record.root) record.root.destroy();
    }
}

RoutineHandle RoutineScheduler::Start(Behaviour* owner, Routine routine) {
    if (!routine) return {};
    uint32_t index;
    if (!freeRecords_.empty()) {
        index = freeRecords_.back();
        freeRecords_.pop_back();
    } else {
        index = static_cast<uint32_t>(records_.size());
        records_.emplace_back();
    }
    Record& record = records_[index];
    // A record at generation 2 becomes 3 here and 4 in Finish, so handles to its earlier uses no
    // longer match.
    ++record.generation;  // even -> odd
    record.root = routine.Release();
    record.resumePoint = record.root;
    record.owner = owner;
    record.running = 0;
    record.stopRequested = false;
    record.waiters.clear();
    ++liveCount_;
    RoutineHandle handle{index, record.generation};
    // The owner learns the handle before the first step runs, because that step may already end
    // the routine. In that case the returned handle is stale.
    if (owner) owner->TrackRoutine(handle);
    // The step may start other routines and grow records_, so the record reference must not be
    // used after this call.
    Resume(index, handle.generation);
    return handle;
}

RoutineScheduler::Record* RoutineScheduler::Find(RoutineHandle handle) {
    if (!handle || handle.index >= records_.size()) return nullptr;
    Record& record = records_[handle.index];
    return record.generation == handle.generation ? &record : nullptr;
}

const RoutineScheduler::Record* RoutineScheduler::Find(RoutineHandle handle) const {
    return const_cast<RoutineScheduler*>(this)->Find(handle);
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    const Record* record = Find(handle);
    return record && !record->stopRequested;
}

// Stopping a suspended routine finishes it inside this call, which also resumes the routines
// waiting for it. Stale handles and repeated stops do nothing.
void RoutineScheduler::Stop(RoutineHandle handle) {
    Record* record = Find(handle);
    if (!record || record->stopRequested) return;
    record->stopRequested = true;
    // A frame that is executing cannot be destroyed; it ends when its step returns.
    if (record->running == 0) Finish(handle.index);
}

void RoutineScheduler::Resume(uint32_t index, uint32_t generation) {
    Record& record = records_[index];
    // Queues and heaps are not searched when a routine stops. Its old entries stay there and are
    // dropped here, because the generation no longer matches.
    if (record.generation != generation || record.stopRequested) return;
    // Steps can nest, as when a routine starts another one, so the outer scheduler and index are
    // saved and put back afterwards.
    RoutineScheduler* previousScheduler = running_;
    uint32_t previous = current_;
    running_ = this;
    current_ = index;
    ++record.running;
    std::coroutine_handle<> point = record.resumePoint;
    point.resume();
    // records_ may have grown during the step: index again.
    --records_[index].running;
    current_ = previous;
    running_ = previousScheduler;
    AfterStep(index);
}

void RoutineScheduler::AfterStep(uint32_t index) {
    Record& record = records_[index];
    // An outer step of the same record is still executing and will do this check when it returns.
    if (record.running > 0) return;
    // Tests the root, not the resume point: when a nested routine ends, its caller continues
    // within the same step and the record lives on.
    if (record.stopRequested || record.root.done()) Finish(index);
}

void RoutineScheduler::Finish(uint32_t index) {
    Record& record = records_[index];
    // Everything needed later is moved out and the record is freed before the frame is destroyed.
    // Destructors of locals may start or stop routines, which can reuse this record or move
    // records_, so the record reference is not touched after that.
    std::coroutine_handle<> root = std::exchange(record.root, {});
    std::vector<RoutineHandle> waiters = std::move(record.waiters);
    record.waiters.clear();
    record.resumePoint = {};
    record.owner = nullptr;
    ++record.generation;  // odd -> even: free
    freeRecords_.push_back(index);
    --liveCount_;
    if (root) root.destroy();  // may run destructors of the routine's locals
    // Waiters resume at once, in the order they began waiting; those stopped meanwhile are skipped
    // by the generation check.
    for (RoutineHandle waiter : waiters)
        Resume(waiter.index, waiter.generation);
}

RoutineHandle RoutineScheduler::CurrentHandle() const {
    // Index 0 in current_ means that no step is executing.
    ENGINE_CHECK(current_ != 0, "no routine is running");
    return {current_, records_[current_].generation};
}

void RoutineScheduler::WaitGameSeconds(std::coroutine_handle<> h, float seconds) {
    RoutineHandle self = CurrentHandle();
    // With nested routines h is the innermost coroutine, so the next step continues there and not
    // at the root.
    records_[self.index].resumePoint = h;
    // A negative wait counts as 0. At game time 10, a wait of 0.5 is due at 10.5.
    gameTimers_.push_back({clock_.gameTime + std::max(0.0f, seconds), timerSequence_++, FrameStamp(),
                           self.index, self.generation});
    std::push_heap(gameTimers_.begin(), gameTimers_.end(), std::greater<>{});
}

void RoutineScheduler::WaitRealSeconds(std::coroutine_handle<> h, float seconds) {
    RoutineHandle self = CurrentHandle();
    records_[self.index].resumePoint = h;
    // Measured on the real clock, so these timers need their own heap: the two times drift apart
    // once the time scale is not 1.
    realTimers_.push_back({clock_.realTime + std::max(0.0f, seconds), timerSequence_++, FrameStamp(),
                           self.index, self.generation});
    std::push_heap(realTimers_.begin(), realTimers_.end(), std::greater<>{});
}

void RoutineScheduler::WaitNextFrame(std::coroutine_handle<> h) {
    RoutineHandle self = CurrentHandle();
    records_[self.index].resumePoint = h;
    frameQueue_.push_back({self.index, self.generation, FrameStamp()});
}

void RoutineScheduler::WaitNextPhysicsStep(std::coroutine_handle<> h) {
    RoutineHandle self = CurrentHandle();
    records_[self.index].resumePoint = h;
    physicsQueue_.push_back({self.index, self.generation, clock_.physicsStepNumber});
}

void RoutineScheduler::WaitEndOfFrame(std::coroutine_handle<> h) {
    RoutineHandle self = CurrentHandle();
    records_[self.index].resumePoint = h;
    endOfFrameQueue_.push_back({self.index, self.generation, FrameStamp()});
}

void RoutineScheduler::WaitForRoutine(std::coroutine_handle<> h, RoutineHandle other) {
    RoutineHandle self = CurrentHandle();
    records_[self.index].resumePoint = h;
    // The target's Finish resumes this routine. If the handle names no live record, nothing would
    // ever do so, and the frame queue wakes it instead.
    if (Record* target = Find(other)) {
        target->waiters.push_back(self);
    } else {
        frameQueue_.push_back({self.index, self.generation, FrameStamp()});
    }
}

void RoutineScheduler::ResumePhysicsStep() {
    physicsScratch_.clear();
    // Waits begun by the resumed routines go into the emptied queue, so the loop never walks a
    // list that is growing. The scratch list is shared, so a resumed routine must not call this
    // function.
    std::swap(physicsScratch_, physicsQueue_);
    for (const Entry& entry : physicsScratch_) {
        // A wait stamped 7 is kept while the step number is 7 and resumed at 8.
        if (entry.stamp >= clock_.physicsStepNumber) {
            physicsQueue_.push_back(entry);  // began in this very step: the next one
        } else {
            Resume(entry.index, entry.generation);
        }
    }
}

void RoutineScheduler::ResumeTimers(std::vector<Timer>& heap, double now) {
    timerScratch_.clear();
    while (!heap.empty() && heap.front().wakeAt <= now) {
        // The timer is copied and removed before its routine resumes, because that step may push a
        // new timer onto this same heap.
        std::pop_heap(heap.begin(), heap.end(), std::greater<>{});
        Timer timer = heap.back();
        heap.pop_back();
        if (timer.frame >= clock_.frameNumber) {
            timerScratch_.push_back(timer);  // never within the frame in which it began
        } else {
            Resume(timer.index, timer.generation);
        }
    }
    // Pushed back only after the loop; a due timer returned at once would come to the front again
    // and the loop would not end.
    for (const Timer& timer : timerScratch_) {
        heap.push_back(timer);
        std::push_heap(heap.begin(), heap.end(), std::greater<>{});
    }
}

void RoutineScheduler::ResumeFrameAndTimers() {
    frameScratch_.clear();
    std::swap(frameScratch_, frameQueue_);
    for (const Entry& entry : frameScratch_) {
        if (entry.stamp >= clock_.frameNumber) {
            frameQueue_.push_back(entry);
        } else {
            Resume(entry.index, entry.generation);
        }
    }
    // Timers run after the frame waits, game time before real time. A zero wait begun by a routine
    // resumed above is set aside by its frame stamp.
    ResumeTimers(gameTimers_, clock_.gameTime);
    ResumeTimers(realTimers_, clock_.realTime);
}

void RoutineScheduler::ResumeEndOfFrame() {
    endOfFrameScratch_.clear();
    // No stamp is checked here: waits queued before this call resume now, and those added while it
    // runs stay for the next call.
    std::swap(endOfFrameScratch_, endOfFrameQueue_);
    for (const Entry& entry : endOfFrameScratch_)
        Resume(entry.index, entry.generation);
}

}  // namespace engine
