/*
 * Builds the format description of each kind of package document and hands it out by reference, so
 * that readers and writers of one document share one version and upgrade chain. Each fixed
 * document has its own accessor around a function-local static, while metadata documents, whose
 * names are open-ended, get a format made on demand. The list at the end gathers the fixed ones by
 * calling their accessors.
 */
#include "Core/Models/Project/PackageFormats.h"

namespace oryn::PackageFormats {

const DocumentFormat& document()
{
    // Built on the first call, thread-safely, and kept until the program ends, so callers may hold
    // the reference or its address.
    static const DocumentFormat format = firstVersionedFormat(QStringLiteral("project document"));
    return format;
}

const DocumentFormat& sessionRecord()
{
    static const DocumentFormat format = firstVersionedFormat(QStringLiteral("project session record"));
    return format;
}

const DocumentFormat& audioMix()
{
    // Written with "version": 1 from its first build, so the unversioned form never
    // existed; its step from 0 is there for a hand-made file without the member.
    static const DocumentFormat format = firstVersionedFormat(QStringLiteral("mixer settings file"), "version");
    return format;
}

const DocumentFormat& historyTimeline()
{
    static const DocumentFormat format = firstVersionedFormat(QStringLiteral("timeline kept in the history"));
    return format;
}

const DocumentFormat& analysis()
{
    static const DocumentFormat format = firstVersionedFormat(QStringLiteral("media analysis file"));
    return format;
}

const DocumentFormat& aiDraft()
{
    static const DocumentFormat format = firstVersionedFormat(QStringLiteral("AI draft file"));
    return format;
}

const DocumentFormat& visionModel()
{
    static const DocumentFormat format = firstVersionedFormat(QStringLiteral("vision model file"));
    return format;
}

const DocumentFormat& visionRuntime()
{
    static const DocumentFormat format = firstVersionedFormat(QStringLiteral("vision runtime settings file"));
    return format;
}

const DocumentFormat& visionBenchmarkLog()
{
    static const DocumentFormat format = firstVersionedFormat(QStringLiteral("vision benchmark log"));
    return format;
}

const DocumentFormat& visionLearningDataset()
{
    static const DocumentFormat format = firstVersionedFormat(QStringLiteral("vision learning dataset"));
    return format;
}

// Returned by value because the name varies: each call builds a new format, which the caller must
// keep alive while using it. For "project-notes.json" the description reads: project metadata
// “project-notes.json”.
DocumentFormat metadata(const QString& name)
{
    return firstVersionedFormat(QStringLiteral("project metadata “%1”").arg(name));
}

// Calling the accessors also builds any format not yet used. A new accessor has to be added here
// by hand, or checks over the list pass it by.
QList<const DocumentFormat*> all()
{
    return {&document(), &sessionRecord(), &audioMix(),      &historyTimeline(),    &analysis(),
            &aiDraft(),  &visionModel(),   &visionRuntime(), &visionBenchmarkLog(), &visionLearningDataset()};
}

} // namespace oryn::PackageFormats
