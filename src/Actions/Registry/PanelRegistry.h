#pragma once

// How to add a panel (these steps, in this order; nothing outside the folder changes):
//  1. Make the panel's folder, `src/Views/Panels/<Family>/<Name>/`, with the widget
//     and, widget-free, its store under `src/Core/Store/<Family>/`.
//  2. Declare it in `<Name>.descriptor.cpp` in that folder (compiled widget-free):
//         ORYN_PANEL_DESCRIPTOR(<Name>)
//         {
//             registry.declare({.flag = "showMyPanel", .panel = "<Name>", .width = 400,
//                               .height = 480, .slot = "showMyPanel",
//                               .menu = oryn::PanelMenu::window, .menuGroup = "tools",
//                               .menuOrder = 370, .title = "My Panel…"});
//         }
//     Pick the section (host order: by section, then by title) and layer (drawing) by name; give the guard with
//     its refusal text and the status lines when the command needs them, and a key
//     (`.shortcut`, menu-table notation) when it has one. The menu entry joins the
//     named group of the menu's layout (src/App/Menus) at `.menuOrder` among its
//     items, or the menu's end without a group.
//  3. Build it in `<Name>.factory.cpp` beside it:
//         ORYN_PANEL_FACTORY(<Name>)
//         {
//             registry.attachFactory(u"showMyPanel"_s, [](const PanelContext& c) -> QWidget* {
//                 return new <Name>(c.store, ...);
//             });
//         }
//     Results that change the document go through `c.apply()` and PanelApply.
//  4. Build and run. The build finds both files by their suffix; the flag, the slot,
//     the host row, the panel's command (CommandRegistry) and its menu entry follow
//     from the declaration. A panel without a factory stays declared and its command
//     disabled.
//  5. Run the PanelRegistry, CommandRegistry and menu tests: a flag, slot or key
//     declared twice, or a menu group the menu lacks, fails there (and at start-up
//     in a debug build).

#include "Actions/Registry/FloatingPanelRow.h"
#include "Actions/Registry/PanelDescriptor.h"
#include "Actions/Registry/PanelSlot.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <string_view>
#include <vector>

class QWidget;

namespace oryn {

struct PanelContext;

/// Every panel and sheet of the editor window, each declared once beside its code.
///
/// Main thread only. Texts of descriptors must outlive the registry (string literals).
class PanelRegistry {
public:
    using Factory = std::function<QWidget*(const PanelContext&)>;

    /// The registry of the program: the panels still waiting for their code first,
    /// then every `*.descriptor.cpp` of the source tree. Duplicates stop a debug build
    /// here; a release build logs them and keeps the first declaration.
    static PanelRegistry& shared();

    /// Adds a panel. Refused (false, with the reason in problems()) for an empty flag,
    /// a flag or slot already declared, or a guard without its refusal text.
    bool declare(const PanelDescriptor& descriptor);
    /// A panel of the list of those still waiting for their code (declarePlannedPanels):
    /// within its section it keeps its place in that list, ahead of the landed panels,
    /// which follow by title. Refused like declare().
    bool declareListed(const PanelDescriptor& descriptor);
    /// A second slot that opens a declared flag in its own way (another status, no
    /// guard). Refused like declare() for an unknown flag or a taken slot.
    bool declareSlot(const PanelSlot& slot);
    /// Gives a declared panel its widget. Refused for an undeclared flag, a window sheet,
    /// an empty factory or a second factory for the same flag.
    bool attachFactory(const QString& flag, Factory factory);

    /// What was refused so far, one line each, naming the flag or slot.
    const QStringList& problems() const { return m_problems; }

    const PanelDescriptor* find(const QString& flag) const;
    bool hasFactory(const QString& flag) const { return m_factories.contains(flag); }
    /// A new panel for `context.flag`; null when it has no factory.
    QWidget* build(const PanelContext& context) const;
    /// The flags that have a factory, in host order.
    QStringList flagsWithFactory() const;

    // Derived lists, rebuilt after each declaration.

    /// The floating panel host's rows, in host order (positions 1 … n).
    const std::vector<FloatingPanelRow>& hostRows() const { return m_rows; }
    /// Every slot that opens a panel or sheet: each descriptor's, then the extra ones.
    const std::vector<PanelSlot>& panelSlots() const { return m_slots; }
    /// The flags of Kind::toolPanel, in host order.
    const std::vector<std::string_view>& toolPanelFlags() const { return m_toolPanelFlags; }

private:
    void rebuild();
    bool refuse(const QString& problem);

    std::vector<PanelDescriptor> m_descriptors; // declaration order
    std::vector<qsizetype> m_listed; // per descriptor: its place in the waiting list, or -1
    qsizetype m_listedCount = 0;
    qsizetype m_nextListed = -1;
    std::vector<PanelSlot> m_extraSlots;
    QHash<QString, Factory> m_factories;
    QStringList m_problems;
    std::vector<FloatingPanelRow> m_rows;
    std::vector<PanelSlot> m_slots;
    std::vector<std::string_view> m_toolPanelFlags;
    QHash<QString, qsizetype> m_byFlag; // index into m_descriptors
};

/// The panels declared in the central list of panels whose code has not landed yet.
/// A panel that lands moves its entry into its own folder.
void declarePlannedPanels(PanelRegistry& registry);
/// Generated by the build: calls every `*.descriptor.cpp` of the source tree.
void declareFolderPanels(PanelRegistry& registry);
/// Generated by the build into the widget library: calls every `*.factory.cpp`.
void attachFolderPanelFactories(PanelRegistry& registry);

} // namespace oryn

/// Opens the declaration function of a `<Name>.descriptor.cpp`; the body gets `registry`.
#define ORYN_PANEL_DESCRIPTOR(Name)                                                                                    \
    void orynDeclarePanel_##Name(::oryn::PanelRegistry& registry);                                                     \
    void orynDeclarePanel_##Name(::oryn::PanelRegistry& registry)

/// Opens the factory function of a `<Name>.factory.cpp`; the body gets `registry`.
#define ORYN_PANEL_FACTORY(Name)                                                                                       \
    void orynAttachPanel_##Name(::oryn::PanelRegistry& registry);                                                      \
    void orynAttachPanel_##Name(::oryn::PanelRegistry& registry)
