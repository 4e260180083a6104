/*
 * Shows a chart data model as a Qt widget: it paints the charts, turns mouse, wheel, key and menu
 * input into changes of m_data, and saves, exports or prints the result. The data talks back
 * through the view calls and OnDataNotify, which repaint, hide or refill the data window and pass
 * the notification on as a signal. Pixel positions become data values through CurrentTransform.
 * Menu commands go through OnCommand, which turns exceptions into messages. SaveImageTo and the
 * CSV exports return an error text, empty for success, and leave showing it to their callers.
 */
#include "controls/chart/CChartContainer.h"

#include "chart/CChartFileIO.h"
#include "controls/chart/CChartDataView.h"
#include "controls/chart/CChartRenderer.h"
#include "controls/chart/CDataWnd.h"
#include "controls/chart/ChartCommands.h"
#include "chart/ChartsCsv.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImageWriter>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QWheelEvent>

#include <cmath>
#include <exception>

namespace {

/** A drag shorter than this is a click. */
constexpr int DragThreshold = 5;

QString ToQ(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

CChartContainer::CChartContainer(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("chartContainer"));
    setFocusPolicy(Qt::StrongFocus);
    // Without mouse tracking Qt sends move events only while a button is held, which is enough for
    // the two kinds of drag here.
    setMouseTracking(false);
    // Tells Qt that paintEvent fills the widget itself, so the background is not erased before
    // each paint.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(40, 30);
    // The data gets this widget as its view and a callback that captures it; the destructor has to
    // take both back.
    m_data.SetView(this);
    m_data.SetNotifySink([this](const CChartNotification& n) { OnDataNotify(n); });

    // After a scale change the data window comes back half a second later.
    m_legendTimer.setSingleShot(true);
    m_legendTimer.setInterval(500);
    connect(&m_legendTimer, &QTimer::timeout, this, [this] { ShowDataWnd(true); });
    // Each resize event restarts this timer, so a burst of them ends in one more repaint, 50 ms
    // after the last.
    m_resizeTimer.setSingleShot(true);
    m_resizeTimer.setInterval(50);
    connect(&m_resizeTimer, &QTimer::timeout, this, [this] { update(); });
}

// The data is cut off from the widget first, so that nothing it reports during the teardown
// reaches a half-destroyed object. Deleting null does nothing, so windows that are not open need
// no test.
CChartContainer::~CChartContainer() {
    m_data.SetView(nullptr);
    m_data.SetNotifySink({});
    delete m_pDataWnd.data();
    delete m_pDataView.data();
}

// The cursor depends on the tracking state in m_data, so it is set again after the copy.
void CChartContainer::CopyFrom(const CChartContainerData& other) {
    m_data.CopyFrom(other);
    UpdateCursor();
    update();
}

// ---- the view that the data talks to ----

void CChartContainer::RequestRedraw() {
    if (isVisible()) {
        update();
    }
}

void CChartContainer::RefreshDataWnd() {
    if (IsDataWndVisible()) {
        m_pDataWnd->SetContents(m_data);
        PlaceDataWnd();
    }
}

// The timer stops first, or it would open the data window again. Each pointer is cleared before
// its window is hidden, so code that runs meanwhile finds no window, and deleteLater puts off the
// deletion until control is back in the event loop, in case the call comes from a handler of that
// window.
void CChartContainer::CloseChildWindows() {
    m_legendTimer.stop();
    if (CDataWnd* wnd = m_pDataWnd.data()) {
        m_pDataWnd = nullptr;
        wnd->hide();
        wnd->deleteLater();
    }
    if (CChartDataView* view = m_pDataView.data()) {
        m_pDataView = nullptr;
        view->hide();
        view->deleteLater();
    }
    m_data.ForgetTrackedX();
}

// Tracking that ends takes the data window with it. Codes without a case here are still passed on
// by the signal at the end.
void CChartContainer::OnDataNotify(const CChartNotification& notification) {
    switch (notification.code) {
    case CN_TRACKING:
        if (!notification.flag) {
            ShowDataWnd(false);
        }
        UpdateCursor();
        break;
    case CN_SCALE:
        // Only a visible window is hidden and scheduled to return. A legend that the user closed
        // therefore stays closed, and a second scale change within the half second finds the
        // window hidden and does not restart the timer.
        if (IsDataWndVisible()) {
            m_pDataWnd->hide();
            m_legendTimer.start();
        }
        break;
    default:
        break;
    }
    emit chartNotify(notification);
}

// ---- data window ----

CDataWnd* CChartContainer::DataWnd() const {
    return m_pDataWnd.data();
}

CChartDataView* CChartContainer::DataView() const {
    return m_pDataView.data();
}

bool CChartContainer::IsDataWndVisible() const {
    return m_pDataWnd != nullptr && m_pDataWnd->isVisible();
}

// Opens or closes the legend. Opening is quietly refused when the data does not allow it or no
// chart is visible. The contents are set before placing, because the position is worked out from
// the window's width.
void CChartContainer::ShowDataWnd(bool bShow) {
    if (bShow) {
        if (!m_data.IsDataWndAllowed() || !m_data.HasVisibleCharts()) {
            return;
        }
        if (m_pDataWnd == nullptr) {
            m_pDataWnd = new CDataWnd(this);
        }
        m_pDataWnd->SetContents(m_data);
        PlaceDataWnd();
        m_pDataWnd->show();
        // It is a window of its own: it follows the window the container lies in.
        QWidget* top = window();
        // The event filter moves along when the container has come to lie in another window, so
        // one window is watched at a time. If the container is itself the top-level window, its
        // own moveEvent and resizeEvent do the work.
        if (top != this && top != m_watchedWindow) {
            if (m_watchedWindow != nullptr) {
                m_watchedWindow->removeEventFilter(this);
            }
            m_watchedWindow = top;
            top->installEventFilter(this);
        }
    } else {
        // This also cancels a return still pending after a scale change; otherwise the legend
        // would reopen by itself.
        m_legendTimer.stop();
        if (m_pDataWnd != nullptr) {
            m_pDataWnd->hide();
        }
        // Closing the legend ends the tracked position.
        m_data.ForgetTrackedX();
    }
    update();
}

// Puts the window in the container's upper right corner, 10 pixels from both edges, in screen
// coordinates. A container 600 wide and a data window 150 wide give x = 600 - 150 - 10 = 440
// before the mapping.
void CChartContainer::PlaceDataWnd() {
    if (m_pDataWnd == nullptr) {
        return;
    }
    const QPoint topRight = mapToGlobal(QPoint(width() - m_pDataWnd->width() - 10, 10));
    m_pDataWnd->move(topRight);
}

// ---- painting ----

CChartTransform CChartContainer::Render(QPainter& painter, const QRectF& bounds, double scale, bool bFocus) const {
    CChartRenderer::Options options;
    options.scale = scale;
    options.bFocus = bFocus;
    options.bDataWndOpen = IsDataWndVisible();
    // Axis values need both the offer and the switch, so withdrawing the offer hides them without
    // losing the switch's state.
    options.bAxisValues = m_bOfferAxisValues && m_bAxisValues;
    return CChartRenderer::Draw(painter, m_data, bounds, options);
}

// Worked out anew on each call from the widget's rectangle and the data's present ranges, so a
// resize or zoom leaves no stale transform behind.
CChartTransform CChartContainer::CurrentTransform() const {
    return m_data.MakeTransform(CChartRenderer::ToArea(CChartRenderer::PlotArea(QRectF(rect()))));
}

// Draws at the widget's logical size and scale 1, without the focus state, so a saved picture does
// not depend on the screen's pixel ratio or on where the focus is.
QImage CChartContainer::RenderImage() const {
    QImage image(size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    Render(painter, QRectF(rect()), 1.0, false);
    return image;
}

// Draws into an off-screen image and copies it over in one step, which avoids flicker. The image
// has physical pixels: at a ratio of 1.5 a widget of 400 x 300 gets 600 x 450, while
// setDevicePixelRatio lets the drawing code keep to 400 x 300 coordinates.
void CChartContainer::paintEvent(QPaintEvent*) {
    try {
        const qreal ratio = devicePixelRatioF();
        QImage buffer(size() * ratio, QImage::Format_ARGB32_Premultiplied);
        buffer.setDevicePixelRatio(ratio);
        {
            // The inner block ends this painter before the buffer is copied to the widget.
            QPainter painter(&buffer);
            Render(painter, QRectF(rect()), 1.0, hasFocus());
            // The selection rectangle goes on top of the charts, and only once the drag has passed
            // the threshold, so a plain click shows none. normalized() takes care of drags to the
            // left or upwards.
            if (m_bDragging && m_dragStart) {
                painter.setRenderHint(QPainter::Antialiasing, false);
                painter.setPen(QPen(QColor(0x40, 0x40, 0x40), 1.0, Qt::DotLine));
                painter.setBrush(QColor(0x80, 0x80, 0xFF, 0x30));
                painter.drawRect(QRect(*m_dragStart, m_dragNow).normalized());
            }
        }
        // This painter is a temporary that ends with the statement. Qt allows one active painter
        // on a widget, so m_ownerRedraw could not open its own if this one were still alive.
        QPainter(this).drawImage(0, 0, buffer);
        if (m_ownerRedraw) {
            m_ownerRedraw();
        }
    } catch (const std::exception&) {
        // A failed paint leaves the last picture; the next one tries again.
    }
}

void CChartContainer::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The repaint waits for the timer, but the data window is moved at once so that it does not
    // lag behind the edge.
    m_resizeTimer.start();
    if (IsDataWndVisible()) {
        PlaceDataWnd();
    }
}

void CChartContainer::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    if (IsDataWndVisible()) {
        PlaceDataWnd();
    }
}

// Keeps the data window in its corner when the surrounding window moves, which gives the container
// no move event of its own. The base class's result is returned, so the watched window still gets
// its events.
bool CChartContainer::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_watchedWindow && (event->type() == QEvent::Move || event->type() == QEvent::Resize) &&
        IsDataWndVisible()) {
        PlaceDataWnd();
    }
    return QWidget::eventFilter(watched, event);
}

void CChartContainer::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    update();
}

void CChartContainer::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

// ---- mouse, keys, wheel ----

bool CChartContainer::AcceptsMouse() const {
    // The mouse needs visible data to point at; the wheel and the keys ask for IsInteractive
    // alone.
    return m_data.IsInteractive() && m_data.HasVisibleData();
}

void CChartContainer::UpdateCursor() {
    setCursor(m_data.IsTracking() ? Qt::CrossCursor : Qt::ArrowCursor);
}

// The position is stored before the window is filled, so that the legend shows the values at the
// new position.
void CChartContainer::TrackAt(double px) {
    m_data.SetTrackedX(CurrentTransform().ToDataX(px));
    if (IsDataWndVisible()) {
        RefreshDataWnd();
    } else {
        ShowDataWnd(true);
    }
    update();
}

// Switches tracking on or off. On switching on, the first position is the given pixel (a middle
// click) or, from the menu, the middle of the X range: from 20 to 60 that is 20 + 40 / 2 = 40. If
// SetTracking(true) refuses, nothing is shown. Switching off closes no window here, because
// OnDataNotify does so on CN_TRACKING with a false flag.
void CChartContainer::ToggleTracking(std::optional<double> px) {
    if (m_data.IsTracking()) {
        m_data.SetTracking(false);
        return;
    }
    if (!m_data.SetTracking(true)) {
        return;
    }
    if (px) {
        TrackAt(*px);
    } else {
        const CChartRange r = m_data.GetRangeX();
        m_data.SetTrackedX(r.min + r.Span() / 2.0);
        ShowDataWnd(true);
    }
}

// The middle button toggles tracking. For the left button the order of the tests matters: Shift
// sets the X zoom point, then Control selects a chart, then active tracking starts a tracking
// drag, and what remains may become a zoom rectangle, so Shift with Control counts as Shift. The
// focus is taken before the check, so a click on an empty chart still directs the keys here.
void CChartContainer::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    if (!AcceptsMouse()) {
        return;
    }
    const QPointF pos = event->position();
    // Exceptions end here because Qt does not support their passing through its event handlers.
    try {
        if (event->button() == Qt::MiddleButton) {
            ToggleTracking(pos.x());
            return;
        }
        if (event->button() != Qt::LeftButton) {
            return;
        }
        const Qt::KeyboardModifiers mods = event->modifiers();
        if (mods & Qt::ShiftModifier) {
            m_data.SetZoomPointX(CurrentTransform().ToDataX(pos.x()));
        } else if (mods & Qt::ControlModifier) {
            m_data.SelectChartAt(pos.x(), pos.y(), CurrentTransform());
            RefreshDataWnd();
        } else if (m_data.IsTracking()) {
            // While this flag is set, mouseMoveEvent moves the tracked position along with the
            // pointer; the release clears it.
            m_bTrackDrag = true;
            TrackAt(pos.x());
        } else {
            // Only a candidate so far: m_bDragging stays false until mouseMoveEvent sees the
            // threshold reached, and a release before that zooms nothing.
            m_dragStart = pos.toPoint();
            m_dragNow = *m_dragStart;
            m_bDragging = false;
        }
    } catch (const std::exception&) {
    }
}

// Shift with a left double-click sets the Y zoom point. Qt delivers the first click as an ordinary
// press, so mousePressEvent has by then set the X zoom point at the same place. Other
// double-clicks are treated as presses, so that quick clicking loses none.
void CChartContainer::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && (event->modifiers() & Qt::ShiftModifier)) {
        setFocus(Qt::MouseFocusReason);
        if (AcceptsMouse()) {
            m_data.SetZoomPointY(CurrentTransform().ToDataY(event->position().y()));
        }
        return;
    }
    mousePressEvent(event);
}

void CChartContainer::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton)) {
        return;
    }
    if (m_bTrackDrag && m_data.IsTracking()) {
        TrackAt(event->position().x());
        return;
    }
    if (m_dragStart) {
        m_dragNow = event->position().toPoint();
        // The Manhattan length adds both directions: 3 pixels right and 2 down make 5 and start a
        // drag. The flag is not taken back when the pointer returns to its start.
        if ((m_dragNow - *m_dragStart).manhattanLength() >= DragThreshold) {
            m_bDragging = true;
        }
        update();
    }
}

void CChartContainer::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    // Cleared before the test of m_dragStart, because a tracking drag sets no start point and
    // leaves at the next return.
    m_bTrackDrag = false;
    if (!m_dragStart) {
        return;
    }
    const QPoint start = *m_dragStart;
    const QPoint end = event->position().toPoint();
    const bool bDragged = m_bDragging;
    // The drag state goes before the zoom, so that no repaint from here on draws the rectangle;
    // the locals hold what is still needed.
    m_dragStart.reset();
    m_bDragging = false;
    if (!bDragged) {
        update();
        return;
    }
    const CChartTransform t = CurrentTransform();
    std::optional<CChartRange> rangeX;
    std::optional<CChartRange> rangeY;
    // Each direction is tested by itself: 80 pixels right and 3 down zoom X and leave Y as it is,
    // and 3 right with 2 down counts as a drag but gives neither range. min and max put the ends
    // in order, which covers drags to the left and the pixel rows that grow downwards.
    if (std::abs(end.x() - start.x()) >= DragThreshold) {
        const double a = t.ToDataX(start.x());
        const double b = t.ToDataX(end.x());
        rangeX = CChartRange{std::min(a, b), std::max(a, b)};
    }
    if (std::abs(end.y() - start.y()) >= DragThreshold) {
        const double a = t.ToDataY(start.y());
        const double b = t.ToDataY(end.y());
        rangeY = CChartRange{std::min(a, b), std::max(a, b)};
    }
    try {
        // When ZoomTo turns the ranges down, the rectangle is still on the screen, and this
        // repaint removes it.
        if (!m_data.ZoomTo(rangeX, rangeY)) {
            update();
        }
    } catch (const std::exception&) {
    }
}

void CChartContainer::wheelEvent(QWheelEvent* event) {
    // Shift turns a vertical wheel into a horizontal one on some systems.
    const QPoint delta = event->angleDelta();
    // One notch of an ordinary wheel is 120; finer devices send less, so the remainder is carried
    // to the next event. Three events of 50 add up to 150 at the third, which makes one turn and
    // leaves 30. Integer division rounds towards zero, so -150 gives -1 turn and leaves -30.
    m_wheelRest += delta.y() != 0 ? delta.y() : delta.x();
    const int turns = m_wheelRest / 120;
    m_wheelRest -= turns * 120;
    const Qt::KeyboardModifiers mods = event->modifiers();
    if (turns != 0 && m_data.IsInteractive()) {
        m_data.OnWheel(turns, (mods & Qt::ShiftModifier) != 0, (mods & Qt::ControlModifier) != 0, height(),
                       CurrentTransform().ScaleY());
    }
    // Accepted even without a full turn, so that a parent that scrolls does not get the event as
    // well.
    event->accept();
}

void CChartContainer::keyPressEvent(QKeyEvent* event) {
    std::optional<ChartKey> key;
    switch (event->key()) {
    case Qt::Key_PageUp:
        key = ChartKey::PageUp;
        break;
    case Qt::Key_PageDown:
        key = ChartKey::PageDown;
        break;
    case Qt::Key_Up:
        key = ChartKey::Up;
        break;
    case Qt::Key_Down:
        key = ChartKey::Down;
        break;
    case Qt::Key_Left:
        key = ChartKey::Left;
        break;
    case Qt::Key_Right:
        key = ChartKey::Right;
        break;
    case Qt::Key_Escape:
        // Without a way out of a selection the Y keys would stay on the vertical scale.
        if (m_data.GetSelectedIdx() != -1) {
            m_data.SelectChart(-1);
            RefreshDataWnd();
            update();
            return;
        }
        break;
    default:
        break;
    }
    // Keys without a meaning here are left to the base class and so to the parent. The mapped ones
    // are accepted below even when the charts are not interactive.
    if (!key) {
        QWidget::keyPressEvent(event);
        return;
    }
    if (m_data.IsInteractive()) {
        m_data.OnKey(*key, height(), CurrentTransform().ScaleY());
    }
    event->accept();
}

// ---- context menu and commands ----

QMenu* CChartContainer::CreateContextMenu(QWidget* parent) {
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("chartMenu"));
    // The command number travels as the action's data, which contextMenuEvent reads back, and is
    // part of the object name, by which the action can be found. An entry can be checked only when
    // a state is passed; the default of nullopt makes a plain one.
    auto add = [](QMenu* to, const QString& text, int command, std::optional<bool> checked = std::nullopt) {
        QAction* action = to->addAction(text);
        action->setData(command);
        action->setObjectName(QStringLiteral("chartCmd") + QString::number(command));
        if (checked) {
            action->setCheckable(true);
            action->setChecked(*checked);
        }
        return action;
    };
    const bool bVisible = m_data.HasVisibleCharts();
    // With no chart visible the menu shrinks to saving and the list of charts, from which one can
    // be shown again.
    if (bVisible) {
        QAction* legend = add(menu, QStringLiteral("Show Legend"), ChartCmd::Legend, IsDataWndVisible());
        legend->setEnabled(m_data.IsDataWndAllowed());
        add(menu, QStringLiteral("Show Axis X boundaries"), ChartCmd::AxisBoundaries, m_data.AreAxisBoundariesShown());
        if (m_bOfferAxisValues) {
            add(menu, QStringLiteral("Show Axis Values"), ChartCmd::AxisValues, m_bAxisValues);
        }
        add(menu, QStringLiteral("View Chart Data"), ChartCmd::DataView);
        menu->addSeparator();
    }
    QMenu* save = menu->addMenu(QStringLiteral("Save") + (bVisible ? QStringLiteral("/Print") : QString()) +
                                QStringLiteral(" Charts"));
    save->setObjectName(QStringLiteral("chartSaveMenu"));
    add(save, QStringLiteral("Save chart(s)"), ChartCmd::Save);
    if (bVisible) {
        add(save, QStringLiteral("Save Charts As Image"), ChartCmd::SaveImage);
        if (m_bOfferCsvExport) {
            add(save, QStringLiteral("Export Data as CSV..."), ChartCmd::ExportCsv);
        }
        // Asked here only to see whether there is anything to export. The export asks again and
        // writes the counts of that moment.
        if (m_startCities && !m_startCities().empty()) {
            add(save, QStringLiteral("Export Start Cities as CSV..."), ChartCmd::ExportStartCities);
        }
        add(save, QStringLiteral("Print charts"), ChartCmd::Print);
        QMenu* zoom = menu->addMenu(QStringLiteral("Zoom/Move"));
        zoom->setObjectName(QStringLiteral("chartZoomMenu"));
        add(zoom, QStringLiteral("Zoom In X "), ChartCmd::ZoomInX);
        add(zoom, QStringLiteral("Move Right"), ChartCmd::MoveRight);
        add(zoom, QStringLiteral("Move Left"), ChartCmd::MoveLeft);
        add(zoom, QStringLiteral("Zoom In Y"), ChartCmd::ZoomInY);
        add(zoom, QStringLiteral("Move Up"), ChartCmd::MoveUp);
        add(zoom, QStringLiteral("Move Down"), ChartCmd::MoveDown);
        // An undo entry appears only while its direction has a step to take back, and Refresh when
        // either direction has one.
        if (!m_data.GetHistoryX().empty()) {
            add(menu, QStringLiteral("Undo Last Zoom/Move X"), ChartCmd::UndoX);
        }
        if (!m_data.GetHistoryY().empty()) {
            add(menu, QStringLiteral("Undo Last Zoom/Move Y"), ChartCmd::UndoY);
        }
        if (!m_data.GetHistoryX().empty() || !m_data.GetHistoryY().empty()) {
            add(menu, QStringLiteral("Refresh Charts"), ChartCmd::Refresh);
        }
        if (m_bOfferTracking) {
            add(menu, QStringLiteral("Enable Tracking"), ChartCmd::Tracking, m_data.IsTracking());
        }
        if (m_data.HasChartWithEnoughPoints()) {
            // The result may be null when no chart is selected; the entry then appears unchecked.
            const CChart* selected = m_data.FindChart(m_data.GetSelectedIdx());
            add(menu, QStringLiteral("Show/Hide Chart Pnts"), ChartCmd::Points,
                selected != nullptr && selected->ArePointsShown());
        }
    }
    menu->addSeparator();
    for (const auto& [index, chart] : m_data.GetCharts()) {
        // A chart's command is FirstChart plus its index. A negative index could land on a fixed
        // command and a very large one would overflow int, so such charts get no entry.
        if (index < 0 || index > std::numeric_limits<int>::max() - ChartCmd::FirstChart) {
            continue;
        }
        if (chart.GetPointCount() < 1) {
            QAction* action =
                add(menu, ToQ(chart.GetName()) + QStringLiteral(" has no data"), ChartCmd::FirstChart + index);
            action->setEnabled(false);
        } else {
            add(menu, QStringLiteral("Show ") + ToQ(chart.GetName()), ChartCmd::FirstChart + index, chart.IsVisible());
        }
    }
    return menu;
}

// The chosen action belongs to the menu, so its number is read before the menu is released. 0
// means that the menu was dismissed, hence no command may use that number. The command itself runs
// after the menu has closed.
void CChartContainer::contextMenuEvent(QContextMenuEvent* event) {
    if (m_data.IsEmpty() || !m_data.IsMenuAllowed()) {
        return;
    }
    setFocus(Qt::MouseFocusReason);
    QMenu* menu = CreateContextMenu(this);
    const QAction* chosen = menu->exec(event->globalPos());
    const int command = chosen != nullptr ? chosen->data().toInt() : 0;
    menu->deleteLater();
    if (command != 0) {
        OnCommand(command);
    }
}

// An exception from any command ends here as a message and does not travel into Qt's event loop.
void CChartContainer::OnCommand(int command) {
    try {
        RunCommand(command);
    } catch (const std::exception& e) {
        Message(QMessageBox::Critical, QString::fromLocal8Bit(e.what()));
    }
}

void CChartContainer::RunCommand(int command) {
    // The switches turn over the state found now and ignore the check mark of the menu entry, so a
    // command called without a menu does the same.
    switch (command) {
    case ChartCmd::Legend:
        ShowDataWnd(!IsDataWndVisible());
        break;
    case ChartCmd::AxisBoundaries:
        m_data.ShowAxisBoundaries(!m_data.AreAxisBoundariesShown());
        update();
        break;
    case ChartCmd::DataView:
        OpenDataView();
        break;
    case ChartCmd::Save:
        SaveChartsCommand();
        break;
    case ChartCmd::SaveImage:
        SaveChartsAsImage();
        break;
    case ChartCmd::AxisValues:
        ShowAxisValues(!m_bAxisValues);
        break;
    case ChartCmd::ExportCsv:
        ExportCsv();
        break;
    case ChartCmd::ExportStartCities:
        ExportStartCitiesCsv();
        break;
    case ChartCmd::Print:
        PrintCharts();
        break;
    case ChartCmd::ZoomInX:
        m_data.ZoomInX();
        break;
    case ChartCmd::MoveRight:
        m_data.MoveX(0.1);
        break;
    case ChartCmd::MoveLeft:
        m_data.MoveX(-0.1);
        break;
    case ChartCmd::UndoX:
        m_data.UndoX();
        break;
    case ChartCmd::ZoomInY:
        m_data.ZoomInY();
        break;
    case ChartCmd::MoveUp:
        m_data.MoveY(0.1);
        break;
    case ChartCmd::MoveDown:
        m_data.MoveY(-0.1);
        break;
    case ChartCmd::UndoY:
        m_data.UndoY();
        break;
    case ChartCmd::Refresh:
        m_data.Refresh();
        break;
    case ChartCmd::Tracking:
        ToggleTracking(std::nullopt);
        break;
    case ChartCmd::Points: {
        const std::string message = m_data.TogglePoints();
        if (!message.empty()) {
            Message(QMessageBox::Critical, ToQ(message));
        }
        break;
    }
    default:
        // Reverses the numbering of CreateContextMenu: FirstChart + 3 toggles chart 3. Numbers
        // below FirstChart without a case do nothing.
        if (command >= ChartCmd::FirstChart) {
            m_data.ToggleChartVisibility(command - ChartCmd::FirstChart);
        }
        break;
    }
}

// When m_message is set it takes the text in place of the modal box, which would block until
// someone closes it.
void CChartContainer::Message(QMessageBox::Icon icon, const QString& text) {
    if (m_message) {
        m_message(icon, text);
        return;
    }
    QMessageBox box(icon, QCoreApplication::applicationName(), text, QMessageBox::Ok, this);
    box.exec();
}

// ---- data view ----

void CChartContainer::OpenDataView() {
    std::string message;
    // The call either picks a chart or puts the reason for having none into message, which is
    // shown when the lookup finds nothing.
    const int32_t index = m_data.ChartForDataView(message);
    const CChart* chart = m_data.FindChart(index);
    if (chart == nullptr) {
        Message(QMessageBox::Critical, ToQ(message));
        return;
    }
    // One data view is open at a time: the pointer to the old one is cleared and its window
    // released before the new one is made.
    if (CChartDataView* old = m_pDataView.data()) {
        m_pDataView = nullptr;
        old->hide();
        old->deleteLater();
    }
    m_pDataView = new CChartDataView(this, *chart, m_data.GetNameX(), m_data.GetFormatterX(), m_data.GetPrecisionX());
    // The callback looks at m_printSetup when printing starts, so a setup given after the view was
    // opened still counts. It captures the container, which therefore must outlive the view; the
    // destructor deletes the view for that reason.
    m_pDataView->SetPrintSetup([this](QPrinter& printer) {
        if (m_printSetup) {
            return m_printSetup(printer);
        }
        QPrintDialog dialog(&printer, m_pDataView);
        return dialog.exec() == QDialog::Accepted;
    });
    m_pDataView->PlaceBeside(window());
    m_pDataView->show();
}

// ---- printing ----

void CChartContainer::PrintCharts() {
    // Tested before the dialog so that the user is told why nothing can be printed; PrintChartsTo
    // repeats the test for direct callers but only returns false.
    if (!m_data.HasVisibleCharts()) {
        Message(QMessageBox::Information, QString::fromLatin1(MsgNoVisibleToPrint));
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    bool bAccepted = false;
    if (m_printSetup) {
        bAccepted = m_printSetup(printer);
    } else {
        QPrintDialog dialog(&printer, this);
        bAccepted = dialog.exec() == QDialog::Accepted;
    }
    if (bAccepted) {
        PrintChartsTo(printer);
    }
}

bool CChartContainer::PrintChartsTo(QPrinter& printer) const {
    if (!m_data.HasVisibleCharts()) {
        return false;
    }
    QPainter painter;
    if (!painter.begin(&printer)) {
        return false;
    }
    // Only the size of the printable area is used, since outside full-page mode a painter on a
    // QPrinter has its origin at that area's corner.
    const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
    // Screen drawings are made for 96 dots per inch; the printer draws the same at its resolution.
    const double scale = printer.resolution() / 96.0;
    // At 600 dots per inch the scale is 600 / 96 = 6.25, so a pen 2 pixels wide on the screen
    // prints 12.5 dots wide.
    DrawPrintPage(painter, QRectF(0.0, 0.0, page.width(), page.height()), scale);
    painter.end();
    return true;
}

// Lays the page out from top to bottom: the header line, a gap of one header line, the charts,
// then two lines of text for each visible chart. y is the top of the next line, and lengths are in
// the units of the painter. save and restore give the caller its pen and font back.
void CChartContainer::DrawPrintPage(QPainter& painter, const QRectF& page, double scale) const {
    painter.save();
    const QFont headerFont = CChartRenderer::ChartFont(10.0, true);
    const QFont textFont = CChartRenderer::ChartFont(8.0, false);
    QFont nameFont = textFont;
    nameFont.setBold(true);
    // Measured for the painter's device, because the same font comes out with other pixel heights
    // on a printer than on the screen.
    const QFontMetricsF headerMetrics(headerFont, painter.device());
    const QFontMetricsF textMetrics(textFont, painter.device());

    painter.setPen(Qt::black);
    painter.setFont(headerFont);
    const QRectF header(page.left(), page.top(), page.width(), headerMetrics.height());
    painter.drawText(header, Qt::AlignLeft | Qt::AlignVCenter, CChartDataView::Timestamp(QDateTime::currentDateTime()));
    painter.drawText(header, Qt::AlignRight | Qt::AlignVCenter, ToQ(m_data.GetContainerName()));

    // The charts keep the container's proportions, on at most 45% of the page.
    const double aspect = width() > 0 && height() > 0 ? static_cast<double>(height()) / width() : 0.5;
    // A container of 800 x 400 has the aspect 0.5. On a page of 6000 x 8000 the width then asks
    // for 3000, below the limit of 3600, and 3000 is used; a square container would ask for 6000
    // and get 3600. The width is the page's in both cases.
    const double chartHeight = std::min(page.height() * 0.45, page.width() * aspect);
    const QRectF chartRect(page.left(), header.bottom() + headerMetrics.height(), page.width(), chartHeight);
    const CChartTransform transform = Render(painter, chartRect, scale, false);

    const double dpi = scale * 96.0;
    double y = chartRect.bottom() + headerMetrics.height();
    const double line = textMetrics.height() * 1.2;
    for (const auto& [index, chart] : m_data.GetCharts()) {
        if (!chart.IsVisible()) {
            continue;
        }
        // There is one page only, so the list stops at the first chart that finds less than two
        // lines of room.
        if (y + 2.0 * line > page.bottom()) {
            break;
        }
        // A chart drawn without a line still gets a sample stroke, with dash style 0, so that its
        // colour can be matched to its name.
        QPen pen(QColor::fromRgba(chart.GetColour()), chart.GetPenWidth() * scale,
                 CChartRenderer::PenStyleOf(chart.GetDashStyle() == CChart::DashNoLine ? 0 : chart.GetDashStyle()));
        painter.setPen(pen);
        // 0.4 inch of stroke, and below 0.1 inch of gap before the text: 240 and 60 dots at 600
        // dots per inch.
        const double stroke = 0.4 * dpi;
        painter.drawLine(QPointF(page.left(), y + line / 2.0), QPointF(page.left() + stroke, y + line / 2.0));
        painter.setPen(Qt::black);
        painter.setFont(nameFont);
        const double textLeft = page.left() + stroke + 0.1 * dpi;
        painter.drawText(QRectF(textLeft, y, page.width() - textLeft, line), Qt::AlignLeft | Qt::AlignVCenter,
                         ToQ(chart.GetName()));
        y += line;

        QString text;
        const std::vector<CChartPoint> tracked = m_data.GetTrackedPoints(index);
        // Of several tracked points the first one speaks for the chart.
        if (!tracked.empty()) {
            text = QStringLiteral("Sel. Point: ") + ToQ(m_data.GetNameX()) + QLatin1Char(' ') +
                   ToQ(m_data.FormatX(tracked.front().x)) + QStringLiteral(", ") + ToQ(chart.GetNameY()) +
                   QLatin1Char(' ') + ToQ(chart.FormatY(tracked.front().y)) + QStringLiteral(", ");
        } else {
            text = QStringLiteral("Sel. N/A, ");
        }
        // The transform is the one that Render returned for this page, not the screen's. With 300
        // dots to a unit at 600 dots per inch the text gives 600 / 300 = 2 units per inch; a scale
        // that is not positive prints as a dash and avoids the division.
        const double pixelsPerUnit = transform.ScaleY() * chart.GetVerticalScale();
        const QString unitsPerInch = pixelsPerUnit > 0.0
                                         ? ToQ(CChart::DefaultFormat(dpi / pixelsPerUnit, chart.GetPrecisionY() + 1))
                                         : QStringLiteral("-");
        text += QStringLiteral("ScaleY = ") + unitsPerInch + QStringLiteral(" units/inch, MinY = ") +
                ToQ(chart.FormatY(chart.GetMinY())) + QStringLiteral(", MaxY = ") + ToQ(chart.FormatY(chart.GetMaxY()));
        if (!chart.HasPoints()) {
            // Bounds of no points are the largest doubles: nothing worth printing.
            text = QStringLiteral("Sel. N/A, ScaleY = - units/inch, MinY = -, MaxY = -");
        }
        painter.setFont(textFont);
        painter.drawText(QRectF(textLeft, y, page.width() - textLeft, line), Qt::AlignLeft | Qt::AlignVCenter, text);
        y += line * 1.3;
    }
    painter.restore();
}

// ---- images ----

QStringList CChartContainer::ImageFilters() {
    // Aliases of one encoder go into one entry.
    QMap<QString, QStringList> extensions;
    // The aliases jpg and jpeg meet under one key and give an entry such as "JPEG File (*.jpeg
    // *.jpg)".
    for (const QByteArray& format : QImageWriter::supportedImageFormats()) {
        const QString ext = QString::fromLatin1(format).toLower();
        QString name = ext;
        if (ext == QLatin1String("jpg")) {
            name = QStringLiteral("jpeg");
        } else if (ext == QLatin1String("tif")) {
            name = QStringLiteral("tiff");
        }
        extensions[name].append(QStringLiteral("*.") + ext);
    }
    QStringList filters;
    for (auto it = extensions.cbegin(); it != extensions.cend(); ++it) {
        const QString entry =
            it.key().toUpper() + QStringLiteral(" File (") + it.value().join(QLatin1Char(' ')) + QLatin1Char(')');
        // The map yields its keys in alphabetical order. BMP is moved to the front because
        // SaveChartsAsImage preselects the first filter and starts with the suffix bmp.
        if (it.key() == QLatin1String("bmp")) {
            filters.prepend(entry);
        } else {
            filters.append(entry);
        }
    }
    return filters;
}

QString CChartContainer::DataFolder(const QString& name, const QString& programFolder) {
    // An installed program (bin/ with the installed share/myrvex/ beside it) never writes into
    // its installation, even when it could, as root can.
    const bool installed = QFileInfo(QDir(programFolder).filePath(QStringLiteral("../share/myrvex"))).isDir();
    QString beside = QDir(programFolder).filePath(name);
    // The test of installed comes first, so that mkpath does not create a folder inside an
    // installation. mkpath also succeeds for a folder that exists, which may be read-only, hence
    // the separate test for writing.
    if (!installed && QDir().mkpath(beside) && QFileInfo(beside).isWritable()) {
        return beside;
    }
    QString user = QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath(name);
    QDir().mkpath(user);
    return user;
}

QString CChartContainer::ChartsFolder() {
    return DataFolder(QStringLiteral("Charts"), QCoreApplication::applicationDirPath());
}

QString CChartContainer::ImagesFolder() {
    return DataFolder(QStringLiteral("Images"), QCoreApplication::applicationDirPath());
}

// The file's suffix chooses the format and is compared in lower case, so "a.PNG" is written as
// png. A path without a suffix is refused, not given a default.
QString CChartContainer::SaveImageTo(const QString& path) const {
    const QString failed = QString::fromLatin1(MsgSaveImageFailed);
    if (path.isEmpty()) {
        return failed + QStringLiteral("Cannot get file path name");
    }
    const QByteArray suffix = QFileInfo(path).suffix().toLower().toLatin1();
    if (suffix.isEmpty() || !QImageWriter::supportedImageFormats().contains(suffix)) {
        return failed + QStringLiteral("Invalid Image Format");
    }
    // The picture is opaque; formats without alpha get the same pixels.
    const QImage image = RenderImage().convertToFormat(QImage::Format_RGB32);
    QImageWriter writer(path, suffix);
    if (!writer.write(image)) {
        return failed + QStringLiteral("Unknown Error");
    }
    return {};
}

// A selected chart is exported alone, even when it is hidden or has no points; without one, the
// visible charts that have points become the columns. The columns are pointers into m_data and are
// used only until the method returns.
QString CChartContainer::ExportCsvTo(const QString& path) const {
    const QString failed = QString::fromLatin1(MsgExportCsvFailed);
    if (path.isEmpty()) {
        return failed + QStringLiteral("Cannot get file path name");
    }
    std::vector<const CChart*> columns;
    if (const CChart* selected = m_data.FindChart(m_data.GetSelectedIdx()); selected != nullptr) {
        columns.push_back(selected);
    } else {
        for (const auto& [index, chart] : m_data.GetCharts()) {
            if (chart.IsVisible() && chart.GetPointCount() > 0) {
                columns.push_back(&chart);
            }
        }
    }
    if (columns.empty()) {
        return failed + QStringLiteral("No visible chart");
    }
    return WriteThrough(path, failed, [&columns](std::ostream& out) { ChartsCsv::Write(out, columns); });
}

// The common last step of both CSV exports. The callers' callbacks refer to their local variables,
// so write has to run before WriteText returns and must not be kept.
QString CChartContainer::WriteThrough(const QString& path, const QString& failed,
                                      const std::function<void(std::ostream&)>& write) const {
    if (m_fileIO == nullptr) {
        return failed + QString::fromLatin1(CChartFileIO::MsgUnavailable);
    }
    const std::string error = m_fileIO->WriteText(path.toStdString(), write);
    return error.empty() ? QString() : failed + QString::fromStdString(error);
}

// Returns an empty path for a cancelled dialog. The dialog adds csv to a name typed without a
// suffix; an answer from m_askSaveFile is taken as it comes.
QString CChartContainer::AskCsvPath(const QString& title) {
    const QStringList filters{QStringLiteral("CSV (*.csv)")};
    if (m_askSaveFile) {
        return m_askSaveFile(title, ChartsFolder(), filters, filters.front(), QStringLiteral("csv"));
    }
    QFileDialog dialog(this, title, ChartsFolder());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    if (dialog.exec() != QDialog::Accepted) {
        return {};
    }
    return dialog.selectedFiles().value(0);
}

QString CChartContainer::ExportStartCitiesCsvTo(const QString& path) const {
    const QString failed = QString::fromLatin1(MsgExportCsvFailed);
    // Fetched once into a local, so that the test for no data and the written file go by the same
    // counts.
    const std::vector<int64_t> counts = m_startCities ? m_startCities() : std::vector<int64_t>{};
    if (path.isEmpty() || counts.empty()) {
        return failed + (path.isEmpty() ? QStringLiteral("Cannot get file path name") : QStringLiteral("No data"));
    }
    return WriteThrough(path, failed, [&counts](std::ostream& out) { ChartsCsv::WriteStartCities(out, counts); });
}

void CChartContainer::ExportStartCitiesCsv() {
    const QString path = AskCsvPath(QStringLiteral("Export Start Cities as CSV"));
    if (path.isEmpty()) {
        return;
    }
    const QString error = ExportStartCitiesCsvTo(path);
    if (!error.isEmpty()) {
        Message(QMessageBox::Critical, error);
    }
}

// An empty path means Cancel and ends without a message. The columns are chosen in ExportCsvTo, so
// having no visible chart is reported only after the path was asked for.
void CChartContainer::ExportCsv() {
    const QString path = AskCsvPath(QStringLiteral("Export Data as CSV"));
    if (path.isEmpty()) {
        return;
    }
    const QString error = ExportCsvTo(path);
    if (!error.isEmpty()) {
        Message(QMessageBox::Critical, error);
    }
}

void CChartContainer::SaveChartsAsImage() {
    const QStringList filters = ImageFilters();
    if (filters.isEmpty()) {
        Message(QMessageBox::Critical,
                QString::fromLatin1(MsgSaveImageFailed) + QStringLiteral("Invalid Image Format"));
        return;
    }
    const QString folder = ImagesFolder();
    QString path;
    if (m_askSaveFile) {
        path = m_askSaveFile(QStringLiteral("Save As Image"), folder, filters, filters.front(), QStringLiteral("bmp"));
    } else {
        QFileDialog dialog(this, QStringLiteral("Save As Image"), folder);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setNameFilters(filters);
        dialog.selectNameFilter(filters.front());
        dialog.setDefaultSuffix(QStringLiteral("bmp"));
        // The default suffix follows the chosen filter, or a name typed without one would be saved
        // as bmp whatever the filter says. From "JPEG File (*.jpeg *.jpg)" the pattern takes the
        // first extension, jpeg.
        connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
            const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("\\*\\.(\\w+)")).match(filter);
            if (m.hasMatch()) {
                dialog.setDefaultSuffix(m.captured(1));
            }
        });
        if (dialog.exec() != QDialog::Accepted) {
            return;
        }
        path = dialog.selectedFiles().value(0);
        if (path.isEmpty()) {
            Message(QMessageBox::Critical,
                    QString::fromLatin1(MsgSaveImageFailed) + QStringLiteral("Cannot get file path name"));
            return;
        }
    }
    // An empty answer from m_askSaveFile counts as Cancel; the dialog's branch has dealt with its
    // own empty path by now.
    if (path.isEmpty()) {
        return;
    }
    const QString error = SaveImageTo(path);
    if (!error.isEmpty()) {
        Message(QMessageBox::Critical, error);
    }
}

// ---- charts file ----

int CChartContainer::SaveCharts(const QString& path, bool bAllCharts) {
    // Returns 1 when there is nothing to save for bAllCharts, 0 when the dialog was cancelled, and
    // otherwise what SaveContainer returns. A path that is given skips the dialog.
    if (!m_data.CanSave(bAllCharts)) {
        return 1;
    }
    QString target = path;
    if (target.isEmpty()) {
        const QString folder = ChartsFolder();
        const QStringList filters{QStringLiteral("XML Files (*.xml)")};
        if (m_askSaveFile) {
            target =
                m_askSaveFile(QStringLiteral("Save Charts"), folder, filters, filters.front(), QStringLiteral("xml"));
        } else {
            QFileDialog dialog(this, QStringLiteral("Save Charts"), folder);
            dialog.setAcceptMode(QFileDialog::AcceptSave);
            dialog.setNameFilters(filters);
            dialog.setDefaultSuffix(QStringLiteral("xml"));
            if (dialog.exec() == QDialog::Accepted) {
                target = dialog.selectedFiles().value(0);
            }
        }
        if (target.isEmpty()) {
            return 0;
        }
    }
    std::string message;
    const int result = CChartFileIO::SaveContainer(m_fileIO, m_data, target.toStdString(), bAllCharts, message);
    // The text is tested apart from the result, so whatever SaveContainer has to say is shown, and
    // the caller still gets the result.
    if (!message.empty()) {
        Message(QMessageBox::Critical, ToQ(message));
    }
    return result;
}

void CChartContainer::SaveChartsCommand() {
    // Tested first, so that the user is not asked for a file that cannot be written.
    if (m_fileIO == nullptr) {
        Message(QMessageBox::Critical, QString::fromLatin1(CChartFileIO::MsgUnavailable));
        return;
    }
    // The result 1 from a failed CanSave comes without a message, so the general one is shown
    // here. A cancelled dialog gives 0 and stays silent.
    if (SaveCharts(QString(), false) == 1) {
        Message(QMessageBox::Critical, QString::fromLatin1(MsgSaveFailed));
    }
}

// Reads the file into m_data. Only the result 0 renews the cursor, which depends on the tracking
// state, and the picture.
int CChartContainer::LoadCharts(const QString& path) {
    std::string message;
    const int result = CChartFileIO::LoadContainer(m_fileIO, m_data, path.toStdString(), message);
    if (!message.empty()) {
        Message(QMessageBox::Critical, ToQ(message));
    }
    if (result == 0) {
        UpdateCursor();
        update();
    }
    return result;
}
