#pragma once

#include "snapshot/CTestReport.h"

#include <QWidget>

#include <ctime>
#include <functional>

class CASTravelBase;
class CColony;
class CStCities;
class QPagedPaintDevice;
class QPrinter;

/**
 * The printed test report: a title with the local time, the framed "Trip data: Best to date trip"
 * block, the city map with the best-to-date tour and, unless only the selection is printed, the
 * pages of the tour table. Printed in 1/300 inch; pixel sizes scale by 300 / the screen's dpi.
 */
class CPrnReport {
public:
    /** Sets the printer up (the print dialog by default); false prints nothing. */
    using PrintSetup = std::function<bool(QPrinter& printer, bool& selectionOnly)>;

    /** Replaces the print dialog process-wide (tests); an empty setup restores it. */
    static void SetPrintSetup(PrintSetup setup);

    /** What the report needs of the colony and the algorithm; the colony is held by the caller. */
    static ReportData Collect(const CColony& colony, const CASTravelBase& alg, float extent);
    /** "Print Report": the print dialog (whole report or the selection), then the pages. */
    static void Run(QWidget* parent, const ReportData& data, const CStCities& map);
    /** Prints the report on a device and returns the paper pages printed, 0 when it cannot. */
    static int32_t Print(QPagedPaintDevice& device, const ReportData& data, const CStCities& map, bool selectionOnly,
                         float scale, const std::tm& now);
};
