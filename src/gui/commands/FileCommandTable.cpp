/*
 * Keeps the desktop's file commands in one constant table and finds rows in it by menu command
 * number, pending-action bit or cities-source entry. The lookups walk the same static array in
 * order and return the first match, so the pointers and references they hand out last as long as
 * the program's statics. The For... functions answer a missing row with null, while MenuCommand
 * and SelectorEntry build on them and throw instead. To run a command, a caller takes its row and
 * calls the function stored there with the window's targets.
 */
#include "commands/FileCommandTable.h"

#include "commands/CFileCommands.h"
#include "commands/CTsplibCommands.h"
#include "engine/ColonyApply.h"
#include "res/MyrvexDlgRes.h"
#include "run/RunTypes.h"

#include <stdexcept>
#include <string>

namespace {

using FileCommandTable::FilterCharts;
using FileCommandTable::FilterXml;

// Short names that keep a row's Menu on one line, in the order start-up, applied, run starting,
// worker ended. {Off, On, On, Keep} greys the item at start-up, enables it on Apply and again at a
// run's start, and leaves it alone when the worker ends.
constexpr MenuChange Keep = MenuChange::Keep;
constexpr MenuChange On = MenuChange::Enable;
constexpr MenuChange Off = MenuChange::Disable;

// Fields that a row leaves out take the defaults of FileCommandDef: Command 0, GenType -1,
// Deferred 0 and null functions. The lookups depend on these defaults to pass over rows of the
// other sort. Designated initialisers must follow the struct's member order.
std::span<const FileCommandDef> Commands() {
    // Made on first use: the rows refer to the kinds' rows. Until Apply there is nothing to save;
    // the saves that read the colony stay offered during a run (they wait for its pause), the
    // TSPLIB import does not: it would replace the colony.
    static const FileCommandDef kCommands[] = {
        {.Kind = FileKinds::Of(FileKind::Cities),
         .Command = ID_OPTIONS_SAVECITIES,
         .Text = "Save Cities",
         .Group = FileMenuGroup::Save,
         .Save = true,
         .Title = "Save Cities As...",
         .Filter = FilterXml,
         .FormerFolderKey = "SaveCities",
         .Menu = {Off, On, On, Keep},
         .Run = [](FileCommandTargets& t) { return t.Files.SaveCities.Run(); }},
        {.Kind = FileKinds::Of(FileKind::ColonyGraph),
         .Command = ID_OPTIONS_SAVEGRAPH,
         .Text = "Save Graph",
         .Group = FileMenuGroup::Save,
         .Save = true,
         .Title = "Save Graph As ...",
         .Filter = FilterXml,
         .FormerFolderKey = "SaveGraph",
         .Deferred = PA_SAVE_GRAPH,
         .Menu = {Off, On, On, Keep},
         .Run = [](FileCommandTargets& t) { return t.Files.SaveGraph.Run(); }},
        {.Kind = FileKinds::Of(FileKind::ConfigGraph),
         .Command = ID_OPTIONS_SAVECONFIG,
         .Text = "Save Configuration",
         .Group = FileMenuGroup::Save,
         .Save = true,
         .Title = "Save Congiguration Graph As ...",
         .Filter = FilterXml,
         .FormerFolderKey = "SaveConfiguration",
         .Deferred = PA_SAVE_CONFIG,
         .Menu = {Off, On, Keep, Keep},
         .Run = [](FileCommandTargets& t) { return t.Files.SaveConfig.Run(); }},
        {.Kind = FileKinds::Of(FileKind::ColonyAnts),
         .Command = ID_OPTIONS_SAVECOLANTS,
         .Text = "Save Col. Ants",
         .Group = FileMenuGroup::Save,
         .Save = true,
         .Title = "Save Colony Ants As...",
         .Filter = FilterXml,
         .FormerFolderKey = "SaveColonyAnts",
         .Deferred = PA_SAVE_ANTS,
         .Menu = {Off, On, On, Keep},
         .Run = [](FileCommandTargets& t) { return t.Files.SaveAnts.Run(); }},
        {.Kind = FileKinds::Of(FileKind::Charts),
         .Command = ID_OPTIONS_SAVECHARTS,
         .Text = "Save Charts",
         .Group = FileMenuGroup::Save,
         .Save = true,
         .Title = "Save Charts As ...",
         .Filter = FilterCharts,
         .FormerFolderKey = "SaveCharts",
         .Deferred = PA_SAVE_CHARTS,
         .Menu = {Off, On, On, Keep},
         .Ready = [](FileCommandTargets& t) { return t.Files.SaveCharts.HasEnoughData(); },
         .Run = [](FileCommandTargets& t) { return t.Files.SaveCharts.Run(); }},
        // The TSPLIB commands show dialogs of their own.
        {.Kind = FileKinds::Of(FileKind::TsplibInstance),
         .Command = ID_OPTIONS_IMPORTTSPLIB,
         .Text = "Import TSPLIB Instance...",
         .Group = FileMenuGroup::Exchange,
         .Menu = {On, Keep, Off, On},
         .Run = [](FileCommandTargets& t) { return t.Tsplib.Import(); }},
        {.Kind = FileKinds::Of(FileKind::TsplibTour),
         .Command = ID_OPTIONS_EXPORTTOUR,
         .Text = "Export Best Tour...",
         .Group = FileMenuGroup::Exchange,
         .Save = true,
         .Menu = {Off, On, Keep, Keep},
         .Run = [](FileCommandTargets& t) { return t.Tsplib.Export(); }},
        // The loads are entries of the cities-source selector, which a run disables as a whole.
        {.Kind = FileKinds::Of(FileKind::Cities),
         .GenType = GEN_LOAD_CITIES,
         .Title = "Load Cities from File",
         .Filter = FilterXml,
         .FormerFolderKey = "LoadCities",
         .Load = [](CFileCommands& f) -> CLoadCommand& { return f.LoadCities; }},
        {.Kind = FileKinds::Of(FileKind::ConfigGraph),
         .GenType = GEN_LOAD_CONFIG,
         .Title = "Load Configuration from File",
         .Filter = FilterXml,
         .FormerFolderKey = "LoadConfiguration",
         .Load = [](CFileCommands& f) -> CLoadCommand& { return f.LoadConfig; }},
        {.Kind = FileKinds::Of(FileKind::ColonyGraph),
         .GenType = GEN_LOAD_GRAPH,
         .Title = "Load Graph",
         .Filter = FilterXml,
         .FormerFolderKey = "LoadGraph",
         .Load = [](CFileCommands& f) -> CLoadCommand& { return f.LoadGraph; }},
    };
    // The span refers to the static array and so stays valid after the return.
    return kCommands;
}

} // namespace

namespace FileCommandTable {

std::span<const FileCommandDef> All() {
    return Commands();
}

// Selector rows leave Command at 0, so the test for 0 makes ForCommand(0) give null and not the
// first load row.
const FileCommandDef* ForCommand(int command) {
    for (const FileCommandDef& c : Commands()) {
        if (c.Command != 0 && c.Command == command) {
            return &c;
        }
    }
    return nullptr;
}

// Compares the whole value and not a mask: two pending bits joined in one value match no row, so a
// caller asks for one bit at a time. Rows that run at once have Deferred 0 and are not found here.
const FileCommandDef* ForPending(int32_t action) {
    for (const FileCommandDef& c : Commands()) {
        if (c.Deferred != 0 && c.Deferred == action) {
            return &c;
        }
    }
    return nullptr;
}

// Menu rows share the GenType -1, and the test of Load keeps them out when -1 is asked for.
const FileCommandDef* ForGenType(int32_t genType) {
    for (const FileCommandDef& c : Commands()) {
        if (c.Load != nullptr && c.GenType == genType) {
            return &c;
        }
    }
    return nullptr;
}

// For callers that count on the row being there: a number without a row becomes an exception that
// names it, so the result needs no null test.
const FileCommandDef& MenuCommand(int command) {
    const FileCommandDef* c = ForCommand(command);
    if (c == nullptr) {
        throw std::invalid_argument("no file command " + std::to_string(command));
    }
    return *c;
}

// The same for selector entries; a cities source that no load row serves, -1 included, throws.
const FileCommandDef& SelectorEntry(int32_t genType) {
    const FileCommandDef* c = ForGenType(genType);
    if (c == nullptr) {
        throw std::invalid_argument("no load for the cities source " + std::to_string(genType));
    }
    return *c;
}

} // namespace FileCommandTable
