#include "Views/Panels/Export/ThumbnailExporter/ORYNThumbnailExporter.h"

#include "Core/Models/Project/Project.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/EditorStore.h"
#include "Core/Style/ZODColor.h"
#include "Export/ThumbnailExporterStore.h"
#include "Platform/Foundation/CountText.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSlider>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <cmath>

namespace oryn {

namespace Kit = PanelKit;

namespace {

constexpr int kPanelWidth = 480;
constexpr int kPanelHeight = 560;

QPushButton* prominent(const QString& text, double size, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setFont(ORYNType::systemFont(size, ORYNFontWeight::medium));
    b->setCursor(Qt::PointingHandCursor);
    using PanelKit::SheetColour;
    PanelKit::styleLook(
        b,
        {.normal = {.text = SheetColour::white(),
                    .fill = SheetColour::hex(ZODColor::accent()),
                    .edge = PanelKit::SheetEdge::nothing(),
                    .radius = 5,
                    .padding = {2, 10}},
         .disabled = PanelKit::SheetBox{.text = SheetColour::rgbaWith(QColor(255, 255, 255), QStringLiteral("0.45")),
                                        .fill = SheetColour::rgbaWith(ZODColor::accent(), QStringLiteral("0.35"))}});
    return b;
}

QLabel* caption(const QString& text, QWidget* parent)
{
    return Kit::label(text, 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, parent);
}

QColor qualityColor(double quality)
{
    if (quality >= 0.85)
        return QColor(52, 199, 89); // the platform's standard green
    if (quality >= 0.70)
        return ZODColor::accent();
    return QColor(142, 142, 147); // the platform's standard gray
}

} // namespace

// ---------------------------------------------------------------------------

ThumbnailFrameTile::ThumbnailFrameTile(ThumbnailExporterStore& store, int index, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_index(index)
{
    setMinimumWidth(100);
    setFixedHeight(sizeHint().height());
    setCursor(Qt::PointingHandCursor);
}

QColor ThumbnailFrameTile::placeholderColor(double timeSeconds)
{
    double hue = std::isfinite(timeSeconds) ? std::fmod(timeSeconds, 10.0) / 10.0 : 0.0;
    if (hue < 0)
        hue += 1.0;
    return QColor::fromHsvF(float(std::clamp(hue, 0.0, 1.0)), 0.4f, 0.3f, 1.0f);
}

void ThumbnailFrameTile::paintEvent(QPaintEvent*)
{
    if (m_index >= m_store.frames().size())
        return;
    const ThumbnailFrame& f = m_store.frames()[m_index];
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(1, 1, width() - 2, 54);
    QPainterPath shape;
    shape.addRoundedRect(box, 4, 4);
    p.fillPath(shape, placeholderColor(f.timeSeconds));
    if (f.isSelected) {
        p.setPen(QPen(ZODColor::accent(), 2));
        p.drawPath(shape);
        const QPixmap check =
            OrynSymbols::pixmap(QStringLiteral("checkmark.circle.fill"), 12, ZODColor::accent(), devicePixelRatioF());
        p.drawPixmap(QPointF(box.right() - 4 - 12, box.top() + 4), check);
    }
    p.setFont(ORYNType::systemFont(8, ORYNFontWeight::regular, true));
    p.setPen(ZODColor::textSecondary());
    p.drawText(QRectF(0, 60, width(), 12), Qt::AlignCenter, QString::asprintf("%.1fs", f.timeSeconds));
    const QColor q = qualityColor(f.quality);
    p.setFont(ORYNType::systemFont(7, ORYNFontWeight::regular));
    const QString percent = QString::asprintf("%.0f%%", f.quality * 100);
    const int textWidth = p.fontMetrics().horizontalAdvance(percent);
    const double rowWidth = 5 + 4 + textWidth;
    const double x = (width() - rowWidth) / 2;
    p.setPen(Qt::NoPen);
    p.setBrush(q);
    p.drawEllipse(QRectF(x, 76 + 2.5, 5, 5));
    p.setPen(q);
    p.drawText(QRectF(x + 9, 76, textWidth + 2, 10), Qt::AlignLeft | Qt::AlignVCenter, percent);
}

void ThumbnailFrameTile::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && event->position().y() <= 56)
        m_store.toggleFrame(m_index);
}

// ---------------------------------------------------------------------------

ORYNThumbnailExporter::ORYNThumbnailExporter(EditorStore* store, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_thumbs(new ThumbnailExporterStore(this))
{
    setObjectName(QStringLiteral("thumbnailExporter"));
    setFixedSize(kPanelWidth, kPanelHeight);
    Kit::fill(this, ZODColor::bgDeep());
    setStyleSheet(Kit::controlStyleSheet(9));
    m_chooser = [](QWidget* owner) {
        QFileDialog dialog(owner);
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Choose Output Folder"));
        return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().first()
                                                                                       : QString();
    };

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    buildHeader(column);
    column->addWidget(Kit::divider(this));

    buildSettings(column);
    column->addWidget(Kit::divider(this));

    // Content: empty state, generating view, or grid with export bar.
    m_content = new QStackedWidget(this);
    buildEmptyState();

    auto* filled = new QWidget;
    auto* filledColumn = new QVBoxLayout(filled);
    filledColumn->setContentsMargins(0, 0, 0, 0);
    filledColumn->setSpacing(0);
    auto* gridHost = new QWidget;
    gridHost->setObjectName(QStringLiteral("frameGrid"));
    m_grid = new QGridLayout(gridHost);
    m_grid->setContentsMargins(12, 12, 12, 12);
    m_grid->setHorizontalSpacing(8);
    m_grid->setVerticalSpacing(8);
    m_grid->setAlignment(Qt::AlignTop);
    m_scroll = Kit::scrollArea(gridHost, filled);
    filledColumn->addWidget(m_scroll, 1);
    filledColumn->addWidget(Kit::divider(filled));
    buildExportBar(filledColumn, filled);
    m_content->addWidget(filled);
    column->addWidget(m_content, 1);

    connect(m_thumbs, &ThumbnailExporterStore::changed, this, &ORYNThumbnailExporter::syncNow);
    syncNow();
}

void ORYNThumbnailExporter::buildSettings(QVBoxLayout* column)
{
    auto* settings = new QWidget(this);
    settings->setObjectName(QStringLiteral("settingsSection"));
    Kit::fill(settings, ZODColor::bgPanel());
    auto* rows = new QVBoxLayout(settings);
    rows->setContentsMargins(12, 8, 12, 8);
    rows->setSpacing(8);
    buildModeRow(rows, settings);
    buildFormatRow(rows, settings);
    buildOutputRow(rows, settings);
    column->addWidget(settings);
}

/// The bar under the frames: the export's progress, its failure or success, the count and Export.
void ORYNThumbnailExporter::buildExportBar(QVBoxLayout* filledColumn, QWidget* filled)
{
    auto* bar = new QWidget(filled);
    bar->setObjectName(QStringLiteral("exportBar"));
    Kit::fill(bar, ZODColor::bgPanel());
    auto* barColumn = new QVBoxLayout(bar);
    barColumn->setContentsMargins(12, 12, 12, 12);
    barColumn->setSpacing(8);
    buildProgressRow(barColumn, bar);
    buildErrorRow(barColumn, bar);
    buildSuccessRow(barColumn, bar);
    auto* countRow = new QHBoxLayout;
    m_count = caption(QString(), bar);
    m_count->setObjectName(QStringLiteral("selectionCount"));
    countRow->addWidget(m_count);
    countRow->addStretch(1);
    m_export = prominent(QString(), 10, bar);
    m_export->setObjectName(QStringLiteral("exportButton"));
    connect(m_export, &QPushButton::clicked, this, &ORYNThumbnailExporter::exportFrames);
    countRow->addWidget(m_export);
    barColumn->addLayout(countRow);
    filledColumn->addWidget(bar);
}

void ORYNThumbnailExporter::buildHeader(QVBoxLayout* column)
{
    m_generate = prominent(QStringLiteral("Generate"), 10, this);
    m_generate->setObjectName(QStringLiteral("generateButton"));
    connect(m_generate, &QPushButton::clicked, this, &ORYNThumbnailExporter::generate);
    QWidget* header =
        Kit::header(QStringLiteral("photo.on.rectangle"), QStringLiteral("Thumbnail Exporter"), m_generate, this);
    column->addWidget(header);
}

void ORYNThumbnailExporter::buildModeRow(QVBoxLayout* rows, QWidget* settings)
{
    auto* modeRow = new QHBoxLayout;
    modeRow->setSpacing(8);
    modeRow->addWidget(caption(QStringLiteral("Mode:"), settings));
    m_mode = new QComboBox(settings);
    m_mode->setObjectName(QStringLiteral("modePicker"));
    for (auto m : ThumbnailExport::allModes())
        m_mode->addItem(ThumbnailExport::rawValue(m), int(m));
    Kit::decorate(m_mode);
    connect(m_mode, &QComboBox::activated, this,
            [this](int i) { m_thumbs->setMode(ThumbnailExportMode(m_mode->itemData(i).toInt())); });
    modeRow->addWidget(m_mode);
    m_interval = new QDoubleSpinBox(settings);
    m_interval->setObjectName(QStringLiteral("intervalStepper"));
    m_interval->setRange(1, 60);
    m_interval->setSingleStep(1);
    m_interval->setDecimals(0);
    m_interval->setSuffix(QStringLiteral("s"));
    m_interval->setFont(ORYNType::systemFont(10, ORYNFontWeight::regular));
    m_interval->setFixedWidth(64);
    Kit::decorate(m_interval);
    connect(m_interval, &QDoubleSpinBox::valueChanged, this, [this](double v) { m_thumbs->setIntervalSeconds(v); });
    modeRow->addWidget(m_interval);
    modeRow->addStretch(1);
    rows->addLayout(modeRow);
}

void ORYNThumbnailExporter::buildFormatRow(QVBoxLayout* rows, QWidget* settings)
{
    auto* formatRow = new QHBoxLayout;
    formatRow->setSpacing(8);
    formatRow->addWidget(caption(QStringLiteral("Format:"), settings));
    m_format = new QComboBox(settings);
    m_format->setObjectName(QStringLiteral("formatPicker"));
    for (auto f : ThumbnailExport::allFormats())
        m_format->addItem(ThumbnailExport::rawValue(f), int(f));
    Kit::decorate(m_format);
    connect(m_format, &QComboBox::activated, this,
            [this](int i) { m_thumbs->setFormat(ThumbnailExportFormat(m_format->itemData(i).toInt())); });
    formatRow->addWidget(m_format);
    m_quality = new QWidget(settings);
    m_quality->setObjectName(QStringLiteral("qualityControls"));
    auto* qualityRow = new QHBoxLayout(m_quality);
    qualityRow->setContentsMargins(0, 0, 0, 0);
    qualityRow->setSpacing(8);
    qualityRow->addWidget(caption(QStringLiteral("Q:"), m_quality));
    m_qualitySlider = new QSlider(Qt::Horizontal, m_quality);
    m_qualitySlider->setObjectName(QStringLiteral("qualitySlider"));
    m_qualitySlider->setRange(50, 100);
    m_qualitySlider->setFixedWidth(60);
    m_qualitySlider->setStyleSheet(Kit::accentSliderStyleSheet());
    connect(m_qualitySlider, &QSlider::valueChanged, this, [this](int v) { m_thumbs->setJpegQuality(v / 100.0); });
    qualityRow->addWidget(m_qualitySlider);
    m_qualityText = Kit::label(QString(), 9, ORYNFontWeight::regular, ZODColor::textSecondary(), true, m_quality);
    m_qualityText->setObjectName(QStringLiteral("qualityText"));
    qualityRow->addWidget(m_qualityText);
    formatRow->addWidget(m_quality);
    formatRow->addStretch(1);
    rows->addLayout(formatRow);
}

void ORYNThumbnailExporter::buildOutputRow(QVBoxLayout* rows, QWidget* settings)
{
    auto* outputRow = new QHBoxLayout;
    outputRow->setSpacing(8);
    outputRow->addWidget(caption(QStringLiteral("Output:"), settings));
    m_folder = Kit::label(QString(), 9, ORYNFontWeight::regular, ZODColor::accent(), false, settings);
    m_folder->setObjectName(QStringLiteral("folderText"));
    m_folder->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    outputRow->addWidget(m_folder, 1);
    auto* browse = new QPushButton(QStringLiteral("Browse"), settings);
    browse->setObjectName(QStringLiteral("browseButton"));
    browse->setFlat(true);
    browse->setCursor(Qt::PointingHandCursor);
    browse->setFont(ORYNType::systemFont(9, ORYNFontWeight::regular));
    PanelKit::styleLook(browse,
                        {.normal = {.text = PanelKit::SheetColour::hex(ZODColor::textSecondary()),
                                    .fill = PanelKit::SheetColour::transparent(),
                                    .edge = PanelKit::SheetEdge::nothing(),
                                    .padding = {0, 2}}});
    connect(browse, &QPushButton::clicked, this, &ORYNThumbnailExporter::browse);
    outputRow->addWidget(browse);
    rows->addLayout(outputRow);
}

void ORYNThumbnailExporter::buildEmptyState()
{
    auto* empty = new QWidget;
    empty->setObjectName(QStringLiteral("emptyState"));
    auto* emptyColumn = new QVBoxLayout(empty);
    emptyColumn->setContentsMargins(0, 32, 0, 32);
    emptyColumn->setSpacing(12);
    QColor faint = ZODColor::accent();
    faint.setAlphaF(0.2f);
    emptyColumn->addWidget(new SymbolView(QStringLiteral("photo.on.rectangle"), 40, faint, empty), 0, Qt::AlignHCenter);
    QLabel* hint = Kit::label(QStringLiteral("Choose a mode and Generate to preview\nexport frames."), 10,
                              ORYNFontWeight::regular, ZODColor::textSecondary(), false, empty);
    hint->setAlignment(Qt::AlignHCenter);
    emptyColumn->addWidget(hint);
    emptyColumn->addStretch(1);
    m_content->addWidget(empty);
}

void ORYNThumbnailExporter::buildProgressRow(QVBoxLayout* barColumn, QWidget* bar)
{
    m_progressRow = new QWidget(bar);
    auto* progressRow = new QHBoxLayout(m_progressRow);
    progressRow->setContentsMargins(0, 0, 0, 0);
    m_progress = new QProgressBar(m_progressRow);
    m_progress->setRange(0, 1000);
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(4);
    Kit::styleProgressBar(m_progress, ZODColor::border(), ZODColor::accent());
    progressRow->addWidget(m_progress, 1);
    m_progressText = caption(QString(), m_progressRow);
    progressRow->addWidget(m_progressText);
    barColumn->addWidget(m_progressRow);
}

void ORYNThumbnailExporter::buildErrorRow(QVBoxLayout* barColumn, QWidget* bar)
{
    m_errorRow = new QWidget(bar);
    m_errorRow->setObjectName(QStringLiteral("errorRow"));
    m_errorRow->setAttribute(Qt::WA_StyledBackground);
    PanelKit::styleOwnLook(
        m_errorRow,
        {.normal = {.fill = PanelKit::SheetColour::rgbaWith(ZODColor::orange(), QStringLiteral("0.1")), .radius = 6}});
    auto* errorRow = new QHBoxLayout(m_errorRow);
    errorRow->setContentsMargins(8, 8, 8, 8);
    errorRow->setSpacing(6);
    errorRow->addWidget(
        new SymbolView(QStringLiteral("exclamationmark.triangle.fill"), 10, ZODColor::orange(), m_errorRow), 0,
        Qt::AlignTop);
    m_errorText = Kit::label(QString(), 9, ORYNFontWeight::regular, ZODColor::orange(), false, m_errorRow);
    m_errorText->setObjectName(QStringLiteral("errorText"));
    m_errorText->setWordWrap(true);
    errorRow->addWidget(m_errorText, 1);
    barColumn->addWidget(m_errorRow);
}

void ORYNThumbnailExporter::buildSuccessRow(QVBoxLayout* barColumn, QWidget* bar)
{
    m_successRow = new QWidget(bar);
    auto* successRow = new QHBoxLayout(m_successRow);
    successRow->setContentsMargins(0, 0, 0, 0);
    successRow->setSpacing(6);
    successRow->addWidget(new SymbolView(QStringLiteral("checkmark.circle.fill"), 11, ZODColor::green(), m_successRow));
    m_successText = caption(QString(), m_successRow);
    m_successText->setObjectName(QStringLiteral("successText"));
    m_successText->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    successRow->addWidget(m_successText, 1);
    barColumn->addWidget(m_successRow);
}

ORYNThumbnailExporter::~ORYNThumbnailExporter() = default;

void ORYNThumbnailExporter::generate()
{
    m_thumbs->generateFrames(m_store ? m_store->currentTimeline() : std::nullopt);
}

void ORYNThumbnailExporter::exportFrames()
{
    if (m_thumbs->isExporting() || m_thumbs->selectedCount() == 0)
        return;
    const QList<MediaAsset> assets =
        m_store && m_store->project() ? m_store->project()->mediaAssets : QList<MediaAsset>{};
    m_thumbs->exportSelected(m_store ? m_store->currentTimeline() : std::nullopt, assets);
}

void ORYNThumbnailExporter::browse()
{
    if (m_chooser)
        m_thumbs->setOutputDirectory(m_chooser(this));
}

void ORYNThumbnailExporter::rebuildGrid()
{
    while (QLayoutItem* item = m_grid->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const int columns = std::max(1, (kPanelWidth - 24 - 8 + 8) / (100 + 8));
    for (int i = 0; i < m_thumbs->frames().size(); ++i)
        m_grid->addWidget(new ThumbnailFrameTile(*m_thumbs, i), i / columns, i % columns);
    for (int c = 0; c < columns; ++c)
        m_grid->setColumnStretch(c, 1);
}

void ORYNThumbnailExporter::syncNow()
{
    const ThumbnailExporterStore& s = *m_thumbs;
    m_generate->setEnabled(!s.isGenerating());
    {
        const QSignalBlocker a(m_mode), b(m_format), c(m_interval), d(m_qualitySlider);
        m_mode->setCurrentIndex(m_mode->findData(int(s.mode())));
        m_format->setCurrentIndex(m_format->findData(int(s.format())));
        m_interval->setValue(s.intervalSeconds());
        m_qualitySlider->setValue(int(std::lround(s.jpegQuality() * 100)));
    }
    m_interval->setVisible(s.mode() == ThumbnailExportMode::everyNSeconds);
    m_quality->setVisible(s.format() == ThumbnailExportFormat::jpeg);
    m_qualityText->setText(QString::asprintf("%.0f%%", s.jpegQuality() * 100));
    m_folder->setText(s.outputDirectory());
    m_folder->setToolTip(s.outputDirectory());

    QStringList ids;
    for (const ThumbnailFrame& f : s.frames())
        ids.append(f.id);
    if (ids != m_gridIds) {
        m_gridIds = ids;
        rebuildGrid();
    }
    for (int i = 0; i < m_grid->count(); ++i)
        if (QWidget* w = m_grid->itemAt(i)->widget())
            w->update();
    m_content->setCurrentIndex(s.frames().isEmpty() ? 0 : 1);

    m_progressRow->setVisible(s.isExporting());
    m_progress->setValue(int(std::lround(s.exportProgress() * 1000)));
    m_progressText->setText(QString::asprintf("Exporting… %.0f%%", s.exportProgress() * 100));
    m_errorRow->setVisible(s.exportError().has_value() && !s.isExporting());
    m_errorText->setText(s.exportError().value_or(QString()));
    const bool saved = s.exportedCount() >= 1 && !s.isExporting() && !s.exportError();
    m_successRow->setVisible(saved);
    m_successText->setText(
        QStringLiteral("%1 saved to %2").arg(CountText::of(s.exportedCount(), u"frame"), s.outputDirectory()));
    m_count->setText(CountText::of(s.selectedCount(), u"frame") + QStringLiteral(" selected"));
    m_export->setText(QStringLiteral("Export ") + CountText::of(s.selectedCount(), u"Frame"));
    m_export->setEnabled(s.selectedCount() > 0 && !s.isExporting());
}

} // namespace oryn
