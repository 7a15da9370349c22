#pragma once

#include <QString>

namespace oryn {

class JobContext;

/// The job a reader of outside data works for on this thread, so that a reader far
/// below the job (the XML reader inside a caption parser) can say how far it got
/// and stop once the job is cancelled, without every signature on the way
/// carrying the job. A scope names the job for as long as it lives; scopes nest,
/// and a thread outside any scope reads for no job.
class ReaderJob {
public:
    /// Names `job` (none: no job) until this scope ends.
    explicit ReaderJob(JobContext* job);
    ~ReaderJob();
    ReaderJob(const ReaderJob&) = delete;
    ReaderJob& operator=(const ReaderJob&) = delete;

    /// The job this thread reads for, or none.
    static JobContext* current();
    /// Whether that job was cancelled.
    static bool cancelled();
    /// Moves that job's progress to `fraction` (0 to 1) when there is one.
    static void report(float fraction);

    /// The reason a reader stopped for a cancelled job gives.
    static QString stoppedText();

private:
    JobContext* m_previous;
};

} // namespace oryn
