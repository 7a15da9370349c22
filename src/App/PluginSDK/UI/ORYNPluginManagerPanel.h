#pragma once

#include "App/PluginSDK/PluginCategory.h"

#include <QWidget>

#include <functional>
#include <optional>

class QAbstractButton;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace oryn {

class PluginRegistry;

/// The user's view of the plugin catalogue: filter chips by category, one row per
/// plugin with its switch (and, for installed bundles, a remove button), and
/// "Install Plugin…", which asks for a bundle folder and shows why an install
/// failed. The filter and the error start afresh each time the panel is built.
class ORYNPluginManagerPanel : public QWidget {
    Q_OBJECT

public:
    /// Asks the user for a bundle folder; none when cancelled.
    using BundleChooser = std::function<std::optional<QString>(QWidget* parent)>;

    /// `choose` defaults to a folder dialog.
    explicit ORYNPluginManagerPanel(PluginRegistry& registry, BundleChooser choose = {}, QWidget* parent = nullptr);

    const std::optional<PluginCategory>& selectedCategory() const { return m_category; }
    void selectCategory(std::optional<PluginCategory> category);
    /// Runs "Install Plugin…".
    void install();

    QString installError() const;
    QList<QWidget*> rows() const;
    QList<QPushButton*> chips() const { return m_chips; }
    QPushButton* installButton() const { return m_install; }

private:
    void rebuild();
    QWidget* makeRow(const struct PluginManifest& manifest);

    PluginRegistry& m_registry;
    BundleChooser m_choose;
    std::optional<PluginCategory> m_category;
    QList<QPushButton*> m_chips;
    QVBoxLayout* m_rows = nullptr;
    QWidget* m_empty = nullptr;
    QWidget* m_list = nullptr;
    QLabel* m_error = nullptr;
    QPushButton* m_install = nullptr;
};

} // namespace oryn
