/*
 * Holds the settings of a LUT being designed and exports them as a text file. Setters emit
 * changed() only when a value really changes. An export copies the settings into a recipe, and one
 * job computes the lattice, formats it and writes the file. The job's returned string carries the
 * result: empty for success, "Cancelled" for a stop, otherwise the error. m_exporting is set
 * before the job starts and cleared in its completion handler, and it keeps a second export from
 * starting meanwhile.
 */
#include "Core/Store/CustomLUTStore.h"

#include "Core/Engine/LutTextWriter.h"
#include "Platform/Foundation/AtomicFile.h"
#include "Platform/Foundation/JobSlot.h"
#include "Platform/Foundation/ProposedFileName.h"
#include "Platform/Media/LutColourSpaces.h"

#include <QFileInfo>
#include <QLoggingCategory>
#include <QUuid>

#include <algorithm>
#include <cmath>

namespace oryn {

namespace {
Q_LOGGING_CATEGORY(lcLutCreator, "oryn.LUTCreator")

QString newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

QList<LUTCurvePoint> identityCurve()
{
    return {LUTCurvePoint{newId(), 0, 0}, LUTCurvePoint{newId(), 1, 1}};
}

// Sets a member and tells the panel, only when the value changes.
template <class T>
bool assign(T& member, const T& value)
{
    // The result tells the caller whether to emit, so a handler that sets the same value again
    // does not start another round of signals.
    if (member == value)
        return false;
    member = value;
    return true;
}

// NaN and infinity become 0, not the nearest limit, so 0 must lie within the range. For -100 to
// 100, 250 gives 100 but infinity gives 0. Hue is clamped rather than wrapped: 190 gives 180, not
// -170.
double finite(double v, double low, double high)
{
    return std::isfinite(v) ? std::clamp(v, low, high) : 0.0;
}

} // namespace

CustomLUTStore::CustomLUTStore(QObject* parent)
    : CustomLUTStore(JobRegistry::shared(), parent)
{
}

CustomLUTStore::CustomLUTStore(JobRegistry& registry, QObject* parent)
    : QObject(parent)
    , m_curves(defaultCurves())
    , m_export(std::make_unique<JobSlot<QString>>(registry))
{
    // Progress is passed on as changed(), which tells listeners to read exportProgress() again.
    m_export->setProgressHandler([this](float) { Q_EMIT changed(); });
}

CustomLUTStore::~CustomLUTStore() = default;

const QStringList& CustomLUTStore::colorspaces()
{
    return LutColourSpaces::names();
}

QMap<LUTChannel, QList<LUTCurvePoint>> CustomLUTStore::defaultCurves()
{
    // Built once, so the four channels start with the same two point ids; resetCurve() later gives
    // a channel ids of its own.
    const QList<LUTCurvePoint> identity = identityCurve();
    return {{LUTChannel::all, identity},
            {LUTChannel::red, identity},
            {LUTChannel::green, identity},
            {LUTChannel::blue, identity}};
}

// Generates the setters that store their value as given; the three adjustments have their own
// below because they go through finite() first.
#define ORYN_LUT_SETTER(Name, member, Type)                                                                            \
    void CustomLUTStore::Name(Type value)                                                                              \
    {                                                                                                                  \
        if (assign(member, value))                                                                                     \
            Q_EMIT changed();                                                                                          \
    }
ORYN_LUT_SETTER(setLutName, m_name, const QString&)
ORYN_LUT_SETTER(setLutSize, m_size, LUTSize)
ORYN_LUT_SETTER(setLutFormat, m_format, LUTFormat)
ORYN_LUT_SETTER(setEditingChannel, m_channel, LUTChannel)
ORYN_LUT_SETTER(setInputColorspace, m_input, const QString&)
ORYN_LUT_SETTER(setOutputColorspace, m_output, const QString&)
ORYN_LUT_SETTER(setStatus, m_status, const QString&)
#undef ORYN_LUT_SETTER

void CustomLUTStore::setSaturationAdjust(double value)
{
    if (assign(m_saturation, finite(value, -100, 100)))
        Q_EMIT changed();
}

void CustomLUTStore::setContrastAdjust(double value)
{
    if (assign(m_contrast, finite(value, -100, 100)))
        Q_EMIT changed();
}

void CustomLUTStore::setHueRotate(double value)
{
    if (assign(m_hue, finite(value, -180, 180)))
        Q_EMIT changed();
}

// Reports 0 outside an export instead of whatever the slot last held.
float CustomLUTStore::exportProgress() const
{
    return m_exporting ? m_export->progress() : 0.0F;
}

void CustomLUTStore::addPoint(LUTChannel channel, double input, double output)
{
    // A NaN input would break the ordering that the sort below relies on.
    if (!std::isfinite(input) || !std::isfinite(output))
        return;
    QList<LUTCurvePoint> points = m_curves.value(channel);
    points.append(LUTCurvePoint{newId(), input, output});
    // Adding (0, 0.2) to the identity curve gives (0, 0), (0, 0.2), (1, 1).
    std::stable_sort(points.begin(), points.end(),
                     [](const LUTCurvePoint& a, const LUTCurvePoint& b) { return a.input < b.input; });
    m_curves.insert(channel, points);
    Q_EMIT changed();
}

void CustomLUTStore::resetCurve(LUTChannel channel)
{
    m_curves.insert(channel, identityCurve());
    Q_EMIT changed();
}

// Assigns the members directly and emits once, so listeners never see a half-reset state. Name,
// size, format, colour spaces and status stay as they are.
void CustomLUTStore::resetAll()
{
    m_curves = defaultCurves();
    m_saturation = 0;
    m_contrast = 0;
    m_hue = 0;
    Q_EMIT changed();
}

CustomLUTRecipe CustomLUTStore::recipe() const
{
    return CustomLUTRecipe{int(m_size), m_curves, m_saturation, m_contrast, m_hue, m_input, m_output};
}

QString CustomLUTStore::proposedFileName() const
{
    return ProposedFileName::withExtension(m_name, extensionOf(m_format));
}

// Static and free of member access, so the export job can call it off the main thread.
QByteArray CustomLUTStore::fileText(LUTFormat format, const QString& name, const CustomLUTRecipe& recipe,
                                    JobContext* context)
{
    const auto lattice = CustomLUTLattice::lattice(recipe, context);
    if (!lattice)
        return {};
    switch (format) {
    case LUTFormat::cube: return LutTextWriter::cubeText(name, recipe.size, *lattice);
    case LUTFormat::lut3dl: return LutTextWriter::threeDLText(name, recipe.size, *lattice);
    case LUTFormat::mga: return LutTextWriter::mgaText(name, recipe.size, *lattice);
    case LUTFormat::csp: return LutTextWriter::cspText(name, recipe.size, *lattice);
    }
    return {};
}

void CustomLUTStore::exportTo(const QString& path)
{
    if (m_exporting || path.isEmpty())
        return;
    // Kept for the closing message: the size setting may change during the export, and the message
    // must quote the size that was written.
    const int n = int(m_size);
    m_exporting = true;
    m_status = u"Generating "_qs + QString::number(n) + u"\u00b3 LUT\u2026"_qs;
    Q_EMIT changed();
    // The job works from these copies, because the main thread may change the members while it
    // runs.
    const CustomLUTRecipe settings = recipe();
    const QString name = m_name;
    const LUTFormat format = m_format;
    m_export->start(
        [=](JobContext& context) -> QString {
            const QByteArray text = fileText(format, name, settings, &context);
            // Checked before the write, so that the text of a cancelled run does not replace an
            // existing file.
            if (context.isCancelled())
                return QStringLiteral("Cancelled");
            context.setProgress(0.95F);
            const auto written = AtomicFile::write(path, text);
            if (!written)
                return written.error().message();
            context.setProgress(1.0F);
            return {};
        },
        [this, path, n](const QString& error) {
            // Cleared before the signals below, so a slot connected to them can start the next
            // export straight away.
            m_exporting = false;
            // The "Cancelled" compared here must stay identical to the text the job returns, or a
            // cancelled export would be reported as failed.
            if (error.isEmpty()) {
                m_status =
                    u"Exported "_qs + QFileInfo(path).fileName() + u" ("_qs + QString::number(n) + u"\u00b3 LUT)"_qs;
                qCInfo(lcLutCreator).noquote() << "LUT exported:" << path;
            } else if (error == u"Cancelled") {
                m_status = QStringLiteral("Export cancelled.");
            } else {
                // The status shows a fixed sentence; the actual error goes only to the log.
                m_status = QStringLiteral("Export failed \u2014 check disk space and permissions.");
                qCWarning(lcLutCreator).noquote() << "LUT export failed:" << error;
            }
            Q_EMIT changed();
            Q_EMIT exportFinished(error.isEmpty());
        });
}

// Only asks the job to stop. m_exporting stays true until the completion handler runs, so a new
// export is refused until then.
void CustomLUTStore::cancelExport()
{
    if (m_exporting)
        m_export->requestStop();
}

} // namespace oryn
