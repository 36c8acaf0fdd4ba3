#pragma once
// CPU time spent so far, for launch and load figures: the whole process (every thread) and the
// calling thread alone. Wall time hides work moved to other threads and counts waits; these do
// neither.

namespace fo {

struct CpuTimes {
    double processMs = 0.0;
    double threadMs = 0.0;
};

// Since the process started; the thread figure is the caller's own.
CpuTimes ReadCpuTimes();

}  // namespace fo
