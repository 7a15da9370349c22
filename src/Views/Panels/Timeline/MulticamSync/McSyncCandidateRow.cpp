/*
 * Shows one McSyncCandidate and reports the user's edits without applying them to it. The
 * constructor builds the widgets empty and lets setCandidate fill them; the checkbox and the label
 * only call the Edits functions, and the owner answers by calling setCandidate again. The waveform
 * and the card behind the row are painted from m_candidate, so they need a repaint whenever it is
 * replaced.
 */
#include "Views/Panels/Timeline/MulticamSync/McSyncCandidateRow.h"

#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Views/Components/PaintedView.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

namespace oryn {

namespace Kit = PanelKit;

McSyncCandidateRow::McSyncCandidateRow(const McSyncCandidate& candidate, Edits edits, QWidget* parent)
    : QWidget(parent)
    , m_candidate(candidate)
    , m_edits(std::move(edits))
{
    setObjectName(QStringLiteral("mcSyncRow"));
    QHBoxLayout* line = Kit::row(this, QMargins(8, 8, 8, 8), 8);
    m_enabled = new QCheckBox(this);
    m_enabled->setObjectName(QStringLiteral("mcSyncEnabled"));
    // clicked comes from the user alone and setChecked does not send it, so a refresh by
    // setCandidate is not reported back as an edit.
    connect(m_enabled, &QCheckBox::clicked, this, [this](bool on) {
        if (m_edits.setEnabled)
            m_edits.setEnabled(on);
    });
    line->addWidget(m_enabled);

    auto* middle = new QWidget(this);
    QVBoxLayout* lines = Kit::column(middle, QMargins(), 4);
    auto* top = new QWidget(middle);
    QHBoxLayout* topLine = Kit::row(top, QMargins(), 8);
    m_label = new QLineEdit(top);
    m_label->setObjectName(QStringLiteral("mcSyncLabel"));
    m_label->setPlaceholderText(QStringLiteral("Label"));
    m_label->setFixedWidth(60);
    m_label->setFrame(false);
    m_label->setFont(ORYNType::systemFont(10, ORYNFontWeight::semibold));
    Kit::styleLook(m_label,
                   {.normal = {.text = ZODColor::textPrimary(),
                               .fill = Kit::SheetColour::transparent(),
                               .edge = Kit::SheetEdge::nothing(),
                               .padding = 0}});
    // textEdited is likewise not sent by setText.
    connect(m_label, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (m_edits.onLabelChange)
            m_edits.onLabelChange(text);
    });
    topLine->addWidget(m_label);
    m_name = Kit::label(QString(), 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, top);
    m_name->setObjectName(QStringLiteral("mcSyncAssetName"));
    // Lets a long name be cut off instead of forcing the row wider, as a label's own minimum is
    // the width of its text.
    m_name->setMinimumWidth(1);
    topLine->addWidget(m_name, 1);
    lines->addWidget(top);
    m_waveform = new PaintedView(
        [this](QPainter& p, const QRectF& r) {
            QPainterPath clip;
            clip.addRoundedRect(r, 4, 4);
            p.setClipPath(clip);
            p.fillRect(r, ZODColor::bgLift());
            const QList<float>& samples = m_candidate.waveformSamples;
            // Without samples only the bare strip is drawn, and the division below is not reached.
            if (samples.isEmpty())
                return;
            // The samples share the whole width. At 200 pixels, 100 samples give a step of 2 and
            // bars of 1.5 with a gap of 0.5; 400 samples give a step of 0.5, and the bars, held at
            // 1 pixel, overlap.
            const double step = r.width() / double(samples.size());
            const double bar = std::max(step - 0.5, 1.0);
            const QColor ink = ZODColor::withOpacity(ZODColor::accent(), 0.6);
            for (qsizetype i = 0; i < samples.size(); ++i) {
                // Clamped to keep the bar within the strip, and centred on its middle: at 18
                // pixels, a sample of 0.5 gives a bar 9 high that starts 4.5 from the top.
                const double v = r.height() * std::clamp(double(samples.at(i)), 0.0, 1.0);
                p.fillRect(QRectF(r.left() + step * double(i), r.top() + (r.height() - v) * 0.5, bar, v), ink);
            }
        },
        middle);
    m_waveform->setObjectName(QStringLiteral("mcSyncWaveform"));
    m_waveform->setFixedHeight(18);
    lines->addWidget(m_waveform);
    line->addWidget(middle, 1);

    m_result = new QWidget(this);
    QVBoxLayout* resultLines = Kit::column(m_result, QMargins(), 4);
    m_offset = Kit::label(QString(), 9, ORYNFontWeight::regular, ZODColor::textPrimary(), true, m_result);
    m_offset->setObjectName(QStringLiteral("mcSyncOffset"));
    m_offset->setAlignment(Qt::AlignRight);
    resultLines->addWidget(m_offset, 0, Qt::AlignRight);
    m_confidence = Kit::label(QString(), 8, ORYNFontWeight::regular, Kit::systemGreen(), false, m_result);
    m_confidence->setObjectName(QStringLiteral("mcSyncConfidence"));
    m_confidence->setAlignment(Qt::AlignRight);
    resultLines->addWidget(m_confidence, 0, Qt::AlignRight);
    line->addWidget(m_result);
    setCandidate(candidate);
}

// The text is empty when there is neither an offset nor a failure, and setCandidate then hides the
// result column. An offset of 0 reads as the reference whichever angle has it.
QString McSyncCandidateRow::offsetText(const McSyncCandidate& candidate)
{
    if (!candidate.syncOffset)
        return candidate.matchFailure.isEmpty() ? QString() : QStringLiteral("No match");
    if (*candidate.syncOffset == 0)
        return QStringLiteral("Reference");
    return QString::asprintf("%+lld f", static_cast<long long>(*candidate.syncOffset));
}

void McSyncCandidateRow::setCandidate(const McSyncCandidate& candidate)
{
    m_candidate = candidate;
    {
        const QSignalBlocker quiet(m_enabled);
        m_enabled->setChecked(candidate.isEnabled);
    }
    // Text that is already right is left alone: setText would throw the caret to the end while the
    // user types in the middle of the label.
    if (m_label->text() != candidate.cameraLabel) {
        const QSignalBlocker quiet(m_label);
        m_label->setText(candidate.cameraLabel);
    }
    m_name->setText(candidate.assetName);
    m_name->setToolTip(candidate.filePath);
    const QString offset = offsetText(candidate);
    m_result->setVisible(!offset.isEmpty());
    m_offset->setText(offset);
    auto ink = [](QLabel* label, const QColor& color) {
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, color);
        label->setPalette(pal);
    };
    // An optional without a value does not equal 0, so an unmatched angle is not taken for the
    // reference.
    const bool reference = candidate.syncOffset == 0;
    ink(m_offset, reference ? Kit::systemGreen() : candidate.syncOffset ? ZODColor::textPrimary() : ZODColor::orange());
    m_offset->setToolTip(candidate.syncOffset ? QString()
                                              : QStringLiteral("Its sound does not match the reference's."));
    m_confidence->setVisible(candidate.syncOffset.has_value());
    m_confidence->setText(QString::asprintf("%.0f%%", candidate.confidence * 100.0));
    // The colour follows the exact value, not the rounded text: 0.846 and 0.854 both read 85%, the
    // first in yellow, the second in green.
    ink(m_confidence, candidate.confidence > 0.85 ? Kit::systemGreen() : Kit::systemYellow());
    m_waveform->update();
    update();
}

// The card fades to 0.4 opacity when the angle is disabled; the update() in setCandidate brings
// the change to the screen.
void McSyncCandidateRow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(m_candidate.isEnabled ? ZODColor::bgPanel() : ZODColor::withOpacity(ZODColor::bgPanel(), 0.4));
    p.drawRoundedRect(QRectF(rect()), 8, 8);
}

} // namespace oryn
