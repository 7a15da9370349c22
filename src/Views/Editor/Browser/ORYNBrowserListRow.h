#pragma once

#include "Core/Engine/Timeline/ClipQualityReport.h"
#include "Core/Models/Media/AssetRangeRating.h"
#include "Views/Editor/Browser/ORYNOptionalAssetDragModifier.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QMenu;

namespace oryn {

class SheetHost;

/// One media asset as a line of the browser's list: a small picture, the name
/// with its colour-label dot and timeline-use badge, a second line of keyword
/// chips, a favourite pill or the format, and on the right the rating symbol,
/// quality dot, media-type dot and duration. A context menu adds to the
/// timeline, rates and opens the keyword sheet; the row drags its asset id.
///
/// The row edits nothing itself: ratings and keywords leave through callbacks.
class ORYNBrowserListRow : public QWidget {
    Q_OBJECT
public:
    struct Properties {
        std::optional<QString> dragID;
        QString name;
        QString duration;
        bool isSelected = false;
        bool isFavorite = false;
        std::optional<QImage> thumbnailFrame;
        bool isAudio = false;
        std::optional<ClipQualityReport> qualityReport;
        QString resolution;
        QString codec;
        AssetRangeRating assetRating = AssetRangeRating::unrated;
        QList<QString> assetKeywords;
        bool isUsedInTimeline = false;
        qint64 usedCount = 0;
        std::optional<QString> colorLabel;
        std::function<void(AssetRangeRating)> onRatingChange;
        std::function<void(const QString&)> onKeywordAdd;
        std::function<void()> onTap;
        std::function<void()> onDoubleTap;
    };

    static constexpr int kRowHeight = 40;

    explicit ORYNBrowserListRow(Properties properties, QWidget* parent = nullptr);
    ~ORYNBrowserListRow() override;

    void setProperties(Properties properties);
    const Properties& properties() const { return m_props; }
    bool hovered() const { return m_hovered; }
    bool showsKeywordEntry() const { return m_showKeywordEntry; }
    const QString& keywordDraft() const { return m_keywordDraft; }
    /// The open keyword sheet, if any.
    QWidget* keywordSheet() const;

    /// A fresh context menu (the caller owns it).
    QMenu* makeContextMenu(QWidget* parent);
    /// Opens the keyword sheet with an empty draft (the menu's "Add Keyword…").
    void openKeywordEntry();
    void closeKeywordEntry();

    /// The lower-cased extension after the last dot of the name's last path component.
    static QString extensionOf(const QString& name);
    /// The media-type dot's colour for a name.
    static QColor typeColor(const QString& name);
    /// What the second line shows: "keywords", "favorite", "format" or "" (nothing).
    QString secondLineKind() const;
    /// The format line: resolution and codec joined by " · ", empty ones left out.
    QString formatLine() const;
    /// The help text at a point ("" when none).
    QString toolTipAt(QPointF pos) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool event(QEvent* event) override;

private:
    Properties m_props;
    ORYNOptionalAssetDragModifier m_drag;
    bool m_hovered = false;
    bool m_pressed = false;
    bool m_showKeywordEntry = false;
    QString m_keywordDraft;
    QPointer<SheetHost> m_sheetHost;
    mutable QList<std::pair<QRectF, QString>> m_tips;
};

} // namespace oryn
