#include "Views/Editor/Timeline/Panel/ORYNTimelineStatsStrip.h"

#include "Core/Models/Timeline.h"
#include "Core/Style/ZODColor.h"
#include "TimelineCanvas/TimelinePanelMath.h"
#include "Views/Components/PanelKit.h"

#include <QHBoxLayout>
#include <QLabel>

namespace oryn {

namespace M = TimelinePanelMath;

ORYNTimelineStatsStrip::ORYNTimelineStatsStrip(QWidget* parent)
    : QWidget(parent)
{
    setFixedHeight(18);
    PanelKit::fill(this, ZODColor::bgPanel());
    PanelKit::row(this, {12, 0, 12, 0}, 12);
    setInputs(nullptr, std::nullopt, std::nullopt, 0, 30);
}

void ORYNTimelineStatsStrip::setInputs(const Timeline* timeline, std::optional<qint64> in, std::optional<qint64> out,
                                       qsizetype selectedCount, double frameRate)
{
    // Rebuilt only when a text changes: the panel updates it on every playhead move.
    const QString total = M::framesLabel(M::statsTotalFrames(timeline), frameRate);
    const QString count = M::clipCountText(M::derivedClipCount(timeline));
    const QString range = in && out && *in < *out ? M::framesLabel(*out - *in, frameRate) : QString();
    const QStringList key{total, count, range, QString::number(selectedCount), QString::number(frameRate, 'g', 17)};
    if (key == m_key)
        return;
    m_key = key;
    auto* row = static_cast<QHBoxLayout*>(layout());
    PanelKit::clear(row);
    const auto dot = [] {
        return PanelKit::label(QStringLiteral("·"), 9, ORYNFontWeight::regular, ZODColor::textDisabled());
    };
    row->addWidget(
        PanelKit::withToolTip(PanelKit::label(total, 9, ORYNFontWeight::medium, ZODColor::textSecondary(), true),
                              QStringLiteral("Total timeline duration")));
    row->addWidget(dot());
    row->addWidget(
        PanelKit::withToolTip(PanelKit::label(count, 9, ORYNFontWeight::medium, ZODColor::textSecondary(), false),
                              QStringLiteral("Total clip count")));
    if (!range.isEmpty()) {
        row->addWidget(dot());
        row->addWidget(PanelKit::withToolTip(
            PanelKit::label(QStringLiteral("I/O ") + range, 9, ORYNFontWeight::medium, ZODColor::accent(), true),
            QStringLiteral("In/Out selection duration")));
    }
    if (selectedCount > 0) {
        row->addWidget(dot());
        row->addWidget(PanelKit::label(QString::number(selectedCount) + QStringLiteral(" selected"), 9,
                                       ORYNFontWeight::medium, ZODColor::textSecondary()));
    }
    row->addStretch(1);
    row->addWidget(PanelKit::label(QString::asprintf("%.2f fps", frameRate), 9, ORYNFontWeight::regular,
                                   ZODColor::textDisabled(), true));
}

QStringList ORYNTimelineStatsStrip::texts() const
{
    QStringList out;
    for (const QLabel* l : findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
        out << l->text();
    return out;
}

} // namespace oryn
