// The five algorithm parameter dialogs (all CDlgParamBase) and the hook that opens them.

#include "DlgTestUtil.h"
#include "TestContext.h"

#include "engine/CAlgRegistry.h"
#include "params/ProcessSettings.h"
#include "dialogs/CDlgACS.h"
#include "dialogs/CDlgBWAS.h"
#include "dialogs/CDlgEAS.h"
#include "dialogs/CDlgMMAS.h"
#include "dialogs/CDlgRAS.h"
#include "dialogs/EditParamsHook.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>

#include <functional>
#include <memory>

using namespace dlgtest;
using SliderGdi::CSliderGdiCtrl;

namespace {

// Turns the kind named in a data row into a dialog, seen through the common base class. A kind
// that no branch matches gives the ACS dialog, so a new kind needs its own branch above the last
// return.
std::unique_ptr<CDlgParamBase> MakeDialog(const QString& kind) {
    if (kind == QLatin1String("EAS")) {
        return std::make_unique<CDlgEAS>();
    }
    if (kind == QLatin1String("RAS")) {
        return std::make_unique<CDlgRAS>();
    }
    if (kind == QLatin1String("MMAS")) {
        return std::make_unique<CDlgMMAS>();
    }
    if (kind == QLatin1String("BWAS")) {
        return std::make_unique<CDlgBWAS>();
    }
    return std::make_unique<CDlgACS>();
}

/** The setting a slider edits, read as a double. */
double SettingOf(const QString& name) {
    const ProcessSettings& s = Settings();
    // The map is built anew at each call, so it holds the values of that moment. The whole numbers
    // among them are widened to double, which lets one data column serve every slider. The two
    // settings edited by lists, MmasUpdateMode and AcsPherSource, aren't here.
    const std::map<QString, double> values = {
        {QStringLiteral("EasFactor"), s.EasFactor},
        {QStringLiteral("RasNmb"), s.RasNmb},
        {QStringLiteral("RasFactor"), s.RasFactor},
        {QStringLiteral("MmasMinPher"), s.MmasMinPher},
        {QStringLiteral("MmasMaxPher"), s.MmasMaxPher},
        {QStringLiteral("MmasPeriodUpdate"), s.MmasPeriodUpdate},
        {QStringLiteral("BwasFactor"), s.BwasFactor},
        {QStringLiteral("BwasEvapFactor"), s.BwasEvapFactor},
        {QStringLiteral("AcsLocEvapFactor"), s.AcsLocEvapFactor},
        {QStringLiteral("AcsRndSelTrsh"), s.AcsRndSelTrsh},
    };
    // An unknown name throws here instead of giving a 0 that a test might accept.
    return values.at(name);
}

// Covers the settings of the five dialogs together, so a dialog that writes into another
// algorithm's settings is noticed as well. The comparison is exact, and a value that is not a
// number would never count as equal.
bool SameSettings(const ProcessSettings& a, const ProcessSettings& b) {
    return a.EasFactor == b.EasFactor && a.RasNmb == b.RasNmb && a.RasFactor == b.RasFactor &&
           a.MmasMinPher == b.MmasMinPher && a.MmasMaxPher == b.MmasMaxPher && a.MmasUpdateMode == b.MmasUpdateMode &&
           a.MmasPeriodUpdate == b.MmasPeriodUpdate && a.BwasFactor == b.BwasFactor &&
           a.BwasEvapFactor == b.BwasEvapFactor && a.AcsLocEvapFactor == b.AcsLocEvapFactor &&
           a.AcsRndSelTrsh == b.AcsRndSelTrsh && a.AcsPherSource == b.AcsPherSource;
}

} // namespace

// Many tests run once for each dialog or slider from a data table and reach the dialog through the
// base class. They share one cycle: show() loads the controls from Settings(), keys or the mouse
// change the controls, and closing by OK writes them back.
class tst_CDlgParamBase : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void captionsAndGroups_data();
    void captionsAndGroups();
    void sliders_data();
    void sliders();
    void okStoresWhatTheKeysSet_data();
    void okStoresWhatTheKeysSet();
    void okStoresAMouseDrag();
    void cancelStoresNothing_data();
    void cancelStoresNothing();
    void everyOpeningReloads();
    void storedValueOutsideRangeIsRefused();
    void mmasPeriodFollowsTheMode();
    void mmasLevelsKeepTheirGap();
    void listsAreStored();
    void editParamsOpensTheRightDialog();
    void antSystemHasNoDialog();
    void gallery();
};

// The defaults restored here are what the expected values in the tables start from, and what
// ProcessSettings{} is compared with.
void tst_CDlgParamBase::init() {
    ResetProcessSettings();
}

void tst_CDlgParamBase::cleanup() {
    ResetProcessSettings();
}

// An empty group list is a check too: such a dialog must have no group box at all.
void tst_CDlgParamBase::captionsAndGroups_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("templateId");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("groups");
    QTest::newRow("EAS") << "EAS" << 131 << "Elitist Ant System Parameterr" << QStringList();
    QTest::newRow("RAS") << "RAS" << 132 << "Number of Ranked Ants" << QStringList();
    QTest::newRow("MMAS") << "MMAS" << 133 << "Min-Max Pheromone Levels"
                          << QStringList{QStringLiteral("Set Min and Max Pheromone Levels"),
                                         QStringLiteral("Ant for Pheromone Update")};
    QTest::newRow("BWAS") << "BWAS" << 135 << "Worst Ant Evaporation Factor" << QStringList();
    QTest::newRow("ACS") << "ACS" << 134 << "Ant Colony Local Evaporation and q"
                         << QStringList{QStringLiteral("To Update Use...")};
}

void tst_CDlgParamBase::captionsAndGroups() {
    QFETCH(QString, kind);
    QFETCH(int, templateId);
    QFETCH(QString, caption);
    QFETCH(QStringList, groups);
    auto dlg = MakeDialog(kind);
    QCOMPARE(dlg->windowTitle(), caption);
    QCOMPARE(dlg->TemplateId(), templateId);
    QStringList titles;
    // The titles are compared in the order the boxes are found, so swapping two boxes in a dialog
    // fails the test.
    for (const QGroupBox* box : dlg->findChildren<QGroupBox*>()) {
        titles << box->title();
    }
    QCOMPARE(titles, groups);
}

// Control ids repeat between dialogs, such as 1025 in RAS, MMAS and ACS, so a slider is looked up
// by its object name and the id is just compared. The value column holds the default setting.
void tst_CDlgParamBase::sliders_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("ctrlId");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("precision");
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<double>("value");
    // Typed as int because a streamed value must have exactly the type its column was declared
    // with.
    const int d = SliderGdi::SliderTypeDouble;
    const int i = SliderGdi::SliderTypeInt;
    QTest::newRow("EAS factor") << "EAS"
                                << "EasFactor" << 1024 << "EAS FACTOR" << d << 3 << 0.0 << 10.0 << 1.0;
    QTest::newRow("RAS nmb") << "RAS"
                             << "RasNmb" << 1025 << "RANKED ANTS" << i << 0 << 2.0 << 10.0 << 6.0;
    QTest::newRow("RAS factor") << "RAS"
                                << "RasFactor" << 1026 << "RAS FACTOR" << d << 3 << 0.01 << 10.0 << 1.0;
    QTest::newRow("MMAS min") << "MMAS"
                              << "MmasMinPher" << 1026 << "MIN PHEROMONE" << d << 3 << 0.0 << 5.5 << 0.0;
    // The two pheromone ranges are shifted against each other: MIN ends at 5.5 and MAX starts at
    // 0.1. mmasLevelsKeepTheirGap() relies on these ends.
    QTest::newRow("MMAS max") << "MMAS"
                              << "MmasMaxPher" << 1025 << "MAX PHEROMONE" << d << 3 << 0.1 << 6.0 << 5.0;
    QTest::newRow("MMAS period") << "MMAS"
                                 << "MmasPeriodUpdate" << 1027 << "Period to Use Best Ant" << i << 0 << 2.0 << 25.0
                                 << 2.0;
    QTest::newRow("BWAS factor") << "BWAS"
                                 << "BwasFactor" << 1030 << "WAS FACTOR" << d << 3 << 0.01 << 1.0 << 1.0;
    QTest::newRow("BWAS evap") << "BWAS"
                               << "BwasEvapFactor" << 1029 << "WORST ANT EVAP" << d << 3 << 0.0 << 5.0 << 0.5;
    QTest::newRow("ACS evap") << "ACS"
                              << "AcsLocEvapFactor" << 1027 << "LOCAL EVAP RATE" << d << 3 << 0.0 << 0.8 << 0.1;
    QTest::newRow("ACS q0") << "ACS"
                            << "AcsRndSelTrsh" << 1025 << "THRESHOLD Q" << d << 3 << 0.0 << 1.0 << 0.5;
}

void tst_CDlgParamBase::sliders() {
    QFETCH(QString, kind);
    QFETCH(QString, name);
    QFETCH(int, ctrlId);
    QFETCH(QString, caption);
    QFETCH(int, type);
    QFETCH(int, precision);
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    QFETCH(double, value);
    auto dlg = MakeDialog(kind);
    // The values are loaded on opening; without it the last check would see whatever the slider
    // was built with.
    dlg->show();
    CSliderGdiCtrl* s = Slider(dlg.get(), name);
    QVERIFY(s != nullptr);
    QCOMPARE(s->CtrlID(), ctrlId);
    QCOMPARE(s->Caption(), caption);
    QCOMPARE(s->ValueType(), type);
    QCOMPARE(s->Precision(), precision);
    QCOMPARE(s->Minimum(), minimum);
    QCOMPARE(s->Maximum(), maximum);
    QCOMPARE(s->GetValue(), value);
}

// Each row starts from the default setting. A step is 0.001 for a fractional slider and 1 for a
// whole number, so three steps right give 1.003 and two steps left turn 6 ants into 4. Page keys
// move ten steps, and Page Down goes up: twice from 0 gives 0.02. Home and End go to the ends of
// the range.
void tst_CDlgParamBase::okStoresWhatTheKeysSet_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("times");
    QTest::addColumn<double>("stored");
    // The key is cast to int to match its column; the test casts it back to Qt::Key.
    QTest::newRow("EAS right") << "EAS"
                               << "EasFactor" << int(Qt::Key_Right) << 3 << 1.003;
    QTest::newRow("RAS nmb end") << "RAS"
                                 << "RasNmb" << int(Qt::Key_End) << 1 << 10.0;
    QTest::newRow("RAS nmb left") << "RAS"
                                  << "RasNmb" << int(Qt::Key_Left) << 2 << 4.0;
    QTest::newRow("RAS factor home") << "RAS"
                                     << "RasFactor" << int(Qt::Key_Home) << 1 << 0.01;
    QTest::newRow("MMAS min page down") << "MMAS"
                                        << "MmasMinPher" << int(Qt::Key_PageDown) << 2 << 0.02;
    QTest::newRow("MMAS max page up") << "MMAS"
                                      << "MmasMaxPher" << int(Qt::Key_PageUp) << 1 << 4.99;
    QTest::newRow("BWAS factor left") << "BWAS"
                                      << "BwasFactor" << int(Qt::Key_Left) << 1 << 0.999;
    QTest::newRow("BWAS evap end") << "BWAS"
                                   << "BwasEvapFactor" << int(Qt::Key_End) << 1 << 5.0;
    QTest::newRow("ACS evap end") << "ACS"
                                  << "AcsLocEvapFactor" << int(Qt::Key_End) << 1 << 0.8;
    QTest::newRow("ACS q0 left") << "ACS"
                                 << "AcsRndSelTrsh" << int(Qt::Key_Left) << 1 << 0.499;
}

void tst_CDlgParamBase::okStoresWhatTheKeysSet() {
    QFETCH(QString, kind);
    QFETCH(QString, name);
    QFETCH(int, key);
    QFETCH(int, times);
    QFETCH(double, stored);
    auto dlg = MakeDialog(kind);
    dlg->show();
    QVERIFY(QTest::qWaitForWindowExposed(dlg.get()));
    // Read before the key is pressed, so the next check can tell a value stored too early.
    const double before = SettingOf(name);
    Key(Slider(dlg.get(), name), Qt::Key(key), times);
    // Nothing is stored before OK.
    QCOMPARE(SettingOf(name), before);
    // Widens that check from the one setting to those of all five dialogs.
    QVERIFY(SameSettings(Settings(), ProcessSettings{}));
    ClickOk(dlg.get());
    QVERIFY(!dlg->isVisible());
    QCOMPARE(dlg->result(), int(QDialog::Accepted));
    // QCOMPARE allows a tiny relative difference between doubles, so a value reached by adding
    // steps needn't match the literal to the last bit.
    QCOMPARE(SettingOf(name), stored);
}

// Uses both ways the mouse can change a value, dragging the thumb and clicking the channel, on two
// sliders of one dialog. That also shows that OK stores more than the slider touched last.
void tst_CDlgParamBase::okStoresAMouseDrag() {
    CDlgBWAS dlg;
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    CSliderGdiCtrl* evap = Slider(&dlg, QStringLiteral("BwasEvapFactor"));
    // Past the right end of the track the value stops at the maximum.
    DragThumbTo(evap, evap->width() + 50);
    CSliderGdiCtrl* factor = Slider(&dlg, QStringLiteral("BwasFactor"));
    // The layout has to be up to date before the track is measured, or the click could miss its
    // middle.
    factor->EnsureLayout();
    ClickChannelAt(factor, factor->TrackRect().left() + factor->TrackRect().width() / 2);
    const double clicked = factor->GetValue();
    // The middle of the range 0.01 to 1 is about 0.505. The pixel hit depends on the width of the
    // slider, so a window is checked here, and the value actually reached is compared after OK.
    QVERIFY(clicked > 0.4 && clicked < 0.6);
    ClickOk(&dlg);
    QCOMPARE(Settings().BwasEvapFactor, 5.0);
    QCOMPARE(Settings().BwasFactor, clicked);
}

// Two rows for each of the five dialogs, one for the Cancel button and one for closing the window.
// Both ways out must behave the same.
void tst_CDlgParamBase::cancelStoresNothing_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("closeBox");
    for (const char* kind : {"EAS", "RAS", "MMAS", "BWAS", "ACS"}) {
        QTest::addRow("%s cancel", kind) << QString::fromLatin1(kind) << false;
        QTest::addRow("%s close box", kind) << QString::fromLatin1(kind) << true;
    }
}

void tst_CDlgParamBase::cancelStoresNothing() {
    QFETCH(QString, kind);
    QFETCH(bool, closeBox);
    auto dlg = MakeDialog(kind);
    dlg->show();
    QVERIFY(QTest::qWaitForWindowExposed(dlg.get()));
    // The controls are found by type, so a slider added to a dialog is covered without a change
    // here. A disabled one ignores the key.
    for (CSliderGdiCtrl* s : dlg->findChildren<CSliderGdiCtrl*>()) {
        Key(s, Qt::Key_End);
    }
    for (QComboBox* list : dlg->findChildren<QComboBox*>()) {
        // Moves a list off its first entry, so that the lists have a change to discard too.
        QTest::keyClick(list, Qt::Key_Down);
    }
    if (closeBox) {
        dlg->close();
    } else {
        ClickCancel(dlg.get());
    }
    QVERIFY(!dlg->isVisible());
    QCOMPARE(dlg->result(), int(QDialog::Rejected));
    QVERIFY(SameSettings(Settings(), ProcessSettings{}));
}

// One dialog object is opened several times, since the hook keeps its dialogs and shows them
// again. The first round leaves 7 in the slider; the next opening must bring back the stored 6.
void tst_CDlgParamBase::everyOpeningReloads() {
    CDlgRAS dlg;
    dlg.show();
    Key(Slider(&dlg, QStringLiteral("RasNmb")), Qt::Key_Right);
    ClickCancel(&dlg);
    // A cancelled opening leaves nothing behind in the controls either.
    dlg.show();
    QCOMPARE(Slider(&dlg, QStringLiteral("RasNmb"))->GetValue(), 6.0);
    ClickCancel(&dlg);
    // Changes the settings behind the closed dialog. The new values must show at the next opening,
    // and OK must store them unchanged.
    Settings().RasNmb = 3;
    Settings().RasFactor = 2.5;
    dlg.show();
    QCOMPARE(Slider(&dlg, QStringLiteral("RasNmb"))->GetValue(), 3.0);
    QCOMPARE(Slider(&dlg, QStringLiteral("RasFactor"))->GetValue(), 2.5);
    ClickOk(&dlg);
    QCOMPARE(Settings().RasNmb, 3);
    QCOMPARE(Settings().RasFactor, 2.5);
}

// Such a value is dropped, not moved to the nearest end: 50 ants give the default 6 and not the
// maximum 10, and a factor of -4 gives 1 and not 0.01. The range itself isn't stretched to fit.
void tst_CDlgParamBase::storedValueOutsideRangeIsRefused() {
    CDlgRAS dlg;
    // From a file: far outside the ranges the dialog offers.
    Settings().RasNmb = 50;
    Settings().RasFactor = -4.0;
    dlg.show();
    CSliderGdiCtrl* nmb = Slider(&dlg, QStringLiteral("RasNmb"));
    CSliderGdiCtrl* factor = Slider(&dlg, QStringLiteral("RasFactor"));
    QCOMPARE(nmb->GetValue(), 6.0);
    QCOMPARE(nmb->Maximum(), 10.0);
    QCOMPARE(factor->GetValue(), 1.0);
    QCOMPARE(factor->Minimum(), 0.01);
    ClickOk(&dlg);
    QCOMPARE(Settings().RasNmb, 6);
    QCOMPARE(Settings().RasFactor, 1.0);

    // A later refusal keeps what the previous opening showed.
    Settings().RasNmb = 4;
    dlg.show();
    ClickOk(&dlg);
    Settings().RasNmb = 0;
    dlg.show();
    QCOMPARE(nmb->GetValue(), 4.0);
    ClickOk(&dlg);
    QCOMPARE(Settings().RasNmb, 4);

    // Not a number is refused too.
    CDlgACS acs;
    // Every ordered comparison with this value is false, so a test for "below the minimum or above
    // the maximum" alone would let it through.
    Settings().AcsRndSelTrsh = std::numeric_limits<double>::quiet_NaN();
    acs.show();
    ClickOk(&acs);
    QCOMPARE(Settings().AcsRndSelTrsh, 0.5);
}

// The period has a meaning just for the last mode, which switches between two ants, so its slider
// is enabled for that one and disabled for the other three. The test visits all four modes.
void tst_CDlgParamBase::mmasPeriodFollowsTheMode() {
    CDlgMMAS dlg;
    dlg.show();
    auto* mode = dlg.findChild<QComboBox*>(QStringLiteral("MmasUpdateMode"));
    CSliderGdiCtrl* period = Slider(&dlg, QStringLiteral("MmasPeriodUpdate"));
    QCOMPARE(mode->count(), 4);
    QCOMPARE(mode->itemText(0), QStringLiteral("Best Ant for Each Iteration"));
    QCOMPARE(mode->itemText(1), QStringLiteral("Best To Date Ant"));
    QCOMPARE(mode->itemText(2), QStringLiteral("Best Ant After Reset"));
    QCOMPARE(mode->itemText(3), QStringLiteral("Best Iteration's Ant or Best To Date"));
    QCOMPARE(mode->currentIndex(), 0);
    // The rule must already hold on opening, before the list has been touched.
    QVERIFY(!period->isEnabled());
    // A disabled slider takes no keys.
    Key(period, Qt::Key_Right);
    QCOMPARE(period->GetValue(), 2.0);

    // End selects the last entry, index 3, the mode that uses the period.
    QTest::keyClick(mode, Qt::Key_End);
    QCOMPARE(mode->currentIndex(), 3);
    QVERIFY(period->isEnabled());
    // Three steps raise the period from 2 to 5. This is the value expected after OK, although the
    // slider is disabled again by then.
    Key(period, Qt::Key_Right, 3);
    QTest::keyClick(mode, Qt::Key_Up);
    QCOMPARE(mode->currentText(), QStringLiteral("Best Ant After Reset"));
    QVERIFY(!period->isEnabled());
    QTest::keyClick(mode, Qt::Key_Home);
    QTest::keyClick(mode, Qt::Key_Down);
    QCOMPARE(mode->currentText(), QStringLiteral("Best To Date Ant"));
    QVERIFY(!period->isEnabled());
    ClickOk(&dlg);
    QCOMPARE(Settings().MmasUpdateMode, int32_t(MMAS_BEST_TO_DATE));
    // The disabled period is stored as the slider holds it.
    QCOMPARE(Settings().MmasPeriodUpdate, 5);

    // Opens with the last mode already stored, so the slider has to be enabled by the loading and
    // not by a change of the list.
    Settings().MmasUpdateMode = MMAS_ITER_OR_BEST_TO_DATE;
    dlg.show();
    QVERIFY(period->isEnabled());
    ClickCancel(&dlg);
}

// MIN and MAX must stay at least 0.1 apart, and the slider being moved is the one held back. The
// steps depend on each other, as each starts from the values the one before left.
void tst_CDlgParamBase::mmasLevelsKeepTheirGap() {
    Settings().MmasMinPher = 3.0;
    Settings().MmasMaxPher = 4.0;
    CDlgMMAS dlg;
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    CSliderGdiCtrl* minSlider = Slider(&dlg, QStringLiteral("MmasMinPher"));
    CSliderGdiCtrl* maxSlider = Slider(&dlg, QStringLiteral("MmasMaxPher"));

    // MAX dragged far below MIN stops at MIN + 0.1.
    DragThumbTo(maxSlider, -40);
    QCOMPARE(maxSlider->GetValue(), 3.1);
    QCOMPARE(minSlider->GetValue(), 3.0);
    // MIN sent to its maximum stops at MAX - 0.1.
    Key(minSlider, Qt::Key_End);
    // MAX stands at 3.1, so MIN may go no further than 3.0, where it already is.
    QCOMPARE(minSlider->GetValue(), 3.0);
    QCOMPARE(maxSlider->GetValue(), 3.1);
    // Stepping MAX down by one unit below the gap is pushed back.
    Key(maxSlider, Qt::Key_Left);
    QCOMPARE(maxSlider->GetValue(), 3.1);
    // Moving apart is free.
    Key(maxSlider, Qt::Key_End);
    // With MAX at 6 and MIN at 0 the gap no longer limits anything nearby, which prepares the next
    // step.
    Key(minSlider, Qt::Key_Home);
    QCOMPARE(maxSlider->GetValue(), 6.0);
    QCOMPARE(minSlider->GetValue(), 0.0);
    Key(minSlider, Qt::Key_End);
    // MIN stops at the end of its own range. The gap alone would have let it go up to 5.9.
    QCOMPARE(minSlider->GetValue(), 5.5);
    ClickOk(&dlg);
    QCOMPARE(Settings().MmasMinPher, 5.5);
    QCOMPARE(Settings().MmasMaxPher, 6.0);
}

void tst_CDlgParamBase::listsAreStored() {
    CDlgACS dlg;
    dlg.show();
    auto* source = dlg.findChild<QComboBox*>(QStringLiteral("AcsPherSource"));
    QStringList items;
    for (int i = 0; i < source->count(); ++i) {
        items << source->itemText(i);
    }
    // The order matters as well as the wording, since the test selects by position.
    QCOMPARE(items, (QStringList{QStringLiteral("Ant Best In Iteration"), QStringLiteral("Ant Best To Date"),
                                 QStringLiteral("Ant Best After Last Reset"), QStringLiteral("Use All Ants")}));
    // The list has to be inside its group box and not beside it.
    QVERIFY(source->parentWidget()->inherits("QGroupBox"));
    // End selects "Use All Ants", the fourth entry, which must be stored as ACS_ALL_ANTS.
    QTest::keyClick(source, Qt::Key_End);
    ClickOk(&dlg);
    QCOMPARE(Settings().AcsPherSource, int32_t(ACS_ALL_ANTS));

    // A source that no list item names (not from the program) keeps the selection.
    Settings().AcsPherSource = 9;
    dlg.show();
    // The list still shows entry 3 from the opening before. OK then writes that entry's value over
    // the 9.
    QCOMPARE(source->currentIndex(), 3);
    ClickOk(&dlg);
    QCOMPARE(Settings().AcsPherSource, int32_t(ACS_ALL_ANTS));
}

void tst_CDlgParamBase::editParamsOpensTheRightDialog() {
    QWidget owner;
    // The owner becomes the parent of the dialogs the hook makes, which is how they are counted
    // further down.
    const CASTravelBase::EditHook hook = MakeEditParamsHook(&owner);
    CAlgRegistry registry;
    registry.RegisterAll();
    // The keys are the names the algorithms are registered under; the values are the captions of
    // the dialogs they must open.
    const std::map<std::string, QString> titles = {
        {"Elitist Ant System", QStringLiteral("Elitist Ant System Parameterr")},
        {"Ranked Ant System", QStringLiteral("Number of Ranked Ants")},
        {"Min-Max Ant System", QStringLiteral("Min-Max Pheromone Levels")},
        {"Best-Worst Ant System", QStringLiteral("Worst Ant Evaporation Factor")},
        {"Ant Colony System", QStringLiteral("Ant Colony Local Evaporation and q")},
    };
    for (const auto& [name, title] : titles) {
        std::unique_ptr<CASTravelBase> alg = registry.Create(name);
        QString seen;
        // Must be set up before EditParams(), because that call doesn't return until the modal
        // dialog has been closed.
        WhenModal([&seen](QWidget* modal) {
            seen = modal->windowTitle();
            ClickOk(modal);
        });
        QCOMPARE(alg->EditParams(hook), kDialogOk);
        // The variable is new for each algorithm, so a dialog that never opened leaves it empty
        // and fails here.
        QCOMPARE(seen, title);
        WhenModal([](QWidget* modal) { ClickCancel(modal); });
        // The same hook is used a second time, now with Cancel, so each dialog is opened twice and
        // the return value is checked for both buttons.
        QCOMPARE(alg->EditParams(hook), kDialogCancel);
    }
    // Each dialog was made once and kept as a child of the owner.
    QCOMPARE(owner.findChildren<CDlgParamBase*>().size(), qsizetype(5));

    // OK stores through the dialog: Ranked Ants one step up.
    std::unique_ptr<CASTravelBase> ras = registry.Create("Ranked Ant System");
    WhenModal([](QWidget* modal) {
        Key(Slider(modal, QStringLiteral("RasNmb")), Qt::Key_Right);
        ClickOk(modal);
    });
    QCOMPARE(ras->EditParams(hook), kDialogOk);
    // The loop above confirmed the default of 6 with OK, so one step up gives 7.
    QCOMPARE(Settings().RasNmb, 7);
    // The first 13 characters are exactly "Ranked Ants 7". The rest of the status text isn't
    // looked at.
    QCOMPARE(QString::fromStdString(ras->GetStatusText(Settings())).left(13), QStringLiteral("Ranked Ants 7"));
}

void tst_CDlgParamBase::antSystemHasNoDialog() {
    QWidget owner;
    const CASTravelBase::EditHook hook = MakeEditParamsHook(&owner);
    // Takes the message in place of a box, so the first call returns without anyone clicking.
    MessageRecorder messages;
    CAlgRegistry registry;
    registry.RegisterAll();
    std::unique_ptr<CASTravelBase> as = registry.Create("Ant System");
    QCOMPARE(as->EditParams(hook), kDialogCancel);
    QCOMPARE(messages.texts, QStringList{QStringLiteral("There are no additional alg params")});
    // The hook must not build an empty dialog for an algorithm that has no parameters.
    QVERIFY(owner.findChildren<QDialog*>().isEmpty());

    // A real box with an OK button.
    SetDlgMessageHandler({});
    QString boxText;
    WhenModal([&boxText](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        // A failed check here leaves the lambda, not the test.
        QVERIFY(box != nullptr);
        boxText = box->text();
        QCOMPARE(box->standardButtons(), QMessageBox::StandardButtons(QMessageBox::Ok));
        box->button(QMessageBox::Ok)->click();
    });
    // The result is Cancel even though the box is closed with OK, since no parameters were edited.
    QCOMPARE(as->EditParams(hook), kDialogCancel);
    QCOMPARE(boxText, QStringLiteral("There are no additional alg params"));
}

void tst_CDlgParamBase::gallery() {
    for (const char* kind : {"EAS", "RAS", "MMAS", "BWAS", "ACS"}) {
        auto dlg = MakeDialog(QString::fromLatin1(kind));
        if (QLatin1String(kind) == QLatin1String("MMAS")) {
            // Set before the dialog is shown, so the picture has the period slider enabled.
            Settings().MmasUpdateMode = MMAS_ITER_OR_BEST_TO_DATE;
        }
        dlg->show();
        QVERIFY(QTest::qWaitForWindowExposed(dlg.get()));
        const QImage picture = dlg->grab().toImage();
        QVERIFY(picture.width() >= 320);
        SaveGallery(dlg.get(), QStringLiteral("CDlg") + QString::fromLatin1(kind));
        // Leaves without storing, so a picture doesn't change the settings the next dialog loads.
        dlg->reject();
    }
}

// Provides a main() with a QApplication. The moc output follows because the test class lives in
// this source file and not in a header.
QTEST_MAIN(tst_CDlgParamBase)
#include "tst_CDlgParamBase.moc"
