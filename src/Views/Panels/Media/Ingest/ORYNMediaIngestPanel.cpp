#include "Views/Panels/Media/Ingest/ORYNMediaIngestPanel.h"
#include "Platform/Foundation/CountText.h"

#include "Core/Store/EditorStore.h"
#include "Core/Style/ZODColor.h"
#include "Media/Management/MediaIngestStore.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/SyncCoalescer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace oryn {

namespace Kit = PanelKit;
using Status = IngestSource::IngestStatus;
using Type = IngestSource::IngestMediaType;

namespace {

QString typeSymbol(Type type)
{
    switch (type) {
    case Type::camera: return QStringLiteral("camera.fill");
    case Type::drone: return QStringLiteral("airplane");
    case Type::phone: return QStringLiteral("iphone");
    case Type::externalDrive: return QStringLiteral("externaldrive.fill");
    case Type::cloudDownload: return QStringLiteral("icloud.and.arrow.down");
    case Type::folder: break;
    }
    return QStringLiteral("folder.fill");
}

QColor statusColor(Status status)
{
    switch (status) {
    case Status::ready: return Kit::systemBlue();
    case Status::complete: return Kit::systemGreen();
    case Status::error: return Kit::systemRed();
    case Status::copying:
    case Status::verifying:
    case Status::creatingProxy: break;
    }
    return ZODColor::accent();
}

} // namespace

ORYNMediaIngestPanel::ORYNMediaIngestPanel(EditorStore& store, std::unique_ptr<MediaIngestStore> ingest,
                                           IngestComplete onIngestComplete, MediaPathChooser chooser, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_ingest(std::move(ingest))
    , m_chooser(chooser ? std::move(chooser) : platformMediaPathChooser())
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
{
    setObjectName(QStringLiteral("mediaIngestPanel"));
    connect(m_ingest.get(), &MediaIngestStore::ingestFinished, this,
            [this, onIngestComplete = std::move(onIngestComplete)] {
                if (onIngestComplete)
                    onIngestComplete(m_ingest->sources(), m_ingest->ingestedFiles());
            });
    QVBoxLayout* column = Kit::panelColumn(this, QSize(480, 540));
    buildHeader(column);
    buildOptions(column);
    buildSourceList(column);
    buildActions(column);

    m_sync->observe(m_ingest.get(), &MediaIngestStore::changed);
    syncNow();
}

void ORYNMediaIngestPanel::buildHeader(QVBoxLayout* column)
{
    QHBoxLayout* row = nullptr;
    column->addWidget(Kit::header(this, QStringLiteral("square.and.arrow.down.on.square"), ZODColor::accent(),
                                  QStringLiteral("Media Ingest"), &row));
    m_demo = Kit::plainButton(QStringLiteral("Add Demo Sources"), 9, ZODColor::textSecondary(), this);
    m_demo->setObjectName(QStringLiteral("addDemoSources"));
    m_demo->setToolTip(QStringLiteral("List three small sample cards made in your cache folder"));
    connect(m_demo, &QPushButton::clicked, this, [this] { m_ingest->addDemoSources(); });
    row->addWidget(m_demo);
    QPushButton* plus = Kit::plainButton(QString(), 11, ZODColor::accent(), this);
    plus->setObjectName(QStringLiteral("addSource"));
    plus->setIcon(OrynSymbols::pixmap(QStringLiteral("plus"), 11, ZODColor::accent(), 2.0));
    plus->setIconSize(QSize(12, 12));
    plus->setToolTip(QStringLiteral("Add a card, drive or folder"));
    connect(plus, &QPushButton::clicked, this, &ORYNMediaIngestPanel::addSource);
    row->addWidget(plus);
    column->addWidget(Kit::divider(this));
}

/// What an ingest does besides copying: proxies, verification, bins and thumbnails.
void ORYNMediaIngestPanel::buildOptions(QVBoxLayout* column)
{
    auto* options = new QWidget(this);
    Kit::fill(options, ZODColor::bgPanel());
    options->setStyleSheet(Kit::controlStyleSheet(10));
    QVBoxLayout* optionColumn = Kit::column(options, QMargins(12, 8, 12, 8), 4);
    QHBoxLayout* toggles = Kit::row(nullptr, {}, 12);
    const char* names[4] = {"Proxies", "Verify", "Organize", "Thumbnails"};
    for (int i = 0; i < 4; ++i) {
        m_toggles[i] = new QCheckBox(QString::fromLatin1(names[i]), options);
        connect(m_toggles[i], &QCheckBox::toggled, this, [this, i](bool on) {
            IngestOptions o = m_ingest->options();
            bool* fields[4] = {&o.createProxies, &o.verifyAfterCopy, &o.organizeIntoBins, &o.generateThumbnails};
            *fields[i] = on;
            m_ingest->setOptions(o);
        });
        toggles->addWidget(m_toggles[i]);
    }
    toggles->addStretch(1);
    optionColumn->addLayout(toggles);
    m_binRow = new QWidget(options);
    QHBoxLayout* binLine = Kit::row(m_binRow, {}, 8);
    binLine->addWidget(Kit::label(QStringLiteral("Bin naming:"), 9, ORYNFontWeight::regular, ZODColor::textSecondary(),
                                  false, m_binRow));
    QStringList schemes;
    for (const auto scheme : allCases<IngestOptions::BinNaming>())
        schemes << rawValue(scheme);
    m_binNaming = Kit::picker(schemes, 9, m_binRow);
    m_binNaming->setObjectName(QStringLiteral("binNaming"));
    connect(m_binNaming, &QComboBox::currentIndexChanged, this, [this](int index) {
        IngestOptions o = m_ingest->options();
        o.binNamingScheme = allCases<IngestOptions::BinNaming>().value(index);
        m_ingest->setOptions(o);
    });
    binLine->addWidget(m_binNaming);
    binLine->addStretch(1);
    optionColumn->addWidget(m_binRow);
    column->addWidget(options);
    column->addWidget(Kit::divider(this));
}

void ORYNMediaIngestPanel::buildSourceList(QVBoxLayout* column)
{
    m_body = new QStackedWidget(this);
    auto* empty = new QWidget(m_body);
    QVBoxLayout* emptyColumn = Kit::column(empty, QMargins(0, 32, 0, 32), 12);
    emptyColumn->addWidget(
        new SymbolView(QStringLiteral("externaldrive.fill"), 40, ZODColor::withOpacity(ZODColor::accent(), 0.2), empty),
        0, Qt::AlignHCenter);
    QLabel* hint = Kit::label(QStringLiteral("Add camera cards, drives, or folders to ingest."), 10,
                              ORYNFontWeight::regular, ZODColor::textSecondary(), false, empty);
    hint->setAlignment(Qt::AlignHCenter);
    emptyColumn->addWidget(hint, 0, Qt::AlignHCenter);
    emptyColumn->addStretch(1);
    m_body->addWidget(empty);
    auto* list = new QWidget(m_body);
    m_rows = Kit::column(list, QMargins(8, 8, 8, 8), 6);
    m_rows->addStretch(1);
    m_body->addWidget(Kit::scrollArea(list, m_body));
    column->addWidget(m_body, 1);
    column->addWidget(Kit::divider(this));
}

/// The progress, the summary and "Start Ingest" / "Cancel".
void ORYNMediaIngestPanel::buildActions(QVBoxLayout* column)
{
    auto* actions = new QWidget(this);
    Kit::fill(actions, ZODColor::bgPanel());
    QVBoxLayout* actionColumn = Kit::column(actions, QMargins(12, 12, 12, 12), 8);
    m_progress = Kit::progressLine(456, actions);
    actionColumn->addWidget(m_progress);
    m_message = Kit::label(QString(), 9, ORYNFontWeight::regular, ZODColor::orange(), false, actions);
    m_message->setWordWrap(true);
    actionColumn->addWidget(m_message);
    QHBoxLayout* startRow = Kit::row(nullptr, {}, 8);
    m_summary = Kit::label(QString(), 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, actions);
    startRow->addWidget(m_summary);
    startRow->addStretch(1);
    m_cancel = Kit::secondaryButton(QStringLiteral("Cancel"), actions);
    m_cancel->setObjectName(QStringLiteral("cancelIngest"));
    connect(m_cancel, &QPushButton::clicked, this, [this] { m_ingest->cancel(); });
    startRow->addWidget(m_cancel);
    m_start = Kit::prominentButton(QStringLiteral("Start Ingest"), actions);
    m_start->setObjectName(QStringLiteral("startIngest"));
    connect(m_start, &QPushButton::clicked, this, [this] { m_ingest->startIngest(); });
    startRow->addWidget(m_start);
    actionColumn->addLayout(startRow);
    column->addWidget(actions);
}

ORYNMediaIngestPanel::~ORYNMediaIngestPanel() = default;

void ORYNMediaIngestPanel::addSource()
{
    m_ingest->setShowAddSource(true);
    const QString folder = m_chooser(this, QStringLiteral("Choose a Card, Drive or Folder to Ingest"), true);
    m_ingest->setShowAddSource(false);
    if (!folder.isEmpty())
        m_ingest->addSource(folder);
}

void ORYNMediaIngestPanel::syncNow()
{
    m_sync->flush();
    sync();
}

void ORYNMediaIngestPanel::rebuildRows()
{
    Kit::clear(m_rows);
    QWidget* list = m_rows->parentWidget();
    for (const IngestSource& source : m_ingest->sources()) {
        auto* card = new QWidget(list);
        card->setObjectName(QStringLiteral("ingestSourceRow"));
        card->setAttribute(Qt::WA_StyledBackground);
        Kit::styleOwnRoundedBackground(card, ZODColor::bgPanel(), 8);
        QVBoxLayout* lines = Kit::column(card, QMargins(8, 8, 8, 8), 4);
        QHBoxLayout* first = Kit::row(nullptr, {}, 8);
        auto* icon = new SymbolView(typeSymbol(source.mediaType), 12, ZODColor::accent(), card);
        icon->setFixedWidth(18);
        first->addWidget(icon);
        auto* text = new QWidget(card);
        QVBoxLayout* textColumn = Kit::column(text, {}, 1);
        textColumn->addWidget(
            Kit::label(source.deviceName, 10, ORYNFontWeight::medium, ZODColor::textPrimary(), false, text));
        QLabel* detail = Kit::label(QStringLiteral("%1 · %2 GB · %3")
                                        .arg(CountText::of(source.clipCount, u"clip"))
                                        .arg(source.totalSizeGB, 0, 'f', 1)
                                        .arg(source.path),
                                    8, ORYNFontWeight::regular, ZODColor::textSecondary(), false, text);
        detail->setToolTip(source.path);
        textColumn->addWidget(detail);
        first->addWidget(text, 1);
        first->addWidget(
            Kit::label(rawValue(source.status), 8, ORYNFontWeight::medium, statusColor(source.status), false, card));
        if (source.status == Status::ready && !m_ingest->isIngesting()) {
            QPushButton* remove = Kit::plainButton(QString(), 8, ZODColor::red(), card);
            remove->setObjectName(QStringLiteral("removeSource"));
            remove->setIcon(
                OrynSymbols::pixmap(QStringLiteral("xmark"), 8, ZODColor::withOpacity(ZODColor::red(), 0.5), 2.0));
            remove->setIconSize(QSize(9, 9));
            connect(remove, &QPushButton::clicked, this, [this, id = source.id] { m_ingest->removeSource(id); });
            first->addWidget(remove);
        }
        lines->addLayout(first);
        if (source.status == Status::copying || source.status == Status::verifying
            || source.status == Status::creatingProxy) {
            QProgressBar* bar = Kit::progressLine(440, card);
            bar->setValue(int(source.progress * 1000));
            lines->addWidget(bar);
        }
        if (!source.message.isEmpty()) {
            QLabel* why = Kit::label(source.message, 8, ORYNFontWeight::regular, Kit::systemRed(), false, card);
            why->setWordWrap(true);
            lines->addWidget(why);
        }
        m_rows->addWidget(card);
    }
    m_rows->addStretch(1);
}

void ORYNMediaIngestPanel::sync()
{
    const MediaIngestStore& in = *m_ingest;
    const IngestOptions& o = in.options();
    const bool values[4] = {o.createProxies, o.verifyAfterCopy, o.organizeIntoBins, o.generateThumbnails};
    for (int i = 0; i < 4; ++i) {
        const QSignalBlocker block(m_toggles[i]);
        m_toggles[i]->setChecked(values[i]);
        m_toggles[i]->setEnabled(!in.isIngesting());
    }
    m_binRow->setVisible(o.organizeIntoBins);
    {
        const QSignalBlocker block(m_binNaming);
        m_binNaming->setCurrentIndex(int(allCases<IngestOptions::BinNaming>().indexOf(o.binNamingScheme)));
    }
    m_body->setCurrentIndex(in.sources().isEmpty() ? 0 : 1);
    QString signature = in.isIngesting() ? QStringLiteral("busy\n") : QString();
    for (const IngestSource& s : in.sources())
        signature +=
            s.id + u'|' + rawValue(s.status) + u'|' + QString::number(int(s.progress * 100)) + s.message + u'\n';
    if (signature != m_shownRows) {
        m_shownRows = signature;
        rebuildRows();
    }
    m_progress->setVisible(in.isIngesting());
    m_progress->setValue(int(in.totalProgress() * 1000));
    m_message->setVisible(!in.message().isEmpty() || in.mediaFolder().isEmpty());
    m_message->setText(in.mediaFolder().isEmpty() ? QStringLiteral("Save the project first: ingest copies media into "
                                                                   "its folder.")
                                                  : in.message());
    m_demo->setVisible(in.sources().isEmpty());
    m_demo->setEnabled(!in.isMeasuring() && !in.isIngesting());
    m_summary->setVisible(!in.sources().isEmpty());
    m_summary->setText(
        QStringLiteral("%1 · %2 GB").arg(CountText::of(in.totalClipCount(), u"clip")).arg(in.totalSizeGB(), 0, 'f', 1));
    m_cancel->setVisible(in.isIngesting());
    m_start->setEnabled(!in.sources().isEmpty() && !in.isIngesting() && !in.isMeasuring()
                        && !in.mediaFolder().isEmpty());
}

} // namespace oryn
