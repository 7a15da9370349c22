#include "Views/Editor/Timeline/Panel/ORYNTimelineStatsStrip.h"

#include "Core/Models/Timeline/Timeline.h"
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
    // An edit changes the length and the count: their labels take the new texts in
    // place. Sized to their texts, they ask the window for no new layout unless a
    // text grew or shrank.
    if (m_total && m_count && key.mid(2) == m_key.mid(2)) {
        m_key = key;
        setSizedText(m_total, total);
        setSizedText(m_count, count);
        return;
    }
    m_key = key;
    auto* row = static_cast<QHBoxLayout*>(layout());
    PanelKit::clear(row);
    const auto dot = [] {
        return PanelKit::label(QStringLiteral("·"), 9, ORYNFontWeight::regular, ZODColor::textDisabled());
    };
    m_total = PanelKit::label(total, 9, ORYNFontWeight::medium, ZODColor::textSecondary(), true);
    m_count = PanelKit::label(count, 9, ORYNFontWeight::medium, ZODColor::textSecondary(), false);
    for (QLabel* label : {m_total.data(), m_count.data()})
        label->setFixedSize(label->sizeHint());
    row->addWidget(PanelKit::withToolTip(m_total, QStringLiteral("Total timeline duration")));
    row->addWidget(dot());
    row->addWidget(PanelKit::withToolTip(m_count, QStringLiteral("Total clip count")));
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

void ORYNTimelineStatsStrip::setSizedText(QLabel* label, const QString& text)
{
    if (label->text() == text)
        return;
    label->setText(text);
    if (const QSize hint = label->sizeHint(); hint != label->minimumSize())
        label->setFixedSize(hint);
}

QStringList ORYNTimelineStatsStrip::texts() const
{
    QStringList out;
    for (const QLabel* l : findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
        out << l->text();
    return out;
}

} // namespace oryn
