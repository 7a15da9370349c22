// Readouts of the playback and timeline engines.
#include "Core/Engine/Playback/GoToTimecode.h"
#include "Core/Engine/Timeline/MulticamEngine.h"
#include "Core/Models/TimecodeReadoutTable.h"

namespace {

using oryn::TimecodeReadout;

// The part of a text after `marker`.
QString after(const QString& text, const QString& marker)
{
    const qsizetype at = text.indexOf(marker);
    return at < 0 ? text : text.mid(at + marker.size());
}

// clang-format off
const TimecodeReadout kEngineReadouts[] = {
    {.name = "Go To readout", .layout = "(hh:mm:ss)", .render = [](qint64 f, double fps) { return after(oryn::GoToTimecode::readout(QString::number(f), f, fps, 0), QStringLiteral("  ")); }},
    {.name = "Multicam footer", .layout = "hh:mm:ss:ff", .render = [](qint64 f, double fps) { return after(oryn::MulticamEngine::footerText(fps, f), QStringLiteral("Duration: ")); }},
};
// clang-format on

} // namespace

ORYN_TIMECODE_READOUTS(Engine)
{
    registry.declare(kEngineReadouts);
}
