/*
 * Restores the window's geometry and the axis values switch in the constructor and writes both in
 * Save. The charts are looked up by object name among the window's children, so the controls must
 * exist before this object is made. Settings are opened anew for each use, and the switch is also
 * written at every toggle.
 */
#include "app/CWindowMemory.h"

#include "app/MainLayout.h"
#include "controls/chart/CChartContainer.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QWidget>

#include <algorithm>
#include <memory>

namespace {

std::unique_ptr<QSettings> Open(const QString& file) {
    if (file.isEmpty()) {
        return std::make_unique<QSettings>(QStringLiteral("Myrvex"), QStringLiteral("Myrvex"));
    }
    return std::make_unique<QSettings>(file, QSettings::IniFormat);
}

const QString kGeometry = QStringLiteral("window/geometry");
const QString kAxisValues = QStringLiteral("charts/showAxisValues");

/** A geometry kept on a larger screen, or where no screen is now, is brought whole onto the
 *  screen the window lands on; one that fits stays as it was. The position is the frame's. */
void FitToScreen(QWidget* window) {
    if (window->isMaximized() || window->isFullScreen()) {
        return;
    }
    const QRect kept(window->pos(), window->size());
    // The centre decides the screen; it lies on none when, for example, a monitor has been
    // unplugged.
    const QScreen* screen = QGuiApplication::screenAt(kept.center());
    if (screen == nullptr) {
        screen = window->screen();
    }
    if (screen == nullptr) {
        return;
    }
    const QRect work = screen->availableGeometry();
    const QSize room = MainLayout::Room(work);
    if (room.isEmpty()) {
        return;
    }
    const QSize size = kept.size().boundedTo(room);
    // The size is bounded by the room first, so the upper limits cannot fall below the lower ones,
    // as std::clamp requires. On a work area from 0 to 1920 the room is 1904 wide, and a window
    // 1400 wide kept at x 800 moves to 504.
    const QPoint pos(std::clamp(kept.x(), work.left(), work.left() + room.width() - size.width()),
                     std::clamp(kept.y(), work.top(), work.top() + room.height() - size.height()));
    if (size != kept.size()) {
        window->resize(size);
    }
    if (pos != kept.topLeft()) {
        window->move(pos);
    }
}

} // namespace

CWindowMemory::CWindowMemory(QWidget* window, QString settingsFile)
    : m_window(window), m_file(std::move(settingsFile)) {
    const auto settings = Open(m_file);
    const QByteArray geometry = settings->value(kGeometry).toByteArray();
    if (!geometry.isEmpty() && m_window->restoreGeometry(geometry)) {
        FitToScreen(m_window);
    }
    if (auto* charts = m_window->findChild<CChartContainer*>(QStringLiteral("chartContainer"))) {
        // The kept value is set before the connection exists, so restoring it writes nothing back.
        // The handler copies the file name and does not need this object to stay alive.
        charts->ShowAxisValues(settings->value(kAxisValues, false).toBool());
        // Kept as soon as it is chosen, not only at a clean exit.
        QObject::connect(charts, &CChartContainer::axisValuesToggled, m_window,
                         [file = m_file](bool bShown) { Open(file)->setValue(kAxisValues, bShown); });
    }
}

void CWindowMemory::Save() const {
    const auto settings = Open(m_file);
    settings->setValue(kGeometry, m_window->saveGeometry());
    if (const auto* charts = m_window->findChild<CChartContainer*>(QStringLiteral("chartContainer"))) {
        settings->setValue(kAxisValues, charts->AreAxisValuesShown());
    }
}
