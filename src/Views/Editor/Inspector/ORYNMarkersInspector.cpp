#include "Views/Editor/Inspector/ORYNMarkersInspector.h"
#include "Views/Components/PanelKit.h"

#include "Core/Models/TextCase.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/Inspector/MarkersInspectorModel.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/ShownText.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/KitHelpers.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Components/SyncCoalescer.h"
#include "Views/Editor/Inspector/InspectorKit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace oryn {

namespace {

/// A marker row: a click seeks unless the row is being edited.
class MarkerRow : public QWidget {
public:
    std::function<void()> onClick;
    bool editing = false;
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (editing)
            QPainter(this).fillRect(rect(), ZODColor::bgHover());
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && !editing && onClick && rect().contains(event->pos()))
            onClick();
    }
};

/// A plain, borderless text field.
QLineEdit* plainField(const QString& placeholder, double size, ORYNFontWeight weight, const QColor& color,
                      QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setPlaceholderText(placeholder);
    field->setFrame(false);
    field->setFont(ORYNType::systemFont(size, weight));
    PanelKit::styleLook(field,
                        {.normal = {.text = PanelKit::SheetColour::rgbaReal(color),
                                    .fill = PanelKit::SheetColour::transparent(),
                                    .edge = PanelKit::SheetEdge::nothing()}});
    QPalette p = field->palette();
    p.setColor(QPalette::PlaceholderText, ZODColor::textDisabled());
    field->setPalette(p);
    return field;
}

} // namespace

ORYNMarkersInspector::ORYNMarkersInspector(EditorStore& store, QWidget* parent)
    : QWidget(parent)
    , m_model(std::make_unique<MarkersInspectorModel>(store))
{
    applyInspectorPalette(this);
    setAutoFillBackground(true);
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);

    auto* header = new QWidget(this);
    auto* headerCol = new QVBoxLayout(header);
    headerCol->setContentsMargins(12, 8, 12, 8);
    headerCol->setSpacing(8);
    auto* searchBox = new QWidget(header);
    searchBox->setObjectName(QStringLiteral("markerSearch"));
    PanelKit::styleOwnLook(searchBox,
                           {.normal = {.fill = PanelKit::SheetColour::rgbaReal(ZODColor::bgHover()), .radius = 8}});
    auto* searchRow = new QHBoxLayout(searchBox);
    searchRow->setContentsMargins(8, 4, 8, 4);
    searchRow->setSpacing(6);
    searchRow->addWidget(new SymbolView(QStringLiteral("magnifyingglass"), 10, ZODColor::textDisabled(), searchBox));
    m_search = plainField(QStringLiteral("Search markers\u2026"), 11, ORYNFontWeight::regular, ZODColor::textPrimary(),
                          searchBox);
    connect(m_search, &QLineEdit::textChanged, m_model.get(), &MarkersInspectorModel::setSearchText);
    searchRow->addWidget(m_search, 1);
    headerCol->addWidget(searchBox);

    auto* pillScroll = new QScrollArea(header);
    pillScroll->setFrameShape(QFrame::NoFrame);
    pillScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pillScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* pillStrip = new QWidget;
    m_pills = new QHBoxLayout(pillStrip);
    m_pills->setContentsMargins(4, 0, 4, 0);
    m_pills->setSpacing(4);
    pillScroll->setWidget(pillStrip);
    pillScroll->setWidgetResizable(true);
    pillScroll->setFixedHeight(22);
    headerCol->addWidget(pillScroll);
    col->addWidget(header);
    col->addWidget(PanelKit::divider(ZODColor::withOpacity(ZODColor::borderSubtle(), 0.4), this));

    auto* listScroll = new QScrollArea(this);
    listScroll->setFrameShape(QFrame::NoFrame);
    listScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    listScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    listScroll->setWidgetResizable(true);
    auto* listBody = new QWidget;
    listBody->setObjectName(QStringLiteral("markerList"));
    PanelKit::styleOwnLook(listBody, {.normal = {.fill = PanelKit::SheetColour::transparent()}});
    m_list = new QVBoxLayout(listBody);
    m_list->setContentsMargins(0, 4, 0, 4);
    m_list->setSpacing(1);
    listScroll->setWidget(listBody);
    col->addWidget(listScroll, 1);

    col->addWidget(PanelKit::divider(ZODColor::withOpacity(ZODColor::borderSubtle(), 0.4), this));
    auto* footer = new QWidget(this);
    auto* footerRow = new QHBoxLayout(footer);
    footerRow->setContentsMargins(12, 8, 12, 8);
    m_count = inspectorText(QString(), 10, ZODColor::textDisabled(), footer);
    footerRow->addWidget(m_count);
    footerRow->addStretch(1);
    auto* deleteAll = new InspectorFillButton(Qt::transparent, 4, footer);
    deleteAll->row()->setContentsMargins(4, 2, 4, 2);
    deleteAll->row()->addWidget(
        inspectorText(QStringLiteral("Delete All"), 10, ZODColor::withOpacity(ZODColor::red(), 0.8), deleteAll));
    connect(deleteAll, &QAbstractButton::clicked, m_model.get(), &MarkersInspectorModel::deleteAllListed);
    m_deleteAll = deleteAll;
    footerRow->addWidget(deleteAll);
    col->addWidget(footer);

    m_sync = new SyncCoalescer(this, [this] { sync(); });
    m_sync->observe(&store, &EditorStore::timelineChanged);
    m_sync->observe(&store, &EditorStore::selectedTimelineIDChanged);
    m_sync->observe(&store, &EditorStore::projectChanged);
    m_sync->observe(m_model.get(), &MarkersInspectorModel::changed);
    sync();
}

ORYNMarkersInspector::~ORYNMarkersInspector() = default;

void ORYNMarkersInspector::syncNow()
{
    m_sync->flush();
}

QWidget* ORYNMarkersInspector::rowFor(const QString& markerID) const
{
    return findChild<QWidget*>(QStringLiteral("markerRow_") + markerID);
}

InspectorFillButton* ORYNMarkersInspector::pill(const QString& label) const
{
    return findChild<InspectorFillButton*>(QStringLiteral("pill_") + label);
}

QAbstractButton* ORYNMarkersInspector::deleteAllButton() const
{
    return m_deleteAll;
}

void ORYNMarkersInspector::sync()
{
    clearLayout(m_pills);
    const auto addPill = [&](const QString& label, const std::optional<QString>& key) {
        const bool selected = m_model->filterColor() == key;
        auto* pill =
            new InspectorFillButton(selected ? ZODColor::withOpacity(ZODColor::accent(), 0.18) : ZODColor::bgHover(),
                                    10, m_pills->parentWidget());
        pill->setObjectName(QStringLiteral("pill_") + label);
        pill->row()->setContentsMargins(8, 3, 8, 3);
        if (selected)
            pill->setOutline(ZODColor::withOpacity(ZODColor::accent(), 0.5), 1);
        if (key) {
            auto* dot =
                new ShapeGlyph(QStringLiteral("circle.fill"), 6, MarkersInspectorModel::markerColor(*key), pill);
            pill->row()->addWidget(dot);
        }
        pill->row()->addWidget(inspectorText(label, 9, selected ? ZODColor::accent() : ZODColor::textSecondary(), pill,
                                             ORYNFontWeight::medium));
        connect(pill, &QAbstractButton::clicked, this, [this, key] { m_model->setFilterColor(key); });
        m_pills->addWidget(pill);
    };
    addPill(QStringLiteral("All"), std::nullopt);
    for (const auto& [key, color] : MarkersInspectorModel::colorNames())
        addPill(TextCase::capitalizedWords(key), key);
    m_pills->addStretch(1);

    clearLayout(m_list);
    const QList<Marker> listed = m_model->filteredMarkers();
    for (const Marker& marker : listed)
        m_list->addWidget(makeRow(marker));
    if (listed.isEmpty()) {
        auto* empty = new QWidget(m_list->parentWidget());
        auto* emptyCol = new QVBoxLayout(empty);
        emptyCol->setSpacing(12);
        emptyCol->setContentsMargins(12, 40, 12, 12);
        emptyCol->addWidget(new SymbolView(QStringLiteral("flag.slash"), 24, ZODColor::textDisabled(), empty), 0,
                            Qt::AlignHCenter);
        const bool any = m_model->timelineHasMarkers();
        emptyCol->addWidget(
            inspectorText(any ? QStringLiteral("No markers match filter") : QStringLiteral("No markers yet"), 11,
                          ZODColor::textDisabled(), empty),
            0, Qt::AlignHCenter);
        if (!any) {
            auto* hint = inspectorText(QStringLiteral("Press M to add a marker at the playhead"), 10,
                                       ZODColor::withOpacity(ZODColor::textDisabled(), 0.7), empty);
            // The label spans the column and centres its lines: a wrapped label placed by
            // alignment gets its one-line height and loses the second line.
            hint->setWordWrap(true);
            hint->setAlignment(Qt::AlignHCenter);
            emptyCol->addWidget(hint);
        }
        m_list->addWidget(empty);
    }
    m_list->addStretch(1);
    m_count->setText(m_model->countLabel());
    m_deleteAll->setVisible(!listed.isEmpty());
}

QWidget* ORYNMarkersInspector::makeRow(const Marker& marker)
{
    auto* row = new MarkerRow(m_list->parentWidget());
    row->setObjectName(QStringLiteral("markerRow_") + marker.id);
    row->editing = m_model->editingMarkerID() == marker.id;
    row->onClick = [this, marker] { m_model->seek(marker); };
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(12, 4, 12, 4);
    line->setSpacing(8);
    line->addWidget(
        new ShapeGlyph(QStringLiteral("circle.fill"), 8, MarkersInspectorModel::markerColor(marker.color), row));
    if (row->editing) {
        auto* fields = new QVBoxLayout;
        fields->setSpacing(4);
        auto* name = plainField(QStringLiteral("Name"), 11, ORYNFontWeight::medium, ZODColor::textPrimary(), row);
        name->setObjectName(QStringLiteral("editName"));
        name->setText(m_model->editName());
        auto* note =
            plainField(QStringLiteral("Note (optional)"), 9, ORYNFontWeight::regular, ZODColor::textSecondary(), row);
        note->setObjectName(QStringLiteral("editNote"));
        note->setText(m_model->editNote());
        connect(name, &QLineEdit::textEdited, m_model.get(), &MarkersInspectorModel::setEditName);
        connect(note, &QLineEdit::textEdited, m_model.get(), &MarkersInspectorModel::setEditNote);
        connect(name, &QLineEdit::returnPressed, this, [this, marker] { m_model->commitEdit(marker); });
        connect(note, &QLineEdit::returnPressed, this, [this, marker] { m_model->commitEdit(marker); });
        fields->addWidget(name);
        fields->addWidget(note);
        line->addLayout(fields, 1);
        auto* done = new InspectorFillButton(Qt::transparent, 4, row);
        done->setObjectName(QStringLiteral("done"));
        done->row()->setContentsMargins(2, 1, 2, 1);
        done->row()->addWidget(
            inspectorText(QStringLiteral("Done"), 9, ZODColor::accent(), done, ORYNFontWeight::semibold));
        connect(done, &QAbstractButton::clicked, this, [this, marker] { m_model->commitEdit(marker); });
        line->addWidget(done);
        auto* cancel = new InspectorSymbolButton(QStringLiteral("xmark"), 9, ZODColor::textDisabled(), row);
        cancel->setObjectName(QStringLiteral("cancel"));
        connect(cancel, &QAbstractButton::clicked, m_model.get(), &MarkersInspectorModel::cancelEdit);
        line->addWidget(cancel);
    } else {
        auto* texts = new QVBoxLayout;
        texts->setSpacing(1);
        auto* name = inspectorText(marker.name.isEmpty() ? QStringLiteral("Marker") : ShownText::escaped(marker.name),
                                   11, ZODColor::textPrimary(), row, ORYNFontWeight::medium);
        name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        texts->addWidget(name);
        if (marker.note && !marker.note->isEmpty()) {
            auto* note = inspectorText(*marker.note, 9, ZODColor::textSecondary(), row);
            note->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            texts->addWidget(note);
        }
        line->addLayout(texts, 1);
        line->addWidget(inspectorText(m_model->timecodeLabel(marker.frame), 10, ZODColor::textSecondary(), row,
                                      ORYNFontWeight::regular, true));
    }
    attachContextMenu(row, [this, marker](QMenu& menu, QPoint) {
        menu.addAction(QStringLiteral("Seek Here"), this, [this, marker] { m_model->seek(marker); });
        menu.addAction(QStringLiteral("Edit Marker"), this, [this, marker] { m_model->beginEdit(marker); });
        menu.addSeparator();
        menu.addAction(QStringLiteral("Delete Marker"), this, [this, marker] { m_model->deleteMarker(marker); });
    });
    return row;
}

} // namespace oryn
