/*
 * Runs manual placement as a sequence: Ask stores the choice in the dialog, LayOut reads it back
 * and puts the map in placement mode, and TakePlacedCities or Leave ends that mode. The mode flag
 * lives in the map, not here. The city table belongs to the caller and is changed in place.
 */
#include "app/CPlacementController.h"
#include "context/AppContext.h"

#include "dialogs/CDlgPlacement.h"
#include "app/MainLayout.h"
#include "controls/slider/CSliderGdiCtrl.h"
#include "engine/CityPlacement.h"
#include "engine/RandomEngines.h"
#include "views/CStCities.h"

#include <algorithm>

CPlacementController::CPlacementController(const CMainControls& controls, CitiesTable& cities, QWidget* parent)
    : m_c(controls), m_cities(cities), m_dlg(new CDlgPlacement(parent)) {}

bool CPlacementController::Ask() {
    m_dlg->SetCitiesExist(!m_cities.empty());
    return m_dlg->exec() == QDialog::Accepted;
}

void CPlacementController::LayOut(int32_t citiesNum, float extent) {
    const int choice = m_dlg->GetChoice();
    CStCities* map = m_c.map;
    const int32_t n =
        choice == CDlgPlacement::UseExisting ? citiesNum : static_cast<int32_t>(m_c.sldCitiesNum->GetValue());
    const auto e = static_cast<float>(m_c.sldExtent->GetValue());
    float shownExtent = e;
    if (choice == CDlgPlacement::UseExisting) {
        // Existing cities are never shown at an extent smaller than their own. With cities built
        // at 100, a slider at 50 is moved up to 100, while a slider at 200 stays and the labels
        // are dropped.
        shownExtent = std::max(e, extent);
        if (static_cast<float>(m_c.sldExtent->GetValue()) != shownExtent) {
            m_c.sldExtent->SetValue(shownExtent);
        }
        if (e > extent) {
            map->m_labels.clear();
        }
    } else {
        map->m_labels.clear();
    }
    bool kept = false;
    if (choice == CDlgPlacement::Automatic) {
        AutomaticPlacement(m_cities, n, shownExtent);
    } else if (choice == CDlgPlacement::Random) {
        RandomPlacement(m_cities, n, shownExtent, Engines().Cities);
    } else {
        for (auto& [key, city] : m_cities) {
            city.visited = false;
        }
        kept = true;
    }
    // The map keeps its current layout only if the cities were kept and the extent is unchanged.
    // The comparison needs the previous extent, so m_mapExtent is updated after it.
    if (!(kept && m_mapExtent == shownExtent)) {
        map->m_state = CStCities::StateLayout;
    }
    map->SetCities(shownExtent, m_cities);
    m_mapExtent = shownExtent;
    map->m_placementMode = 1;
    map->update();
}

bool CPlacementController::IsPlacing() const {
    return m_c.map->m_placementMode == 1;
}

bool CPlacementController::IsOkButton(QPointF point) const {
    return IsPlacing() && m_c.map->m_okRect.contains(point);
}

void CPlacementController::EndMode() {
    CStCities* map = m_c.map;
    map->releaseMouse();
    map->ClearSelection();
    map->m_state = CStCities::StateLaidOut;
    map->m_placementMode = 0;
}

void CPlacementController::TakePlacedCities() {
    CitiesTable placed;
    // Positions are read into a separate table while the map is still in placement mode, then
    // replace the caller's cities.
    m_c.map->ReadBackCities(placed);
    m_cities = std::move(placed);
    EndMode();
}

void CPlacementController::Leave() {
    // Outside placement this does nothing, so the map's state and selection stay untouched.
    if (IsPlacing()) {
        EndMode();
        m_c.map->update();
    }
}
