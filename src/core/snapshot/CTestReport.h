#pragma once

#include <array>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "engine/CAnt.h"
#include "snapshot/CEdgeTable.h"

/** One row of the report's tour table: from city, to city, distance, pheromone. */
struct TourRow {
    std::array<std::string, 4> Cells;
};

/** What the test report prints, without a printer. */
struct ReportData {
    std::string AlgName;
    std::string ParamsText;
    std::string MutationText;
    std::string ResetText;
    int32_t ColonyEpoch = 0;
    int32_t CitiesNum = 0;
    float CitiesExtent = 1.0f;
    CAnt BestToDate;
};

/** The texts of the printed test report: title, the paragraphs of the data block, the tour table. */
class CTestReport {
public:
    /** "Test Report: " + name + 6 spaces + "%a, %b %d, %Y, %H:%M" of the time. */
    static std::string Title(const std::string& algName, const std::tm& localTime);
    /** The paragraphs of the "Trip data: Best to date trip" block, 4 significant digits. */
    static std::vector<std::string> Paragraphs(const ReportData& data);
    /**
     * The lines of one paragraph in a block of the width: the whole paragraph when it fits, else
     * wrapped after commas (the next line without its leading spaces); empty when one piece alone
     * is wider than the block, so the paragraph is left out.
     */
    static std::vector<std::string> WrapAtCommas(const std::string& paragraph, const TextWidth& width,
                                                 double blockWidth);
    /** The tour table: one row per consecutive pair of the path; empty unless the path has n + 1
     *  entries. */
    static std::vector<TourRow> TourRows(const CAnt& ant, int32_t citiesNum);
    /** The heading of a table page: "Table Page N" and " (Cont'd)" when rows follow, then "\n". */
    static std::string TablePageText(int32_t firstRow, int32_t rowsPerPage, bool more);
    static const std::array<std::string, 4>& TourTitles();
};
