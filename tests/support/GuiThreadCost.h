#pragma once

// What one stretch of the calling thread's work cost it: CPU time in user mode and
// in the kernel, and the pages it had to wait to read back from disk.
//
// A turn of the event loop is charged its user time and its kernel time, except
// where the kernel was paging: when memory is short the kernel drops the program's
// own code pages and reads them back on the next touch, and that time, counted as
// the thread's kernel time, says how full the machine is, not what the editor did.
// Kernel time in a turn that read no page back is the editor's own (its system
// calls) and is charged.

#include <QtGlobal>

#include <sys/resource.h>

namespace oryn::test {

struct GuiThreadCost {
    qint64 userMicros = 0;
    qint64 systemMicros = 0;
    long majorFaults = 0;

    static GuiThreadCost now()
    {
        rusage usage{};
        getrusage(RUSAGE_THREAD, &usage);
        const auto micros = [](const timeval& t) { return qint64(t.tv_sec) * 1'000'000 + t.tv_usec; };
        return {micros(usage.ru_utime), micros(usage.ru_stime), usage.ru_majflt};
    }

    GuiThreadCost operator-(const GuiThreadCost& before) const
    {
        return {userMicros - before.userMicros, systemMicros - before.systemMicros, majorFaults - before.majorFaults};
    }

    /// The time the editor's own work took: all of it, or its user time alone where
    /// the kernel was reading pages back.
    qint64 chargedMicros() const { return majorFaults == 0 ? userMicros + systemMicros : userMicros; }
};

} // namespace oryn::test
