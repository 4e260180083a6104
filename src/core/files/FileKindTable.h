#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/CASTravelBase.h"
#include "engine/CColony.h"
#include "engine/CVertex.h"
#include "files/FileResult.h"

class CChartContainerData;
class CStartCitiesData;

/** The kinds of file the program reads or writes: its XML files and the TSPLIB text files. */
enum class FileKind : int32_t {
    Cities,
    ConfigGraph,
    ColonyGraph,
    ColonyAnts,
    AntGraph,
    StartCitiesChart,
    Charts,
    TsplibInstance,
    TsplibTour,
};

/** Where the summary of a file goes: its lines to Out, and what the reader noticed on the way
 *  (a file beside it that was ignored) to Notes, one message each. */
struct FileSummary {
    std::ostream& Out;
    std::vector<std::string> Notes;
};

/** What the saves at the end of a run write from. */
struct FileSources {
    const CitiesTable& Cities;
    float CitiesExtent;
    const CColony& Colony;
    const CASTravelBase* Algorithm; ///< null: no parameters
    const CChartContainerData& Charts;
    const CStartCitiesData& CitiesChart;
};

/** What a save did: Ok, or the failing writer's result and the file it failed on (the file named
 *  or one of its companions). */
struct FileSaveOutcome {
    FileResult Result;
    std::filesystem::path FailedFile;
};

/**
 * One kind of file: how it is recognised, its reader, writer and summary, the folder its file
 * dialogs propose and the save of the command-line runner. A new kind is a new row that names what
 * it has; everything that lists the kinds (the runner's `info` and saves, the desktop's folders and
 * commands, the fuzz targets, the fixture cases) walks this table.
 */
struct FileKindDef {
    FileKind Kind;
    /** The kind's short name: the runner's tests, the fixture cases ("reader: cities", folders
     *  tests/data/files/cities_*), the fuzz targets and their seeds (tests/data/cities/) use it. */
    const char* Name;
    /** What `myrvex-cli info` calls a file of the kind: "kind: cities file". */
    const char* Title;
    /** The XML root element that names the kind; null for a TSPLIB text file. */
    const char* RootName = nullptr;
    /** The extensions `info` recognises a TSPLIB text file by (".tsp"); none for an XML file. */
    std::array<const char*, 2> Extensions{};
    /** The subfolder the file dialogs propose and the name its last folder is kept under (several
     *  kinds may share one); null when no dialog opens the kind. */
    const char* Folder = nullptr;

    /** The reader on bytes, its data thrown away: whether and why a file is refused. Null for a
     *  kind the program writes only. */
    FileResult (*Read)(std::string_view bytes) = nullptr;
    /** Reads the file with the kind's reader and writes its summary, as `info` prints it. Null for
     *  a kind the program writes only. */
    FileResult (*Summarize)(const std::filesystem::path& path, FileSummary& summary) = nullptr;

    /** The runner's option that saves the kind at the end of a run ("--save-cities"); null for
     *  none. */
    const char* SaveOption = nullptr;
    /** The line a failed save ends with ("Operation 'Save Cities' Failed"), the desktop's command
     *  and the runner's option alike; null when no such save exists. */
    const char* SaveFailed = nullptr;
    /** The save of the option: the file with its companions. */
    FileSaveOutcome (*Save)(const std::filesystem::path& path, const FileSources& sources) = nullptr;
    /** The companions Save writes beside path: the start-cities chart only when startCitiesDue
     *  (the run keeps one). Null for a kind without companions. */
    std::vector<std::filesystem::path> (*Companions)(const std::filesystem::path& path, bool startCitiesDue) = nullptr;
    /** Why Save would refuse the colony at the end of its run, so that it is refused before; Ok
     *  when it would not. Null when Save refuses nothing. */
    FileResult (*Refusal)(const CColony& colony) = nullptr;
};

namespace FileKinds {

/** Every kind, in the order the runner saves them and the fuzzing runs them. */
std::span<const FileKindDef> All();
/** The row of a kind. */
const FileKindDef& Of(FileKind kind);
/** The kind whose short name is name, or null. */
const FileKindDef* ByName(std::string_view name);
/** The XML kind whose root element has the local name root, or null. */
const FileKindDef* ByRoot(std::string_view root);
/** The TSPLIB kind that reads files with the extension of path (".tsp", letter case included),
 *  or null. */
const FileKindDef* ByExtension(const std::filesystem::path& path);

} // namespace FileKinds
