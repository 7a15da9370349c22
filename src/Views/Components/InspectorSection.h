#pragma once

#include "Views/Components/SyncCoalescer.h"

#include <QAbstractButton>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace oryn {

class InspectorSectionFlags;
class SymbolView;

/// A collapsible inspector section: a hairline rule, a header with a turning chevron and
/// the upper-cased title, and the caller's rows while expanded. The flag is remembered per
/// title in lower case, shared by every section of that title.
class ORYNInspectorSection : public QWidget {
    Q_OBJECT
public:
    ORYNInspectorSection(const QString& title, InspectorSectionFlags& flags, QWidget* parent = nullptr);
    explicit ORYNInspectorSection(const QString& title, QWidget* parent = nullptr);

    /// The layout the caller adds its rows to.
    QVBoxLayout* body() const { return m_bodyLayout; }
    bool isExpanded() const;
    QAbstractButton* header() const { return m_header; }
    bool headerHovered() const { return m_hovered; }
    QString storageKey() const { return m_key; }

private:
    void sync();

    InspectorSectionFlags& m_flags;
    QString m_key;
    QAbstractButton* m_header;
    SymbolView* m_chevron;
    QWidget* m_body;
    QVBoxLayout* m_bodyLayout;
    SyncCoalescer* m_sync;
    bool m_hovered = false;
};

/// A header only: optional chevron, the upper-cased title and optional trailing controls.
/// Without a flag binding it reads as permanently expanded and a click changes nothing.
class ORYNInspectorSectionHeader : public QAbstractButton {
    Q_OBJECT
public:
    ORYNInspectorSectionHeader(const QString& title, bool isCollapsible = false,
                               std::optional<Binding<bool>> isExpanded = std::nullopt,
                               QWidget* trailingContent = nullptr, QWidget* parent = nullptr);
    /// The chevron symbol shown now, or empty when not collapsible.
    QString chevronSymbol() const;
    void sync();

protected:
    void paintEvent(QPaintEvent*) override;
    QSize sizeHint() const override;

private:
    QString m_title;
    bool m_collapsible;
    std::optional<Binding<bool>> m_expanded;
    SymbolView* m_chevron = nullptr;
};

} // namespace oryn
