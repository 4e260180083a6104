#pragma once

#include <QDialog>

class QRadioButton;

/** "Select initial cities placement": automatic, random or the existing map, for manual placement. */
class CDlgPlacement : public QDialog {
    Q_OBJECT

public:
    static constexpr int IDD = 138;
    enum Choice { Automatic = 0, Random = 1, UseExisting = 2 };
    /** Width beside the title for the title bar's icon and buttons. */
    static constexpr int TitleBarExtra = 150;

    explicit CDlgPlacement(QWidget* parent = nullptr);

    /** The choice, kept between openings; it starts at Random. */
    int GetChoice() const {
        return m_choice;
    }
    /** "Use Existing Map" is offered only when cities exist. */
    void SetCitiesExist(bool exist) {
        m_bCitiesExist = exist;
    }

    /** Shows the dialog modally with the current choice and flag; the choice changes on OK only. */
    int exec() override;
    void accept() override;

private:
    int m_choice = Random;
    bool m_bCitiesExist = false;
    QRadioButton* m_radios[3] = {};
};
