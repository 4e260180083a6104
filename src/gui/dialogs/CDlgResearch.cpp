/*
 * Edits the options that make the colony depart from the plain algorithms: candidates, local
 * search with its neighbour list size, and the Min-Max trails. DoModal does the whole round trip,
 * loading the widgets from the process settings, running the dialog and writing back only after
 * OK. The combo boxes use the list index as the stored kind. MarkText is independent of the
 * widgets and turns a set of settings into a short label naming the options in use.
 */
#include "dialogs/CDlgResearch.h"
#include "context/AppContext.h"

#include "engine/CASTravelBase.h"
#include "engine/CMMASTravel.h"
#include "engine/LocalSearch.h"
#include "params/ProcessSettings.h"
#include "params/ParamTables.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

CDlgResearch::CDlgResearch(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Research options"));
    auto* form = new QFormLayout;
    m_candidates = new QSpinBox(this);
    m_candidates->setObjectName(QStringLiteral("spnCandidates"));
    // The largest colony a graph file may bring; more than the cities means every city.
    m_candidates->setRange(static_cast<int>(Params::Candidates.Lo), 1000);
    // Qt shows this text in place of the number while the box is at its minimum.
    m_candidates->setSpecialValueText(QStringLiteral("every city"));
    m_candidates->setToolTip(QString::fromUtf8(Params::Candidates.Help));
    form->addRow(QStringLiteral("Candidates:"), m_candidates);
    m_localSearch = new QComboBox(this);
    m_localSearch->setObjectName(QStringLiteral("cmbLocalSearch"));
    // Added in ascending order so that the index equals the kind. This relies on LS_NONE being 0,
    // and the trails list below relies on the same for MMAS_TRAILS_AUTO.
    for (int32_t kind = LS_NONE; kind <= LS_3OPT; ++kind) {
        m_localSearch->addItem(QString::fromUtf8(LocalSearchName(kind)));
    }
    m_localSearch->setToolTip(QString::fromUtf8(Params::LocalSearch.Help));
    form->addRow(QStringLiteral("Local search:"), m_localSearch);
    m_neighbours = new QSpinBox(this);
    m_neighbours->setObjectName(QStringLiteral("spnLsNeighbours"));
    m_neighbours->setRange(static_cast<int>(Params::LsNeighbours.Lo), static_cast<int>(Params::LsNeighbours.Hi));
    m_neighbours->setToolTip(QString::fromUtf8(Params::LsNeighbours.Help));
    form->addRow(QStringLiteral("Neighbour list size:"), m_neighbours);
    m_trails = new QComboBox(this);
    m_trails->setObjectName(QStringLiteral("cmbMmasTrails"));
    for (int32_t kind = MMAS_TRAILS_AUTO; kind <= MMAS_TRAILS_BEST_TOUR; ++kind) {
        m_trails->addItem(QString::fromUtf8(CMMASTravel::TrailsName(kind)));
    }
    m_trails->setToolTip(QString::fromUtf8(Params::MmasTrails.Help));
    form->addRow(QStringLiteral("Min-Max trails:"), m_trails);
    auto* note = new QLabel(QStringLiteral("Off by default: with these options the colony no longer runs the\n"
                                           "algorithms exactly as defined. The local search needs distances\n"
                                           "that are the same both ways. Min-Max trails: auto keeps the\n"
                                           "levels of the Min-Max dialog without a local search and takes\n"
                                           "them from the best tour, with restarts, while one runs."),
                            this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("buttons"));
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("ok"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_localSearch, &QComboBox::currentIndexChanged, this,
            [this](int index) { m_neighbours->setEnabled(index != LS_NONE); });
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(note);
    layout->addWidget(buttons);
}

int CDlgResearch::DoModal() {
    const ProcessSettings& s = Settings();
    // A spin box limits what it is given: a stored 5000 shows as 1000, and OK then stores 1000.
    m_candidates->setValue(s.Candidates);
    // An index outside the list would clear the selection, so an unknown kind falls back to
    // LS_NONE here, and unknown trails to MMAS_TRAILS_AUTO below.
    m_localSearch->setCurrentIndex(s.LocalSearch >= LS_NONE && s.LocalSearch <= LS_3OPT ? s.LocalSearch : LS_NONE);
    m_neighbours->setValue(s.LsNeighbours);
    // Needed besides the signal, which fires only when the index changes. On a first opening with
    // LS_NONE the list already stands there, and the neighbour box would stay enabled.
    m_neighbours->setEnabled(m_localSearch->currentIndex() != LS_NONE);
    m_trails->setCurrentIndex(
        s.MmasTrails >= MMAS_TRAILS_AUTO && s.MmasTrails <= MMAS_TRAILS_BEST_TOUR ? s.MmasTrails : MMAS_TRAILS_AUTO);
    if (exec() != QDialog::Accepted) {
        return kDialogCancel;
    }
    ProcessSettings& live = Settings();
    live.Candidates = m_candidates->value();
    live.LocalSearch = m_localSearch->currentIndex();
    // Stored even while the box is disabled, so the list size survives a time without local
    // search.
    live.LsNeighbours = m_neighbours->value();
    live.MmasTrails = m_trails->currentIndex();
    return kDialogOk;
}

// Joins the parts that apply with commas and puts "Research: " in front. With 20 candidates, no
// local search and automatic trails the result is "Research: candidates 20"; with no candidate
// limit either, it is empty.
QString CDlgResearch::MarkText(const ProcessSettings& s) {
    QString text;
    if (s.Candidates > 0) {
        text = QStringLiteral("candidates %1").arg(s.Candidates);
    }
    if (s.LocalSearch != LS_NONE) {
        // The separator is added only when a part already stands before this one, so the text
        // never starts with a comma. The list size appears only here, since it matters only with a
        // local search.
        text += (text.isEmpty() ? QString() : QStringLiteral(", ")) +
                QString::fromUtf8(LocalSearchName(s.LocalSearch)) +
                QStringLiteral(" (%1 neighbours)").arg(s.LsNeighbours);
    }
    // Auto follows the local search, so a local search or a chosen kind says which one runs.
    if (s.LocalSearch != LS_NONE || s.MmasTrails != MMAS_TRAILS_AUTO) {
        // Asks AdaptiveTrails instead of naming the stored kind, so that auto is reported as what
        // it amounts to under these settings.
        text += (text.isEmpty() ? QString() : QStringLiteral(", ")) + QStringLiteral("Min-Max trails ") +
                QString::fromLatin1(CMMASTravel::AdaptiveTrails(s) ? "adaptive" : "fixed");
    }
    return text.isEmpty() ? text : QStringLiteral("Research: ") + text;
}
