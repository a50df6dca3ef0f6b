// The manual clock: time moves only when a test advances it.
#include <algorithm>
#include <map>

#include "qelcore_standin.h"

namespace qelcore::standin {
namespace {
using std::chrono::milliseconds;

struct Task {
    milliseconds due;
    milliseconds repeat;
    std::function<void()> run;
};
struct Clock {
    milliseconds now{0};
    TaskId lastId = 0;
    std::map<TaskId, Task> tasks;  // ids grow with scheduling order
};
Clock& clock() {
    static Clock instance;
    return instance;
}

// The earliest task due at or before the limit; ties go to the earlier scheduled one.
std::map<TaskId, Task>::iterator nextDue(milliseconds limit) {
    auto& tasks = clock().tasks;
    auto best = tasks.end();
    for (auto it = tasks.begin(); it != tasks.end(); ++it)
        if (it->second.due <= limit && (best == tasks.end() || it->second.due < best->second.due)) best = it;
    return best;
}
}  // namespace

TaskId Schedule(milliseconds delay, milliseconds repeat, std::function<void()> task) {
    const TaskId id = ++clock().lastId;
    clock().tasks[id] = Task{clock().now + std::max(delay, milliseconds(0)), repeat, std::move(task)};
    return id;
}

bool Cancel(TaskId id) { return clock().tasks.erase(id) != 0; }

milliseconds Now() { return clock().now; }

std::size_t ScheduledTasks() { return clock().tasks.size(); }

void Advance(milliseconds step) {
    const milliseconds target = clock().now + std::max(step, milliseconds(0));
    for (auto it = nextDue(target); it != clock().tasks.end(); it = nextDue(target)) {
        clock().now = it->second.due;
        auto run = it->second.run;  // the task may cancel itself while it runs
        if (it->second.repeat > milliseconds(0))
            it->second.due += it->second.repeat;
        else
            clock().tasks.erase(it);
        if (run) run();
    }
    clock().now = target;
}

namespace detail {
void ResetClock() { clock() = Clock(); }
}  // namespace detail
}  // namespace qelcore::standin
