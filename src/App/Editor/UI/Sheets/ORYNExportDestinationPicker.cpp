/*
 * Shows export destinations as clickable cards and lists what the selected one will produce. The
 * selection is read and written through a binding: a click sets it, and refresh() reads it back to
 * light the cards and renew the parameter rows and notices. Catalogue cards are built once in the
 * constructor, while preset cards are discarded and built again when the preset store reports a
 * change. New cards start unlit, so rebuildPresets() has to be followed by refresh(). The project
 * rate and timeline size arrive through setters and affect only the detail part.
 */
#include "App/Editor/UI/Sheets/ORYNExportDestinationPicker.h"

#include "App/Editor/ExportPlan.h"
#include "Core/Models/RationalFrameRate.h"
#include "Core/Style/ZODColor.h"
#include "Export/ExportDestinationEncoding.h"
#include "Export/UserExportPresetStore.h"
#include "Platform/Foundation/ShownText.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/EditorChrome.h"
#include "Views/Components/PanelKit.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace oryn {

using PanelKit::grey;

namespace {

QLabel* caption(const QString& text, double level, QWidget* parent)
{
    QFont font = ORYNType::systemFont(9, ORYNFontWeight::semibold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.7);
    return EditorChrome::label(text, font, grey(level), parent);
}

// Drops the fraction towards zero and gives an empty text for NaN or infinity: 7.9 becomes "7",
// -14.5 becomes "-14". The clamp to ±1e15 keeps the value within what qint64 holds, because
// converting an out-of-range double to an integer is undefined.
QString wholeNumber(double value)
{
    return std::isfinite(value) ? QString::number(qint64(std::trunc(std::clamp(value, -1e15, 1e15)))) : QString();
}

// The rate the movie gets: a destination's own, else the project's (marked so).
QString frameRateText(const ExportDestination& dest, const std::optional<double>& projectRate)
{
    // The fixed rate is asked for first, so it wins over the project's. With none, a frameRate of
    // zero or less reads as a dash even when the project rate is known; only a positive one gets
    // as far as the project rate.
    if (const auto fixed = ExportPlan::fixedFrameRate(dest))
        return RationalFrameRate::fromFramesPerSecond(*fixed).label() + QStringLiteral(" fps");
    if (dest.frameRate <= 0)
        return QStringLiteral("\u2014");
    if (!projectRate)
        return QStringLiteral("Project rate");
    return RationalFrameRate::fromFramesPerSecond(*projectRate).label() + QStringLiteral(" fps (project)");
}

/// One destination as a card: its symbol, title (a preset's name, else the
/// destination's) and subtitle, lit while selected, lifted while hovered.
class DestinationCard : public QAbstractButton {
public:
    DestinationCard(ExportDestination dest, std::optional<QString> label, QWidget* parent)
        : QAbstractButton(parent)
        , m_dest(std::move(dest))
        , m_label(std::move(label))
    {
        // The lit state is m_selected, which the picker sets from the binding. A checkable button
        // would flip its own state on a click and could disagree with the selection.
        setCheckable(false);
        setCursor(Qt::PointingHandCursor);
        // Makes Qt repaint the card when the pointer enters or leaves, which the underMouse() test
        // in paintEvent() relies on.
        setAttribute(Qt::WA_Hover);
        setText(ShownText::escaped(m_label.value_or(m_dest.name)));
        setToolTip(m_dest.subtitle);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    const ExportDestination& destination() const { return m_dest; }
    void setSelected(bool selected)
    {
        if (selected != m_selected) {
            m_selected = selected;
            update();
        }
    }
    bool isSelected() const { return m_selected; }
    // The height is 42: 8 above, a 14 title line, a gap of 1, an 11 subtitle line and 8 below.
    // paintEvent() places its text with the same numbers, so the two must change together.
    QSize sizeHint() const override { return {150, 8 + 14 + 1 + 11 + 8}; }
    QSize minimumSizeHint() const override { return {40, sizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Half a pixel in on each side, so the 1 pixel outline falls on whole pixels and is not
        // cut off at the widget's edge.
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(m_selected ? QPen(ZODColor::withOpacity(ZODColor::accent(), 0.5), 1) : Qt::NoPen);
        p.setBrush(m_selected ? ZODColor::withOpacity(ZODColor::accent(), 0.14)
                              : (underMouse() ? grey(0.17) : grey(0.13)));
        p.drawRoundedRect(r, 8, 8);
        const QRectF icon(8, 0, 16, height());
        OrynSymbols::paint(p, icon, m_dest.icon, 11, m_selected ? ZODColor::accent() : grey(0.55));
        const double left = 8 + 16 + 8;
        // At the hinted width of 150 the text gets 150 - 32 - 8 = 110 pixels; longer titles and
        // subtitles end in an ellipsis.
        const double textWidth = width() - left - 8;
        const QFont title = ORYNType::systemFont(10, m_selected ? ORYNFontWeight::semibold : ORYNFontWeight::medium);
        const QFont sub = ORYNType::systemFont(8);
        p.setFont(title);
        p.setPen(m_selected ? ZODColor::textPrimary() : ZODColor::textSecondary());
        p.drawText(QRectF(left, 8, textWidth, 14), Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetrics(title).elidedText(text(), Qt::ElideRight, int(textWidth)));
        p.setFont(sub);
        p.setPen(grey(0.38));
        p.drawText(QRectF(left, 8 + 14 + 1, textWidth, 11), Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetrics(sub).elidedText(m_dest.subtitle, Qt::ElideRight, int(textWidth)));
    }

private:
    ExportDestination m_dest;
    std::optional<QString> m_label;
    bool m_selected = false;
};

QGridLayout* twoColumns()
{
    auto* grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    return grid;
}

} // namespace

ORYNExportDestinationPicker::ORYNExportDestinationPicker(Binding<std::optional<ExportDestination>> selected,
                                                         UserExportPresetStore& presets, QWidget* parent)
    : QWidget(parent)
    , m_selected(std::move(selected))
    , m_presets(presets)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    // A widget and not just a layout, so the caption and the grid can be hidden together when
    // there are no presets.
    m_presetSection = new QWidget(this);
    auto* presetColumn = new QVBoxLayout(m_presetSection);
    presetColumn->setContentsMargins(0, 0, 0, 0);
    presetColumn->setSpacing(8);
    auto* presetCaption = new QHBoxLayout;
    presetCaption->setContentsMargins(2, 0, 2, 0);
    presetCaption->addWidget(caption(QStringLiteral("MY PRESETS"), 0.4, m_presetSection));
    presetCaption->addStretch(1);
    presetColumn->addLayout(presetCaption);
    m_presetGrid = twoColumns();
    presetColumn->addLayout(m_presetGrid);
    column->addWidget(m_presetSection);

    auto* catalogue = new QVBoxLayout;
    catalogue->setSpacing(8);
    auto* catalogueCaption = new QHBoxLayout;
    catalogueCaption->setContentsMargins(2, 0, 2, 0);
    catalogueCaption->addWidget(caption(QStringLiteral("DESTINATION"), 0.4, this));
    catalogueCaption->addStretch(1);
    // No click action is given here: the owner connects to savePresetButton(), asks for a name and
    // then calls savePreset().
    m_savePreset = EditorChrome::flatButton(QStringLiteral("Save Preset\u2026"), ORYNType::systemFont(9),
                                            ZODColor::accent(), Qt::transparent, 0, 0, 0, {}, Qt::transparent, this);
    catalogueCaption->addWidget(m_savePreset);
    catalogue->addLayout(catalogueCaption);
    auto* grid = twoColumns();
    const QList<ExportDestination>& all = ExportDestination::all();
    for (qsizetype i = 0; i < all.size(); ++i) {
        auto* card = new DestinationCard(all[i], std::nullopt, this);
        // The handler keeps its own copy of the destination. The binding's setter may already
        // cause a refresh(), as the export sheet's does; the call here covers bindings that don't.
        connect(card, &QAbstractButton::clicked, this, [this, dest = all[i]] {
            m_selected.set(dest);
            refresh();
        });
        // Fills row by row: index 3 lands in row 1, column 1.
        grid->addWidget(card, int(i / 2), int(i % 2));
        m_catalogueCards.append(card);
    }
    catalogue->addLayout(grid);
    column->addLayout(catalogue);

    m_detail = new QWidget(this);
    m_detailRows = new QVBoxLayout(m_detail);
    m_detailRows->setContentsMargins(2, 4, 2, 0);
    m_detailRows->setSpacing(4);
    column->addWidget(m_detail);
    column->addStretch(1);

    connect(&m_presets, &UserExportPresetStore::changed, this, [this] {
        rebuildPresets();
        refresh();
    });
    rebuildPresets();
    refresh();
}

QList<QAbstractButton*> ORYNExportDestinationPicker::cards() const
{
    return m_presetCards + m_catalogueCards;
}

QStringList ORYNExportDestinationPicker::parameterRows() const
{
    return m_parameterRows;
}

void ORYNExportDestinationPicker::rebuildPresets()
{
    // A card's parent is the cell that also holds its delete button, so deleting the cell removes
    // both. The two lists keep raw pointers to those widgets and must be emptied before anything
    // walks cards() again.
    for (QAbstractButton* card : std::as_const(m_presetCards))
        delete card->parentWidget();
    m_presetCards.clear();
    m_deleteButtons.clear();
    const QList<UserExportPreset>& presets = m_presets.presets();
    for (qsizetype i = 0; i < presets.size(); ++i) {
        const UserExportPreset& preset = presets[i];
        // The card with its delete button over the top-right corner.
        auto* cell = new QWidget(m_presetSection);
        auto* stack = new QGridLayout(cell);
        stack->setContentsMargins(0, 0, 0, 0);
        // The card shows the preset's own name but carries the resolved destination, whose id
        // decides whether it lights up.
        auto* card = new DestinationCard(preset.resolvedDestination(), preset.name, cell);
        connect(card, &QAbstractButton::clicked, this, [this, dest = preset.resolvedDestination()] {
            m_selected.set(dest);
            refresh();
        });
        auto* remove = EditorChrome::symbolButton(
            QStringLiteral("xmark.circle.fill"), 9, grey(0.55), QStringLiteral("Delete Preset"),
            [this, id = preset.id] { m_presets.remove(id); }, cell);
        remove->setFixedSize(17, 17);
        stack->addWidget(card, 0, 0);
        stack->addWidget(remove, 0, 0, Qt::AlignTop | Qt::AlignRight);
        m_presetGrid->addWidget(cell, int(i / 2), int(i % 2));
        m_presetCards.append(card);
        m_deleteButtons.append(remove);
    }
    m_presetSection->setVisible(!presets.isEmpty());
}

void ORYNExportDestinationPicker::refresh()
{
    const std::optional<ExportDestination> selected = m_selected.get();
    for (QAbstractButton* button : cards()) {
        // The cast holds because only DestinationCards are put into the two lists that cards()
        // joins; adding another kind of button to either would break it.
        auto* card = static_cast<DestinationCard*>(button);
        card->setSelected(selected && selected->id == card->destination().id);
    }
    m_savePreset->setVisible(selected.has_value());
    rebuildDetail();
}

// Works out the rows and notices as text first and compares them with the last ones, so widgets
// are replaced only when there is a reason to.
void ORYNExportDestinationPicker::rebuildDetail()
{
    const std::optional<ExportDestination> dest = m_selected.get();
    QStringList rows;
    if (dest) {
        // Label and value are joined by a tab and split again below. A width of 1920 and a height
        // of 1080 give "1920×1080", while a width below 1 reads as audio only; a video bitrate of
        // zero or less is a dash.
        rows << QStringLiteral("Codec\t") + dest->codec
             << QStringLiteral("Resolution\t")
                + (dest->width >= 1 ? QString::number(dest->width) + QChar(0x00D7) + QString::number(dest->height)
                                    : QStringLiteral("Audio Only"))
             << QStringLiteral("Frame Rate\t") + frameRateText(*dest, m_projectFrameRate)
             << QStringLiteral("Video\t")
                + (dest->videoBitrateMbps > 0 ? wholeNumber(dest->videoBitrateMbps) + QStringLiteral(" Mbps")
                                              : QStringLiteral("\u2014"))
             << QStringLiteral("Audio\t") + dest->audioCodec + u' ' + QString::number(dest->audioBitrateKbps)
                + QStringLiteral(" kbps")
             << QStringLiteral("Loudness\t") + wholeNumber(dest->loudnessTarget) + QStringLiteral(" LUFS")
             << QStringLiteral("Color\t") + dest->colorSpace << QStringLiteral("Container\t.") + dest->fileExtension;
    }
    const QString notice =
        dest && m_projectFrameRate ? ExportPlan::frameRateNotice(*dest, *m_projectFrameRate) : QString();
    const QString shape = dest ? ExportDestinationEncoding::shapeNotice(m_programmeSize, *dest) : QString();
    const QString encoder = dest ? ExportDestinationEncoding::unavailability(*dest).value_or(QString()) : QString();
    // Equal texts are not enough to stop here, since the detail may still have to be shown or
    // hidden. isVisible() also depends on the parents, so with a selection the rows are rebuilt on
    // each call until the window is on screen.
    if (rows == m_parameterRows && notice == m_frameRateNotice && shape == m_shapeNotice && encoder == m_encoderNotice
        && m_detail->isVisible() == dest.has_value())
        return;
    m_parameterRows = rows;
    m_frameRateNotice = notice;
    m_shapeNotice = shape;
    m_encoderNotice = encoder;
    // takeAt() gives up the layout item but leaves its widget a child of m_detail, so the widget
    // is deleted too; otherwise old rows would stay on screen.
    while (QLayoutItem* item = m_detailRows->takeAt(0)) {
        if (item->widget())
            delete item->widget();
        else if (item->layout())
            delete item->layout();
        delete item;
    }
    m_detail->setVisible(dest.has_value());
    if (!dest)
        return;
    m_detailRows->addWidget(PanelKit::divider(ZODColor::withOpacity(ZODColor::borderSubtle(), 0.35), m_detail));
    m_detailRows->addWidget(caption(QStringLiteral("PARAMETERS"), 0.38, m_detail));
    // First under the caption, so it is read before the rows and before Next.
    const std::pair<const QString*, const char*> notices[] = {
        {&m_encoderNotice, "encoderNotice"}, {&m_frameRateNotice, "frameRateNotice"}, {&m_shapeNotice, "shapeNotice"}};
    for (const auto& [text, name] : notices) {
        if (text->isEmpty())
            continue;
        auto* warning =
            EditorChrome::label(*text, ORYNType::systemFont(9, ORYNFontWeight::medium), ZODColor::warning(), m_detail);
        warning->setObjectName(QString::fromLatin1(name));
        warning->setWordWrap(true);
        m_detailRows->addWidget(warning);
    }
    for (const QString& row : std::as_const(m_parameterRows)) {
        auto* line = new QWidget(m_detail);
        auto* h = new QHBoxLayout(line);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(4);
        // The label is the part before the first tab and the value all that follows it:
        // "Loudness\t-14 LUFS" becomes "Loudness" and "-14 LUFS".
        h->addWidget(EditorChrome::label(row.section(u'\t', 0, 0), ORYNType::systemFont(9), grey(0.42), line));
        h->addStretch(1);
        h->addWidget(EditorChrome::label(row.section(u'\t', 1), ORYNType::systemFont(9, ORYNFontWeight::medium),
                                         ZODColor::textSecondary(), line));
        m_detailRows->addWidget(line);
    }
}

void ORYNExportDestinationPicker::setProgrammeSize(QSize size)
{
    if (size == m_programmeSize)
        return;
    m_programmeSize = size;
    rebuildDetail();
}

void ORYNExportDestinationPicker::setProjectFrameRate(std::optional<double> rate)
{
    // NaN, infinity, zero and negative rates count as unknown. Turning them into an empty value
    // also keeps the next comparison useful, as NaN is not equal to itself and would cause a
    // rebuild each time.
    if (rate && (!std::isfinite(*rate) || *rate <= 0))
        rate.reset();
    if (rate == m_projectFrameRate)
        return;
    m_projectFrameRate = rate;
    rebuildDetail();
}

void ORYNExportDestinationPicker::savePreset(const QString& name)
{
    const std::optional<ExportDestination> dest = m_selected.get();
    if (!dest || name.isEmpty())
        return;
    UserExportPreset preset;
    preset.name = name;
    // Only the id is stored, not a copy of the destination; a preset card gets its details from
    // resolvedDestination(). No card is added here: that is left to the store's changed() signal.
    preset.destinationID = dest->id;
    preset.outputTemplate = m_outputTemplate;
    m_presets.save(preset);
}

} // namespace oryn
