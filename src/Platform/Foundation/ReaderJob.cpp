#include "Platform/Foundation/ReaderJob.h"

#include "Platform/Foundation/Job.h"

namespace oryn {

namespace {
thread_local JobContext* t_job = nullptr;
}

ReaderJob::ReaderJob(JobContext* job)
    : m_previous(t_job)
{
    t_job = job;
}

ReaderJob::~ReaderJob()
{
    t_job = m_previous;
}

JobContext* ReaderJob::current()
{
    return t_job;
}

bool ReaderJob::cancelled()
{
    return t_job && t_job->isCancelled();
}

void ReaderJob::report(float fraction)
{
    if (t_job)
        t_job->setProgress(fraction);
}

QString ReaderJob::stoppedText()
{
    return QStringLiteral("Reading was stopped.");
}

} // namespace oryn
