#pragma once

/** Command numbers of the chart container's context menu and of the data view's buttons. */
namespace ChartCmd {

constexpr int Legend = 33771;
constexpr int AxisBoundaries = 33772;
constexpr int DataView = 33773;
constexpr int Save = 33774;
constexpr int SaveImage = 33775;
constexpr int Print = 33776;
constexpr int ZoomInX = 33777;
constexpr int MoveRight = 33778;
constexpr int MoveLeft = 33779;
constexpr int UndoX = 33780;
constexpr int ZoomInY = 33781;
constexpr int MoveUp = 33782;
constexpr int MoveDown = 33783;
constexpr int UndoY = 33784;
constexpr int Refresh = 33785;
constexpr int Tracking = 33786;
constexpr int Points = 33788;
constexpr int ExportCsv = 33789;
constexpr int AxisValues = 33787;
constexpr int ExportStartCities = 33770;
/** The item of chart i is FirstChart + i. */
constexpr int FirstChart = 33790;

constexpr int PageFirst = 37600;
constexpr int PagePrev = 37601;
constexpr int PageLast = 37602;
constexpr int PageNext = 37603;
constexpr int DataViewPrint = 37604;
constexpr int DataViewClose = 37605;

} // namespace ChartCmd
