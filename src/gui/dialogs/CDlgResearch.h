#pragma once

#include <QDialog>
#include <QString>

struct ProcessSettings;
class QComboBox;
class QSpinBox;

/**
 * "Research options": candidate lists of the choice rule, the local search applied to every
 * ant's tour and the Min-Max trail management, off by default. OK stores them into the process-wide settings; Cancel
 * stores nothing.
 */
class CDlgResearch : public QDialog {
    Q_OBJECT

public:
    explicit CDlgResearch(QWidget* parent);

    /** Shows the dialog with the current settings; returns kDialogOk or kDialogCancel. */
    int DoModal();

    /** The status bar's mark of options in use ("Research: ..."), empty when all are off. */
    static QString MarkText(const ProcessSettings& s);

private:
    QSpinBox* m_candidates = nullptr;
    QComboBox* m_localSearch = nullptr;
    QSpinBox* m_neighbours = nullptr;
    QComboBox* m_trails = nullptr;
};
