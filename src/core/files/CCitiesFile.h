#pragma once

#include <filesystem>
#include <iosfwd>
#include <string_view>

#include "engine/CVertex.h"
#include "files/FileResult.h"

struct FileSummary;

/** The cities file (root "Ant_Cities"): the map's extent and the cities with their coordinates. */
class CCitiesFile {
public:
    static constexpr const char* RootName = "Ant_Cities";

    static constexpr const char* MsgWrongRoot = "It is not a Ant_Cities file";
    static constexpr const char* MsgNoNumber = "Can't read cities number and extent";
    static constexpr const char* MsgNotEnough = "Not enough cities in the file";
    static constexpr const char* MsgTooMany = "Too many cities in the file";
    static constexpr const char* MsgCantReadCities = "Can't read cities";
    static constexpr const char* MsgCityNode = "Error reading the XML file";
    /** The writer's refusal of more cities than the reader takes. */
    static constexpr const char* MsgCantSave = "The cities can't be saved as a cities file";

    /** Writes the table in key order. Fewer than 3 cities: FC_INVALID_ARGUMENT, nothing written.
     *  Other failures are reported as a standard-error line "Exception raised: ...". */
    static FileResult Write(std::ostream& out, const CitiesTable& cities, float extent);
    static FileResult WriteFile(const std::filesystem::path& path, const CitiesTable& cities, float extent);

    /** Reads the cities into keys 0..n-1 (by position) and the extent. On any failure the table
     *  and the extent are unchanged. */
    static FileResult Read(std::string_view data, CitiesTable& cities, float& extent);
    static FileResult Read(std::istream& in, CitiesTable& cities, float& extent);
    static FileResult ReadFile(const std::filesystem::path& path, CitiesTable& cities, float& extent);

    /** Reads the file and summarises it: its number of cities and its extent. */
    static FileResult Summarize(const std::filesystem::path& path, FileSummary& summary);
};
