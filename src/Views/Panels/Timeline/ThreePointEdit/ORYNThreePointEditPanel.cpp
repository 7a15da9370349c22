#include "Views/Panels/Timeline/ThreePointEdit/ORYNThreePointEditPanel.h"

#include "Core/Store/TimelineTools/ThreePointEditModel.h"
#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace oryn {

namespace {

// The source filmstrip: tiles spread over the asset, the marked range over them;
// a drag marks the frames it crosses.
class SourceFilmstrip : public QWidget {
public:
    SourceFilmstrip(ThreePointEditModel& model, QList<QImage> thumbnails, QWidget* parent)
        : QWidget(parent)
        , m_model(model)
        , m_thumbnails(std::move(thumbnails))
    {
        setObjectName(QStringLiteral("threePointFilmstrip"));
        setFixedHeight(60);
        setCursor(Qt::CrossCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double w = width(), h = height();
        QPainterPath clip;
        clip.addRoundedRect(rect(), 4, 4);
        p.setClipPath(clip);
        p.fillRect(rect(), ZODColor::ink3());
        const qsizetype fit = h > 0 ? qsizetype(w / h) : 0;
        const QList<qsizetype> tiles = ThreePointEditModel::tileIndices(m_thumbnails.size(), fit);
        if (tiles.isEmpty()) {
            p.setPen(ZODColor::textSecondary());
            p.setFont(ORYNType::uiFont(9));
            p.drawText(rect().adjusted(0, 0, -8, 0), Qt::AlignRight | Qt::AlignVCenter,
                       QStringLiteral("No thumbnails"));
        }
        for (qsizetype k = 0; k < tiles.size(); ++k) {
            const QRectF cell(double(k) * (h + 1), 0, h, h);
            const QImage& image = m_thumbnails.at(tiles.at(k));
            const QSizeF scaled = QSizeF(image.size()).scaled(cell.size(), Qt::KeepAspectRatioByExpanding);
            const QRectF source((scaled.width() - h) / 2 / scaled.width() * image.width(),
                                (scaled.height() - h) / 2 / scaled.height() * image.height(),
                                h / scaled.width() * image.width(), h / scaled.height() * image.height());
            p.drawImage(cell, image, source);
        }
        const double total = double(std::max<qint64>(m_model.sourceLength(), 1));
        const auto x = [&](qint64 f) { return double(f) / total * w; };
        const auto in = m_model.sourceIn(), out = m_model.sourceOut();
        if (in && out)
            p.fillRect(QRectF(x(*in), 0, std::max(x(*out) - x(*in), 0.0), h),
                       ZODColor::withOpacity(ZODColor::primary(), 0.2));
        for (const auto& mark : {in, out})
            if (mark)
                p.fillRect(QRectF(x(*mark), 0, 2, h), ZODColor::primary());
    }
    void mousePressEvent(QMouseEvent* event) override { m_start = event->position().x(); }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (std::abs(event->position().x() - m_start) >= 2)
            m_model.drag(m_start, event->position().x(), width());
    }

private:
    ThreePointEditModel& m_model;
    QList<QImage> m_thumbnails;
    double m_start = 0;
};

// The timeline's marks and playhead over the timeline's length.
class TimelineMarksBar : public QWidget {
public:
    TimelineMarksBar(ThreePointEditModel& model, QWidget* parent)
        : QWidget(parent)
        , m_model(model)
    {
        setObjectName(QStringLiteral("threePointTimelineBar"));
        setFixedHeight(60);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double w = width(), h = height();
        QPainterPath shape;
        shape.addRoundedRect(rect(), 4, 4);
        p.fillPath(shape, ZODColor::ink3());
        const double scale = double(m_model.timelineLength());
        const auto x = [&](qint64 f) { return double(f) / scale * w; };
        const auto in = m_model.timelineIn(), out = m_model.timelineOut();
        if (in && out) {
            p.fillRect(QRectF(x(*in), 0, std::max(x(*out) - x(*in), 2.0), h),
                       ZODColor::withOpacity(ZODColor::warning(), 0.35));
            p.fillRect(QRectF(x(*in), 0, 2, h), ZODColor::warning());
            p.fillRect(QRectF(x(*out), 0, 2, h), ZODColor::warning());
        }
        p.fillRect(QRectF(std::clamp(x(m_model.playheadFrame()), 0.0, std::max(w - 1, 0.0)), 0, 1, h),
                   ZODColor::primary());
    }

private:
    ThreePointEditModel& m_model;
};

QLabel* chipValue(QWidget* parent, const QString& label, QHBoxLayout* row)
{
    auto* chip = new QWidget(parent);
    chip->setObjectName(QStringLiteral("threePointChip"));
    chip->setAttribute(Qt::WA_StyledBackground);
    PanelKit::styleOwnRoundedBackground(chip, ZODColor::ink3(), 4);
    auto* line = PanelKit::row(chip, QMargins(8, 4, 8, 4), 4);
    line->addWidget(PanelKit::label(label, 9, ORYNFontWeight::bold, ZODColor::textSecondary(), false, chip));
    QLabel* value = PanelKit::label(QString(), 10, ORYNFontWeight::regular, ZODColor::primary(), true, chip);
    line->addWidget(value);
    row->addWidget(chip);
    return value;
}

void showFrame(QLabel* label, std::optional<qint64> frame, double rate)
{
    label->setText(frame ? ThreePointEditModel::timecodeLabel(*frame, rate) : QStringLiteral("--:--:--"));
    PanelKit::setTextColour(label, frame ? ZODColor::primary() : ZODColor::textSecondary());
}

QWidget* caption(const QString& text, QWidget* parent)
{
    QLabel* label = PanelKit::label(text, 9, ORYNFontWeight::bold, ZODColor::textSecondary(), false, parent);
    label->setContentsMargins(12, 12, 12, 4);
    return label;
}

QPushButton* editButton(const QString& title, const QString& subtitle, const QString& icon, const QColor& tint,
                        const QString& name, QWidget* parent)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    button->setCursor(Qt::PointingHandCursor);
    button->setMinimumHeight(48);
    PanelKit::setSheet(
        button,
        PanelKit::lookSheet(
            {PanelKit::ownTypeSelector(button) + u'#' + name},
            {.normal = {.fill = ZODColor::ink3(), .edge = PanelKit::SheetEdge::nothing(), .radius = 8}}));
    auto* line = PanelKit::row(button, QMargins(12, 8, 12, 8), 8);
    auto* glyph = new QLabel(button);
    glyph->setPixmap(OrynSymbols::pixmap(icon, 14, tint, 2.0));
    glyph->setFixedSize(22, 14);
    glyph->setAlignment(Qt::AlignCenter);
    glyph->setAttribute(Qt::WA_TransparentForMouseEvents);
    line->addWidget(glyph);
    auto* texts = new QVBoxLayout();
    texts->setSpacing(1);
    for (auto [text, size, weight, colour] :
         {std::tuple{title, 12.0, ORYNFontWeight::semibold, ZODColor::textPrimary()},
          std::tuple{subtitle, 9.0, ORYNFontWeight::regular, ZODColor::textSecondary()}}) {
        QLabel* label = PanelKit::label(text, size, weight, colour, false, button);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        PanelKit::styleBareText(label, colour);
        texts->addWidget(label);
    }
    line->addLayout(texts, 1);
    auto* chevron = new QLabel(button);
    chevron->setPixmap(OrynSymbols::pixmap(QStringLiteral("chevron.right"), 10, ZODColor::textSecondary(), 2.0));
    chevron->setFixedSize(10, 10);
    chevron->setScaledContents(true);
    chevron->setAttribute(Qt::WA_TransparentForMouseEvents);
    line->addWidget(chevron);
    return button;
}

} // namespace

ORYNThreePointEditPanel::ORYNThreePointEditPanel(std::unique_ptr<ThreePointEditModel> model, QList<QImage> thumbnails,
                                                 ThreePointEditActions actions, QWidget* parent)
    : QWidget(parent)
    , m_model(std::move(model))
    , m_actions(std::move(actions))
{
    setObjectName(QStringLiteral("threePointEditPanel"));
    setFixedSize(500, 340);
    PanelKit::fill(this, ZODColor::ink1());
    auto* column = PanelKit::column(this);
    buildHeader(column);

    auto* columns = new QWidget(this);
    auto* columnsRow = PanelKit::row(columns);
    columnsRow->addWidget(buildSourceColumn(columns, std::move(thumbnails)), 1);
    columnsRow->addWidget(PanelKit::divider(ZODColor::ink4(), columns, Qt::Vertical));
    columnsRow->addWidget(buildTimelineColumn(columns), 1);
    column->addWidget(columns, 1);
    column->addWidget(PanelKit::divider(ZODColor::ink4(), this));
    buildEditButtons(column);

    connect(m_model.get(), &ThreePointEditModel::changed, this, &ORYNThreePointEditPanel::sync);
    sync();
}

void ORYNThreePointEditPanel::buildHeader(QVBoxLayout* column)
{
    QHBoxLayout* headerRow = nullptr;
    column->addWidget(PanelKit::bar(this, QMargins(16, 12, 16, 12), 8, &headerRow, ZODColor::ink3()));
    auto* glyph = new QLabel(this);
    glyph->setPixmap(OrynSymbols::pixmap(QStringLiteral("arrow.3.trianglepath"), 13, ZODColor::primary(), 2.0));
    glyph->setFixedSize(13, 13);
    glyph->setScaledContents(true);
    headerRow->addWidget(glyph);
    headerRow->addWidget(PanelKit::label(QStringLiteral("Three-Point Edit"), 13, ORYNFontWeight::semibold,
                                         ZODColor::textPrimary(), false, this));
    headerRow->addStretch(1);
    auto* close = new QPushButton(this);
    close->setObjectName(QStringLiteral("threePointClose"));
    close->setFlat(true);
    close->setCursor(Qt::PointingHandCursor);
    close->setIcon(QIcon(OrynSymbols::pixmap(QStringLiteral("xmark"), 11, ZODColor::textSecondary(), 2.0)));
    close->setIconSize(QSize(11, 11));
    close->setFixedSize(20, 20);
    PanelKit::styleFlatButton(close);
    connect(close, &QPushButton::clicked, this, [this] {
        if (m_actions.onClose)
            m_actions.onClose();
    });
    headerRow->addWidget(close);
    column->addWidget(PanelKit::divider(ZODColor::ink4(), this));
}

/// The source clip's filmstrip, its In and Out and "Use Full Clip".
QWidget* ORYNThreePointEditPanel::buildSourceColumn(QWidget* columns, QList<QImage> thumbnails)
{
    auto* source = new QWidget(columns);
    PanelKit::fill(source, ZODColor::ink2());
    auto* sourceColumn = PanelKit::column(source);
    sourceColumn->addWidget(caption(QStringLiteral("SOURCE"), source));
    m_filmstrip = new SourceFilmstrip(*m_model, std::move(thumbnails), source);
    auto* stripHolder = new QWidget(source);
    PanelKit::row(stripHolder, QMargins(12, 0, 12, 8))->addWidget(m_filmstrip);
    sourceColumn->addWidget(stripHolder);
    auto* marks = new QWidget(source);
    auto* marksRow = PanelKit::row(marks, QMargins(12, 0, 12, 8), 4);
    m_sourceIn = chipValue(marks, QStringLiteral("In"), marksRow);
    marksRow->addStretch(1);
    m_selection = PanelKit::label(QString(), 10, ORYNFontWeight::regular, ZODColor::primary(), true, marks);
    m_selection->setObjectName(QStringLiteral("threePointSelection"));
    marksRow->addWidget(m_selection);
    marksRow->addStretch(1);
    m_sourceOut = chipValue(marks, QStringLiteral("Out"), marksRow);
    sourceColumn->addWidget(marks);
    QPushButton* full = PanelKit::plainButton(QStringLiteral("Use Full Clip"), 10, ZODColor::textSecondary(), source);
    full->setObjectName(QStringLiteral("threePointFullClip"));
    connect(full, &QPushButton::clicked, this, [this] { m_model->useFullClip(); });
    auto* fullHolder = new QWidget(source);
    PanelKit::row(fullHolder, QMargins(12, 0, 12, 8))->addWidget(full, 0, Qt::AlignLeft);
    sourceColumn->addWidget(fullHolder);
    sourceColumn->addStretch(1);
    return source;
}

/// The timeline's marks and how the two lengths compare.
QWidget* ORYNThreePointEditPanel::buildTimelineColumn(QWidget* columns)
{
    auto* timeline = new QWidget(columns);
    PanelKit::fill(timeline, ZODColor::ink2());
    auto* timelineColumn = PanelKit::column(timeline);
    timelineColumn->addWidget(caption(QStringLiteral("TIMELINE"), timeline));
    m_bar = new TimelineMarksBar(*m_model, timeline);
    auto* barHolder = new QWidget(timeline);
    PanelKit::row(barHolder, QMargins(12, 0, 12, 8))->addWidget(m_bar);
    timelineColumn->addWidget(barHolder);
    auto* timelineMarks = new QWidget(timeline);
    auto* timelineRow = PanelKit::row(timelineMarks, QMargins(12, 0, 12, 8), 4);
    m_timelineIn = chipValue(timelineMarks, QStringLiteral("In"), timelineRow);
    timelineRow->addStretch(1);
    m_middle = PanelKit::label(QString(), 10, ORYNFontWeight::regular, ZODColor::primary(), true, timelineMarks);
    m_middle->setObjectName(QStringLiteral("threePointTimelineMiddle"));
    timelineRow->addWidget(m_middle);
    timelineRow->addStretch(1);
    m_timelineOut = chipValue(timelineMarks, QStringLiteral("Out"), timelineRow);
    timelineColumn->addWidget(timelineMarks);
    m_comparison = PanelKit::label(QString(), 10, ORYNFontWeight::regular, ZODColor::warning(), false, timeline);
    m_comparison->setObjectName(QStringLiteral("threePointComparison"));
    m_comparison->setContentsMargins(12, 0, 12, 8);
    timelineColumn->addWidget(m_comparison);
    timelineColumn->addStretch(1);
    return timeline;
}

/// "Insert" and "Overwrite", each enabled only where the caller can make that edit.
void ORYNThreePointEditPanel::buildEditButtons(QVBoxLayout* column)
{
    QHBoxLayout* buttons = nullptr;
    column->addWidget(PanelKit::bar(this, QMargins(12, 12, 12, 12), 8, &buttons, ZODColor::ink2()));
    QPushButton* insert = editButton(QStringLiteral("Insert"), QStringLiteral("Ripple at the In mark or playhead"),
                                     QStringLiteral("arrow.right.to.line.compact"), ZODColor::primary(),
                                     QStringLiteral("threePointInsert"), this);
    connect(insert, &QPushButton::clicked, this, [this] {
        const auto [in, out] = m_model->editRange();
        if (m_actions.onInsert)
            m_actions.onInsert(in, out);
    });
    insert->setEnabled(bool(m_actions.onInsert));
    buttons->addWidget(insert, 1);
    QPushButton* overwrite = editButton(QStringLiteral("Overwrite"), QStringLiteral("Replace timeline range"),
                                        QStringLiteral("rectangle.on.rectangle"), ZODColor::warning(),
                                        QStringLiteral("threePointOverwrite"), this);
    connect(overwrite, &QPushButton::clicked, this, [this] {
        const auto [in, out] = m_model->editRange();
        if (m_actions.onOverwrite)
            m_actions.onOverwrite(in, out);
    });
    overwrite->setEnabled(bool(m_actions.onOverwrite));
    buttons->addWidget(overwrite, 1);
}

ORYNThreePointEditPanel::~ORYNThreePointEditPanel() = default;

void ORYNThreePointEditPanel::sync()
{
    const ThreePointEditModel& m = *m_model;
    const double rate = m.frameRate();
    showFrame(m_sourceIn, m.sourceIn(), rate);
    showFrame(m_sourceOut, m.sourceOut(), rate);
    const auto selection = m.selectionDuration();
    m_selection->setText(selection ? ThreePointEditModel::timecodeLabel(*selection, rate) : QStringLiteral("--"));
    PanelKit::setTextColour(m_selection, selection ? ZODColor::primary() : ZODColor::textSecondary());
    showFrame(m_timelineIn, m.timelineIn(), rate);
    showFrame(m_timelineOut, m.timelineOut(), rate);
    const auto in = m.timelineIn(), out = m.timelineOut();
    const bool range = in && out && *in < *out;
    m_middle->setText(ThreePointEditModel::timecodeLabel(range ? *out - *in : m.playheadFrame(), rate));
    PanelKit::setTextColour(m_middle, range ? ZODColor::warning() : ZODColor::primary());
    const QString comparison = m.comparisonText();
    m_comparison->setText(comparison);
    m_comparison->setVisible(!comparison.isEmpty());
    PanelKit::setTextColour(
        m_comparison, comparison == QLatin1String("Durations match") ? PanelKit::systemGreen() : ZODColor::warning());
    m_filmstrip->update();
    m_bar->update();
}

} // namespace oryn
