#pragma once

#include <cstdint>
#include <span>

#include "files/FileKindTable.h"

class CFileCommands;
class CLoadCommand;
class CTsplibCommands;

/** What the rows' commands run on: the main window's file commands. */
struct FileCommandTargets {
    CFileCommands& Files;
    CTsplibCommands& Tsplib;
};

/** How a moment of a colony's life changes a command's menu item. */
enum class MenuChange : uint8_t { Keep, Enable, Disable };

/** A command's menu item at each moment of the options menu (RunStateTable's moments). */
struct MenuChanges {
    MenuChange StartUp = MenuChange::Keep;
    MenuChange Applied = MenuChange::Keep;
    MenuChange RunStarting = MenuChange::Keep;
    MenuChange WorkerEnded = MenuChange::Keep;
};

/** Where a command stands in the options menu: the group's place in the menu, then the order of
 *  the table. None for an entry of the cities-source selector. */
enum class FileMenuGroup : uint8_t { None, Save, Exchange };

/**
 * One command of the desktop that saves or loads a file kind: how the user reaches it (a menu item
 * or an entry of the cities-source selector), its file dialog, whether it waits for the worker's
 * pause, and when the menu offers it. The window's menu, its run-state table and its command
 * dispatch walk this table; the kind's row gives the folder and the failure line.
 */
struct FileCommandDef {
    const FileKindDef& Kind;
    /** The options menu's command number; 0 for an entry of the cities-source selector. */
    int Command = 0;
    /** The selector's entry (GEN_LOAD_CITIES...); -1 for a menu command. */
    int32_t GenType = -1;
    /** The menu item's text; null for a selector entry, which the selector's list names. */
    const char* Text = nullptr;
    FileMenuGroup Group = FileMenuGroup::None;

    // The file dialog; no title when the command shows a dialog of its own.
    bool Save = false;
    const char* Title = nullptr;
    const char* Filter = nullptr;
    /** The setting in which earlier versions kept this command's own last folder; null for none. */
    const char* FormerFolderKey = nullptr;

    /** The pending-action bit under which a run defers it to the worker's next pause (PA_SAVE_GRAPH);
     *  0 when it runs at once. */
    int32_t Deferred = 0;
    MenuChanges Menu{};
    /** Checked before it runs or is deferred, saying why not itself; null when always ready. */
    bool (*Ready)(FileCommandTargets& targets) = nullptr;
    /** Runs a menu command; null for a selector entry. */
    bool (*Run)(FileCommandTargets& targets) = nullptr;
    /** The load command of a selector entry; null for a menu command. */
    CLoadCommand& (*Load)(CFileCommands& files) = nullptr;
};

namespace FileCommandTable {

inline constexpr const char* FilterXml = "Xml Files (*.xml)";
inline constexpr const char* FilterCharts = "XML Files (*.xml)";

/** Every command: the saves in their menu order, the TSPLIB exchange, then the loads. */
std::span<const FileCommandDef> All();
/** The menu command of a command number, or null. */
const FileCommandDef* ForCommand(int command);
/** The command deferred under a pending-action bit, or null. */
const FileCommandDef* ForPending(int32_t action);
/** The load of a cities-source selector entry, or null. */
const FileCommandDef* ForGenType(int32_t genType);
/** The row of a menu command, or of a selector entry; throws std::invalid_argument for none. */
const FileCommandDef& MenuCommand(int command);
const FileCommandDef& SelectorEntry(int32_t genType);

} // namespace FileCommandTable
