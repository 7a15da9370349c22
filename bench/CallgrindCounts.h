#pragma once

// Instructions counted by callgrind in a child of this program run under valgrind
// with instrumentation off until the child turns it on: the child runs a task of
// its own (bench::registerChildTask) at several sizes and writes each size's count
// as a dump named callgrindDumpName(size), between CALLGRIND_START_INSTRUMENTATION
// and CALLGRIND_STOP_INSTRUMENTATION. Figures that neither the machine's load nor
// its caches move.

#include <QString>
#include <QStringList>

#include <map>
#include <vector>

namespace oryn::bench {

/// The dump name of one size's count.
QString callgrindDumpName(qint64 size);

struct CallgrindCounts {
    std::map<qint64, double> instructions; ///< by size
    QString failure; ///< why there are none: valgrind missing, the child failed
};

/// Runs `task` with `arguments` and then the sizes under callgrind and reads the
/// count of each size.
CallgrindCounts countUnderCallgrind(const QString& task, const QStringList& arguments,
                                    const std::vector<qint64>& sizes);

} // namespace oryn::bench
