#include "app/CWindowMemory.h"

#include "controls/chart/CChartContainer.h"

#include <QSettings>
#include <QWidget>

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

} // namespace

CWindowMemory::CWindowMemory(QWidget* window, QString settingsFile)
    : m_window(window), m_file(std::move(settingsFile)) {
    const auto settings = Open(m_file);
    const QByteArray geometry = settings->value(kGeometry).toByteArray();
    if (!geometry.isEmpty()) {
        m_window->restoreGeometry(geometry);
    }
    if (auto* charts = m_window->findChild<CChartContainer*>(QStringLiteral("chartContainer"))) {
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
