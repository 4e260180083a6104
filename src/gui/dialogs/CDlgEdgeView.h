#pragma once

#include "engine/CColony.h"

#include <QDialog>
#include <QPrintDialog>
#include <QString>

#include <functional>
#include <string>

class CStCities;
class CStEdgeView;
class QLabel;
class QPrinter;
class QPushButton;

/** "Print Edges": the platform's print dialog with the edge view's page range and a warning. */
class CDlgEdgePrint : public QPrintDialog {
    Q_OBJECT

public:
    static constexpr int IDD = 174;
    static constexpr int IDC_WARNING = 1134;

    /** Screen pages 1 ... cities + 1; the range starts on the current screen page (page + 2). */
    CDlgEdgePrint(QPrinter* printer, QWidget* parent, const QString& warning, int32_t cities, int32_t page);
};

/**
 * "Edge View": one ant of a graph snapshot page by page. Page -1 shows the ant's description and
 * its tour on a map (or, with "View As Table", the table of its walked edges); page k the table of
 * city k's out-edges. Prints the pages, and forwards the save request to its owner.
 */
class CDlgEdgeView : public QDialog {
    Q_OBJECT

public:
    static constexpr int IDD = 162;
    static constexpr int IDC_FIRST = 1125;
    static constexpr int IDC_PREV = 1126;
    static constexpr int IDC_TABLE = 1127;
    static constexpr int IDC_NEXT = 1128;
    static constexpr int IDC_LAST = 1129;
    static constexpr int IDC_MAP = 1130;
    static constexpr int IDC_TEXT = 1131;
    static constexpr int IDC_PRINT = 1132;
    static constexpr int IDC_AS_TABLE = 1135;
    static constexpr int IDC_SAVE = 1137;

    /** What the print dialog chose: all pages, a range of screen pages (from 1) or the current one. */
    struct PrintChoice {
        enum Range { All, Pages, Current } range = All;
        int32_t from = 1;
        int32_t to = 1;
    };
    /** Sets the printer up for printing (the print dialog by default); false prints nothing. */
    using PrintSetup = std::function<bool(QPrinter& printer, PrintChoice& choice, const QString& warning)>;

    explicit CDlgEdgeView(QWidget* owner);

    /** Shows the ant with this index of the snapshot: texts, map, table data; the path page. */
    void ShowAntGraph(int32_t index, const CColony& snapshot, const std::string& entry, const std::string& params);
    /** The path page: the map and text, or the path table in path-table mode. */
    void ShowPathPage();
    /** Shows the hidden window again on its current page. */
    void Redisplay();
    /** Enables the page buttons: 1 first, 2 previous, 4 next, 8 last; "View As Table" without 1. */
    void ApplyFlags(int32_t flags);
    /** Goes to a city's page with the table showing (a map click, the snapshot's new source). */
    void GoToCity(int32_t city);

    void First();
    void Previous();
    void Next();
    void Last();
    void ViewAsTable(bool checked);
    /** The print button: the print dialog, then the chosen screen pages. */
    void PrintEdges();
    /** Prints the chosen screen pages; returns the paper pages printed (0 when nothing). */
    int32_t PrintTo(QPrinter& printer, const PrintChoice& choice);

    void SetPrintSetup(PrintSetup setup) {
        m_printSetup = std::move(setup);
    }
    CStEdgeView* Table() const {
        return m_table;
    }
    CStCities* Map() const {
        return m_map;
    }
    int32_t Flags() const {
        return m_flags;
    }
    int32_t AntIndex() const {
        return m_antIndex;
    }

    void accept() override;
    void reject() override;

signals:
    /** The save button (1137): the owner saves the snapshot. */
    void saveRequested();
    /** OK, Cancel or the close box. */
    void closedByUser();

private:
    void ShowTable();
    void ShowTextAndMap();

    PrintSetup m_printSetup;
    int32_t m_flags = 12;
    int32_t m_antIndex = -1;
    QString m_text;
    QPushButton* m_btnFirst = nullptr;
    QPushButton* m_btnPrev = nullptr;
    QPushButton* m_btnNext = nullptr;
    QPushButton* m_btnLast = nullptr;
    QPushButton* m_btnPrint = nullptr;
    QPushButton* m_btnAsTable = nullptr;
    QLabel* m_lblAsTable = nullptr;
    QPushButton* m_btnSave = nullptr;
    CStEdgeView* m_table = nullptr;
    CStCities* m_map = nullptr;
    QLabel* m_textLabel = nullptr;
};
