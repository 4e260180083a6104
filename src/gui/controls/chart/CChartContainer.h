#pragma once

#include "chart/CChartContainerData.h"
#include "chart/CChartNotification.h"
#include "chart/CChartTransform.h"
#include "chart/CChartViewBase.h"

#include <QImage>
#include <QMessageBox>
#include <QPoint>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>

class CChartDataView;
class CChartFileIO;
class CDataWnd;
class QMenu;
class QPrinter;

/**
 * The chart container window: several line charts over one X axis, drawn double-buffered, with
 * zoom (menu, keys, a dragged rectangle), move, undo, tracking with the data window, the data view,
 * printing, image export and the charts file. The charts and ranges live in Data(), which the
 * statistics and the files use directly.
 */
class CChartContainer : public QWidget, public CChartViewBase {
    Q_OBJECT

public:
    /** Shows a message; tests replace it so no modal box blocks them. */
    using MessageHandler = std::function<void(QMessageBox::Icon icon, const QString& text)>;
    /** Asks for a file name to save to; empty when the user cancels. */
    using SaveFileHandler =
        std::function<QString(const QString& caption, const QString& folder, const QStringList& filters,
                              const QString& selectedFilter, const QString& defaultSuffix)>;
    /** Lets the user choose the printer; false cancels. */
    using PrintSetup = std::function<bool(QPrinter& printer)>;

    static constexpr const char* MsgNoVisibleToPrint = "Has no visible charts to print";
    static constexpr const char* MsgSaveFailed =
        "Save Failed\n Select the visible chart to save it\nor remove the selection to save all visible "
        "charts\nand try again";
    static constexpr const char* MsgSaveImageFailed = "Save Image Failed:\n";

    explicit CChartContainer(QWidget* parent = nullptr);
    ~CChartContainer() override;

    CChartContainerData& Data() {
        return m_data;
    }
    const CChartContainerData& Data() const {
        return m_data;
    }

    /** Takes another container's contents (charts, names, ranges, flags) and repaints. */
    void CopyFrom(const CChartContainerData& other);

    // What CChartViewBase asks of a view.
    void RequestRedraw() override;
    void RefreshDataWnd() override;
    void CloseChildWindows() override;

    /** Runs a menu command by its number. */
    void OnCommand(int command);
    /** The context menu as it would be shown now (the caller owns it). */
    QMenu* CreateContextMenu(QWidget* parent);

    /** The mapping of the last paint (or of the current size when nothing was painted yet). */
    CChartTransform CurrentTransform() const;
    /** The container's picture at device scale 1, as painted (without the focus rectangle). */
    QImage RenderImage() const;
    /** Paints the charts at any scale into bounds; the benchmark and printing use it. */
    CChartTransform Render(QPainter& painter, const QRectF& bounds, double scale, bool bFocus) const;

    /** "Save Charts As Image" once the path is known: the message to show, empty on success. */
    QString SaveImageTo(const QString& path) const;
    /** "Export Data as CSV..." once the path is known: the selected chart, or every visible one, as
     *  columns epoch,<chart name>... with 17 significant digits. The message to show, empty on success. */
    QString ExportCsvTo(const QString& path) const;
    /** "Print charts" onto a printer already set up; false when nothing was printed. */
    bool PrintChartsTo(QPrinter& printer) const;
    /** The container's save operation (empty path: ask for it). 0 when written or nothing to do. */
    int SaveCharts(const QString& path, bool bAllCharts);
    /** The container's load operation: the contents change only when the whole file was read. */
    int LoadCharts(const QString& path);

    /** The file-dialog filters of "Save As Image": one per image encoder, BMP first. */
    static QStringList ImageFilters();
    /** "Charts" and "Images" beside the program, or in the user's data folder when the program is
     *  installed or its folder cannot take them; the folder exists afterwards if it can. */
    static QString ChartsFolder();
    static QString ImagesFolder();
    static QString DataFolder(const QString& name, const QString& programFolder);
    static constexpr const char* MsgExportCsvFailed = "Export Data Failed:\n";

    bool IsDataWndVisible() const;
    CDataWnd* DataWnd() const;
    CChartDataView* DataView() const;
    void ShowDataWnd(bool bShow);

    /** "Enable Tracking" is offered in the menu (for a mouse without a middle button). */
    void OfferTracking(bool bOffer) {
        m_bOfferTracking = bOffer;
    }
    /** "Show Axis Values" is offered in the menu: the axes get their values, also in the image
     *  export and the printout. */
    void OfferAxisValues(bool bOffer) {
        m_bOfferAxisValues = bOffer;
    }
    void ShowAxisValues(bool bShow) {
        m_bAxisValues = bShow;
        update();
        emit axisValuesToggled(bShow);
    }
    bool AreAxisValuesShown() const {
        return m_bAxisValues;
    }
    /** "Export Start Cities as CSV..." is offered in the save menu while counts gives a count per
     *  city (the start-cities chart drawn over the charts). */
    void OfferStartCitiesCsv(std::function<std::vector<int64_t>()> counts) {
        m_startCities = std::move(counts);
    }
    /** The counts as "city,starts"; the message to show, empty on success. */
    QString ExportStartCitiesCsvTo(const QString& path) const;
    /** "Export Data as CSV..." is offered in the save menu. */
    void OfferCsvExport(bool bOffer) {
        m_bOfferCsvExport = bOffer;
    }
    void SetMessageHandler(MessageHandler handler) {
        m_message = std::move(handler);
    }
    /** The charts files and exports go through io (not owned; null: they are unavailable). */
    void SetFileIO(CChartFileIO* io) {
        m_fileIO = io;
    }
    CChartFileIO* FileIO() const {
        return m_fileIO;
    }
    void SetSaveFileHandler(SaveFileHandler handler) {
        m_askSaveFile = std::move(handler);
    }
    void SetPrintSetup(PrintSetup setup) {
        m_printSetup = std::move(setup);
    }
    /** Called after every paint, for windows the owner draws over the container. */
    void SetOwnerRedrawHook(std::function<void()> hook) {
        m_ownerRedraw = std::move(hook);
    }

signals:
    /** Every change the user makes: the code, the chart, a flag and the ranges after it. */
    void chartNotify(const CChartNotification& notification);
    /** The user turned "Show Axis Values" on or off. */
    void axisValuesToggled(bool bShown);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    /** The window the container lies in moved: the data window goes with it. */
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /** Writes path through the file IO; the message to show, empty on success. */
    QString WriteThrough(const QString& path, const QString& failed,
                         const std::function<void(std::ostream&)>& write) const;

    bool AcceptsMouse() const;
    void OnDataNotify(const CChartNotification& notification);
    void RunCommand(int command);
    void Message(QMessageBox::Icon icon, const QString& text);
    void TrackAt(double px);
    void ToggleTracking(std::optional<double> px);
    void UpdateCursor();
    void PlaceDataWnd();
    void OpenDataView();
    void PrintCharts();
    void SaveChartsAsImage();
    void ExportCsv();
    void ExportStartCitiesCsv();
    QString AskCsvPath(const QString& title);
    void SaveChartsCommand();
    void DrawPrintPage(QPainter& painter, const QRectF& page, double scale) const;

    CChartContainerData m_data;
    CChartTransform m_transform;
    bool m_bPainted = false;
    QPointer<CDataWnd> m_pDataWnd;
    QPointer<QWidget> m_watchedWindow; // the top-level window whose moves the data window follows
    QPointer<CChartDataView> m_pDataView;
    QTimer m_legendTimer;
    QTimer m_resizeTimer;
    bool m_bOfferTracking = true;
    bool m_bOfferCsvExport = false;
    bool m_bOfferAxisValues = false;
    std::function<std::vector<int64_t>()> m_startCities;
    bool m_bAxisValues = false;

    // A rectangle dragged with the left button zooms to it.
    std::optional<QPoint> m_dragStart;
    QPoint m_dragNow;
    bool m_bDragging = false;
    bool m_bTrackDrag = false;
    int m_wheelRest = 0;

    MessageHandler m_message;
    SaveFileHandler m_askSaveFile;
    CChartFileIO* m_fileIO = nullptr;
    PrintSetup m_printSetup;
    std::function<void()> m_ownerRedraw;
};
