#pragma once

#include <QPointF>

#include <cstdint>

#include "engine/CVertex.h"

struct CMainControls;
class CDlgPlacement;
class QWidget;

/**
 * Manual placement of the cities: asks where the cities start ("Select initial cities placement"),
 * lays them out on the map in placement mode, and takes the dragged positions back when the map's
 * OK button or Apply ends it. Which run state follows is the window's business.
 */
class CPlacementController {
public:
    CPlacementController(const CMainControls& controls, CitiesTable& cities, QWidget* parent);
    // The dialog belongs to the parent window: a copy would share it.
    CPlacementController(const CPlacementController&) = delete;
    CPlacementController& operator=(const CPlacementController&) = delete;

    /** The placement dialog; "Use Existing Map" is offered when cities exist. False on Cancel. */
    bool Ask();
    /** Lays out the cities of the chosen start on the map in placement mode. citiesNum and extent
     *  are those of the colony built last, for "Use Existing Map". */
    void LayOut(int32_t citiesNum, float extent);
    /** The map is in placement mode. */
    bool IsPlacing() const;
    /** A double click at point hits the map's OK button during placement. */
    bool IsOkButton(QPointF point) const;
    /** Ends placement mode and takes the positions the map shows as the cities. */
    void TakePlacedCities();
    /** Leaves placement mode without taking the positions. */
    void Leave();

    /** The extent the map shows its cities at (Apply sets it with the map). */
    float MapExtent() const {
        return m_mapExtent;
    }
    void SetMapExtent(float extent) {
        m_mapExtent = extent;
    }

private:
    void EndMode();

    const CMainControls& m_c;
    CitiesTable& m_cities;
    CDlgPlacement* m_dlg = nullptr;
    float m_mapExtent = 0.0f;
};
