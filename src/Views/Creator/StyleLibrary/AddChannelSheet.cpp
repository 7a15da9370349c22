#include "Views/Creator/StyleLibrary/AddChannelSheet.h"

#include "Core/CreatorStyle/LocalCreatorStyleLibrary.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Timeline/Clip.h"
#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Creator/ChannelSampleRun.h"
#include "Platform/Foundation/CountText.h"
#include "Platform/Foundation/EnumTraits.h"
#include "Platform/Foundation/JobSlot.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Creator/StyleLibrary/StyleLibraryKit.h"

#include <QVBoxLayout>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>

namespace oryn {

namespace {

QIcon symbolIcon(const QString& symbol, double size, const QColor& color)
{
    QPixmap pixmap = OrynSymbols::pixmap(symbol, size, color, 2.0);
    pixmap.setDevicePixelRatio(2.0);
    return QIcon(pixmap);
}

PanelKit::SheetBox inputBox()
{
    return {.text = ZODColor::textPrimary(),
            .fill = ZODColor::bgLift(),
            .edge = PanelKit::SheetEdge(1, ZODColor::border()),
            .radius = 8,
            .padding = {6, 8}};
}

QLineEdit* inputField(const QString& placeholder, bool monospaced, QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setPlaceholderText(placeholder);
    field->setFont(ORYNType::systemFont(11, ORYNFontWeight::regular, monospaced));
    PanelKit::styleLook(field, {.normal = inputBox()});
    QPalette palette = field->palette();
    palette.setColor(QPalette::PlaceholderText, ZODColor::textDisabled());
    field->setPalette(palette);
    return field;
}

// A caption above its control, 4 apart.
QWidget* section(const QString& caption, QWidget* control, QWidget* parent)
{
    auto* block = new QWidget(parent);
    QVBoxLayout* column = PanelKit::column(block, {}, 4);
    column->addWidget(StyleLibraryKit::caption(caption.toUpper(), block));
    control->setParent(block);
    column->addWidget(control);
    return block;
}

} // namespace

AddChannelSheet::AddChannelSheet(LocalCreatorStyleLibrary& library, EditorStore* store, std::function<void()> dismiss,
                                 VideoChooser chooseVideos, QWidget* parent)
    : QFrame(parent)
    , m_library(library)
    , m_store(store)
    , m_dismiss(std::move(dismiss))
    , m_chooseVideos(chooseVideos ? std::move(chooseVideos) : VideoChooser(&AddChannelSheet::chooseWithFileDialog))
    , m_probe(std::make_unique<JobSlot<QStringList>>())
{
    setObjectName(QStringLiteral("addChannelSheet"));
    setFixedSize(480, 560);
    QVBoxLayout* column = PanelKit::column(this);

    column->addWidget(makeHeader());
    column->addWidget(PanelKit::divider(ZODColor::border(), this));

    // Body.
    auto* body = new QWidget;
    PanelKit::fill(body, ZODColor::bgPanel());
    QVBoxLayout* blocks = PanelKit::column(body, QMargins(16, 16, 16, 16), 16);

    m_name = inputField(QStringLiteral("e.g. My Tech Channel, Travel Vlog…"), false, nullptr);
    m_name->setObjectName(QStringLiteral("addChannelName"));
    blocks->addWidget(section(QStringLiteral("Channel Name"), m_name, body));

    m_handle = inputField(QStringLiteral("@handle"), true, nullptr);
    m_handle->setObjectName(QStringLiteral("addChannelHandle"));
    blocks->addWidget(section(QStringLiteral("YouTube Handle (optional)"), m_handle, body));

    blocks->addWidget(section(QStringLiteral("Niche"), makeNichePicker(), body));
    blocks->addWidget(section(QStringLiteral("Import Clips"), makeImports(), body));
    blocks->addWidget(makeProgress(body));
    m_problem = PanelKit::label(QString(), 10, ORYNFontWeight::medium, ZODColor::red(), false, body);
    m_problem->setObjectName(QStringLiteral("addChannelProblem"));
    m_problem->setWordWrap(true);
    m_problem->hide();
    blocks->addWidget(m_problem);
    blocks->addStretch(1);

    QScrollArea* scroll = PanelKit::scrollArea(body, this);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    column->addWidget(scroll, 1);
    column->addWidget(PanelKit::divider(ZODColor::border(), this));

    column->addWidget(makeFooter());

    connect(m_close, &QPushButton::clicked, this, [this] { m_dismiss(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { m_dismiss(); });
    connect(m_name, &QLineEdit::textChanged, this, &AddChannelSheet::sync);
    connect(m_choose, &QPushButton::clicked, this, &AddChannelSheet::chooseClips);
    connect(m_primary, &QPushButton::clicked, this, &AddChannelSheet::startAnalysis);
    syncFiles();
    sync();
}

QWidget* AddChannelSheet::makeHeader()
{
    auto* header = new QWidget(this);
    QHBoxLayout* headerRow = PanelKit::row(header, QMargins(16, 12, 16, 12), 12);
    headerRow->addWidget(
        StyleLibraryKit::symbolLabel(QStringLiteral("plus.circle.fill"), 14, ZODColor::primary(), header));
    headerRow->addWidget(PanelKit::label(QStringLiteral("Add Channel"), 13, ORYNFontWeight::semibold,
                                         ZODColor::textPrimary(), false, header));
    headerRow->addStretch(1);
    m_close = PanelKit::symbolButton(QStringLiteral("xmark"), 11, ZODColor::textSecondary(), header);
    m_close->setObjectName(QStringLiteral("addChannelClose"));
    m_close->setToolTip(QStringLiteral("Close"));
    headerRow->addWidget(m_close);
    return header;
}

QWidget* AddChannelSheet::makeNichePicker()
{
    m_niche = PanelKit::picker({}, 11, nullptr);
    m_niche->setObjectName(QStringLiteral("addChannelNiche"));
    m_niche->setAccessibleName(QStringLiteral("Niche"));
    m_niche->setStyleSheet(PanelKit::controlStyleSheet(11));
    for (const ChannelNiche niche : allCases<ChannelNiche>())
        m_niche->addItem(symbolIcon(icon(niche), 12, ZODColor::textSecondary()), displayName(niche), rawValue(niche));
    m_niche->setCurrentIndex(0);
    return m_niche;
}

QWidget* AddChannelSheet::makeImports()
{
    auto* imports = new QWidget;
    QVBoxLayout* importColumn = PanelKit::column(imports, {}, 8);
    QLabel* hint = PanelKit::label(QStringLiteral("Import video files you've downloaded from this channel. The AI "
                                                  "analyzes editing patterns locally — no footage is uploaded "
                                                  "anywhere."),
                                   10, ORYNFontWeight::regular, ZODColor::textSecondary(), false, imports);
    hint->setWordWrap(true);
    importColumn->addWidget(hint);
    m_choose = new QPushButton(QStringLiteral("Choose Videos…"), imports);
    m_choose->setObjectName(QStringLiteral("addChannelChoose"));
    m_choose->setFlat(true);
    m_choose->setCursor(Qt::PointingHandCursor);
    m_choose->setFont(ORYNType::systemFont(11, ORYNFontWeight::semibold));
    m_choose->setIcon(symbolIcon(QStringLiteral("folder.badge.plus"), 12, ZODColor::textPrimary()));
    PanelKit::styleLook(m_choose, {.normal = inputBox()});
    PanelKit::addLook(m_choose, {.normal = {.alignLeft = true}});
    importColumn->addWidget(m_choose);
    m_fileBox = new QWidget(imports);
    m_fileBox->setObjectName(QStringLiteral("addChannelFiles"));
    m_fileBox->setAttribute(Qt::WA_StyledBackground);
    PanelKit::styleOwnRoundedBackground(m_fileBox, ZODColor::bgLift(), 8);
    PanelKit::column(m_fileBox, QMargins(8, 8, 8, 8), 4);
    importColumn->addWidget(m_fileBox);
    return imports;
}

QWidget* AddChannelSheet::makeProgress(QWidget* body)
{
    m_progress = new QWidget(body);
    m_progress->setObjectName(QStringLiteral("addChannelProgress"));
    m_progress->setAttribute(Qt::WA_StyledBackground);
    PanelKit::styleOwnRoundedBackground(m_progress, ZODColor::withOpacity(ZODColor::primary(), 0.08), 8);
    QHBoxLayout* progressRow = PanelKit::row(m_progress, QMargins(12, 12, 12, 12), 8);
    progressRow->addWidget(StyleLibraryKit::busyBar(ZODColor::primary(), m_progress), 0, Qt::AlignVCenter);
    m_progressText =
        PanelKit::label(QString(), 10, ORYNFontWeight::regular, ZODColor::textSecondary(), false, m_progress);
    progressRow->addWidget(m_progressText, 1);
    return m_progress;
}

QWidget* AddChannelSheet::makeFooter()
{
    auto* footer = new QWidget(this);
    QHBoxLayout* footerRow = PanelKit::row(footer, QMargins(16, 12, 16, 12), 12);
    m_cancel = StyleLibraryKit::pillButton(QStringLiteral("Cancel"), QString(), 11, ZODColor::textSecondary(),
                                           Qt::transparent, footer, Qt::transparent, 8, 8);
    m_cancel->setObjectName(QStringLiteral("addChannelCancel"));
    footerRow->addWidget(m_cancel);
    footerRow->addStretch(1);
    m_primary = new QPushButton(footer);
    m_primary->setObjectName(QStringLiteral("addChannelPrimary"));
    m_primary->setFlat(true);
    m_primary->setCursor(Qt::PointingHandCursor);
    m_primary->setFont(ORYNType::systemFont(11, ORYNFontWeight::semibold));
    // The spinner sits inside the button, before its text, while an analysis runs.
    QHBoxLayout* primaryRow = PanelKit::row(m_primary, QMargins(16, 0, 0, 0), 8);
    m_primarySpinner = StyleLibraryKit::busyBar(ZODColor::textPrimary(), m_primary);
    m_primarySpinner->setAttribute(Qt::WA_TransparentForMouseEvents);
    primaryRow->addWidget(m_primarySpinner, 0, Qt::AlignVCenter);
    primaryRow->addStretch(1);
    footerRow->addWidget(m_primary);
    return footer;
}

void AddChannelSheet::chooseClips()
{
    // A cancelled choice keeps the files chosen before.
    if (std::optional<QStringList> chosen = m_chooseVideos(window())) {
        m_files = *chosen;
        m_refused.clear();
        syncFiles();
        sync();
        // Which files hold no pictures is read from their headers, off the GUI thread.
        m_probe->start(
            [files = m_files](JobContext& job) {
                QStringList refused;
                for (const QString& path : files) {
                    if (job.isCancelled())
                        break;
                    if (!ChannelSampleFile::measure(path).hasPictures)
                        refused.append(path);
                }
                return refused;
            },
            [this](const QStringList& refused) {
                m_refused = refused;
                syncFiles();
            });
    }
}

AddChannelSheet::~AddChannelSheet() = default;

std::optional<QStringList> AddChannelSheet::chooseWithFileDialog(QWidget* parent)
{
    const QStringList chosen = QFileDialog::getOpenFileNames(
        parent, QStringLiteral("Choose Videos"), QString(),
        QStringLiteral("Videos (*.mp4 *.m4v *.mov *.mkv *.webm *.avi *.mpg *.mpeg *.mts *.m2ts *.wmv *.flv *.3gp)"));
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen;
}

void AddChannelSheet::startAnalysis()
{
    const QString name = AddChannelDraft::trimmedName(m_name->text());
    if (name.isEmpty() || m_analyzing)
        return;
    // A full library creates nothing and says so; the sheet stays open.
    if (m_library.userProfiles().size() >= LocalCreatorStyleLibrary::kMaxUserProfiles) {
        m_problem->setText(QStringLiteral("Your library is full (")
                           + CountText::of(LocalCreatorStyleLibrary::kMaxUserProfiles, u"channel")
                           + QStringLiteral(")."));
        m_problem->show();
        return;
    }
    m_problem->hide();
    const auto niche = enumFromRaw<ChannelNiche>(m_niche->currentData().toString()).value_or(ChannelNiche::vlog);
    m_createdID = m_library.addChannel(name, AddChannelDraft::handleFor(m_handle->text(), name), niche);
    if (m_files.isEmpty()) {
        m_dismissed = true;
        m_dismiss();
        return;
    }
    m_analyzing = true;
    // The run belongs to the library: closing the sheet leaves it running to its end.
    m_run = ChannelSampleRun::start(m_library, m_files, m_createdID);
    connect(m_run, &ChannelSampleRun::progressChanged, this, &AddChannelSheet::sync);
    connect(m_run, &ChannelSampleRun::finished, this, &AddChannelSheet::finishAnalysis);
    sync();
}

void AddChannelSheet::finishAnalysis()
{
    if (!m_analyzing)
        return;
    m_analyzing = false;
    sync();
    if (!std::exchange(m_dismissed, true))
        m_dismiss();
}

void AddChannelSheet::syncFiles()
{
    QLayout* lines = m_fileBox->layout();
    while (QLayoutItem* item = lines->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const QStringList texts = AddChannelDraft::fileLines(m_files);
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const bool summary = i >= AddChannelDraft::kListedFiles;
        auto* line = new QWidget(m_fileBox);
        QHBoxLayout* row = PanelKit::row(line, {}, 6);
        if (!summary)
            row->addWidget(StyleLibraryKit::symbolLabel(QStringLiteral("film"), 10, ZODColor::primary(), line));
        const bool refused = !summary && m_refused.contains(m_files.at(i));
        QLabel* text = PanelKit::label(
            refused ? texts.at(i) + QStringLiteral(" — no video, left out") : texts.at(i), 10, ORYNFontWeight::regular,
            summary || refused ? ZODColor::textSecondary() : ZODColor::textPrimary(), false, line);
        text->setObjectName(summary       ? QStringLiteral("addChannelMoreFiles")
                                : refused ? QStringLiteral("addChannelRefusedFile")
                                          : QStringLiteral("addChannelFile"));
        text->setTextFormat(Qt::PlainText);
        row->addWidget(text, 1);
        lines->addWidget(line);
    }
    m_fileBox->setVisible(!m_files.isEmpty());
}

void AddChannelSheet::sync()
{
    const bool named = !AddChannelDraft::trimmedName(m_name->text()).isEmpty();
    m_primary->setText(AddChannelDraft::primaryLabel(m_analyzing, !m_files.isEmpty()));
    m_primary->setEnabled(named && !m_analyzing);
    m_primarySpinner->setVisible(m_analyzing);
    // The fill dims only for a missing name; while analysing it stays full.
    const QColor fill = named ? ZODColor::primary() : ZODColor::withOpacity(ZODColor::primary(), 0.4);
    const int leftPad = m_analyzing ? 16 + 36 + 8 : 16;
    PanelKit::styleLook(m_primary,
                        {.normal = {.text = ZODColor::textPrimary(),
                                    .fill = fill,
                                    .edge = PanelKit::SheetEdge::nothing(),
                                    .radius = 8,
                                    .padding = {8, 16, 8, leftPad}}});
    m_progress->setVisible(m_analyzing);
    const std::optional<double> fraction = m_run ? std::optional(m_run->progress()) : std::nullopt;
    m_progressText->setText(QStringLiteral("Analyzing style… %1%").arg(AddChannelDraft::progressPercent(fraction)));
}

void AddChannelSheet::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    p.fillPath(shape, ZODColor::bgPanel());
    p.setPen(QPen(ZODColor::border(), 1));
    p.drawPath(shape);
}

} // namespace oryn
