/*
 * Shows a private copy of a colony, so the graphs on display stay still while the live colony goes
 * on changing. TakeSnapshot makes the copy and fills the list; from then on the list's selection
 * decides what the graph view, the texts and the edge view show, through ShowSelected and
 * RefreshEdgeView. The edge view is created on demand, deleted when the window closes or the
 * colony entry is selected, and made again by ShowAgain if the user had left it open. The
 * algorithm's parameters are kept beside the copy, because Save writes them from there.
 */
#include "dialogs/CDlgEdges.h"
#include "context/AppContext.h"

#include "dialogs/DlgMessage.h"
#include "engine/CASTravelBase.h"
#include "engine/MutationReset.h"
#include "files/CAntGraphFile.h"
#include "files/CDataFolders.h"
#include "files/FileKindTable.h"
#include "snapshot/CSnapshotTexts.h"
#include "dialogs/CDlgEdgeView.h"
#include "views/CStCities.h"
#include "views/CStEdgeView.h"
#include "views/CStEdges.h"
#include "views/CStLegend.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// Returns an empty string on Cancel, which Save takes as "do nothing". The default suffix
// completes a name typed without one, so "run" comes back as "run.xml" and passes the suffix check
// in Save.
QString DefaultChooser(QWidget* parent, const QString& title, const QString& folder, const QString& filter) {
    QFileDialog dialog(parent, title, folder, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("xml"));
    dialog.selectFile(QStringLiteral("*.xml"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return dialog.selectedFiles().constFirst();
}

/** Moves a top-level window that reaches past its screen's work area back onto it. */
void KeepOnScreen(QWidget* w) {
    const QScreen* screen = w->screen() != nullptr ? w->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    const QRect work = screen->availableGeometry();
    const QRect r = w->frameGeometry();
    // QRect::right() is the last pixel inside, hence the + 1. With a work area of 0 to 1919 and a
    // window 1040 wide at x = 1690, the limit is 1920 - 1040 = 880, so it moves to 880. Taking the
    // maximum with the left edge last means that a window wider than the work area keeps its left
    // side visible; the same holds for the top.
    const int x = std::max(work.left(), std::min(r.x(), work.right() + 1 - r.width()));
    const int y = std::max(work.top(), std::min(r.y(), work.bottom() + 1 - r.height()));
    if (x != r.x() || y != r.y()) {
        w->move(x, y);
    }
}

// Plain text format keeps characters such as "<" in the texts from being read as rich text markup.
QLabel* MakeText(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

CDlgEdges::CDlgEdges(QWidget* parent, AlgorithmSource algorithm)
    : QDialog(parent), m_algorithm(std::move(algorithm)), m_chooseFile(DefaultChooser) {
    setObjectName(QStringLiteral("dlgEdges"));
    setWindowTitle(QStringLiteral("Graph Snapshot"));
    setModal(false);

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("listSnapshot"));
    m_list->setMinimumWidth(150);
    m_infoText = MakeText(this, "textInfo");
    m_infoText->setMinimumHeight(190);
    m_infoText->setWordWrap(true);
    auto* algGroup = new QGroupBox(QStringLiteral("Algorithm"), this);
    m_algText = MakeText(algGroup, "textAlgorithm");
    (new QVBoxLayout(algGroup))->addWidget(m_algText);
    algGroup->setMinimumWidth(190);
    auto* antGroup = new QGroupBox(QStringLiteral("Ant"), this);
    antGroup->setMinimumWidth(190);
    m_antText = MakeText(antGroup, "textAnt");
    (new QVBoxLayout(antGroup))->addWidget(m_antText);
    m_view = new CStEdges(this);
    m_view->setObjectName(QStringLiteral("stEdges"));
    m_view->setMinimumSize(480, 480);
    m_legend = new CStLegend(this);
    m_legend->setObjectName(QStringLiteral("stLegend"));
    m_legend->setFixedHeight(66);
    m_btnViewAntGraph = new QPushButton(QStringLiteral("View Ant Graph"), this);
    m_btnViewAntGraph->setObjectName(QStringLiteral("btnViewAntGraph"));
    // An auto-default button would become the default when it gets the focus; switched off, Enter
    // stays with "Close Window".
    m_btnViewAntGraph->setAutoDefault(false);
    m_btnClose = new QPushButton(QStringLiteral("Close Window"), this);
    m_btnClose->setObjectName(QStringLiteral("btnCloseWindow"));
    m_btnClose->setDefault(true);

    auto* left = new QVBoxLayout;
    left->addWidget(m_list, 1);
    left->addWidget(m_infoText);
    auto* texts = new QVBoxLayout;
    texts->addWidget(algGroup);
    texts->addWidget(antGroup);
    texts->addStretch(1);
    texts->addWidget(m_btnViewAntGraph);
    texts->addWidget(m_btnClose);
    auto* right = new QVBoxLayout;
    right->addWidget(m_view, 1);
    right->addWidget(m_legend);
    auto* root = new QHBoxLayout(this);
    root->addLayout(left);
    root->addLayout(texts);
    root->addLayout(right, 1);

    // The row is ignored, because the handlers look up the entry's data through SelectedItem.
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int) { OnSelectionChanged(); });
    connect(m_view, &CStEdges::clicked, this, [this] { OnViewClicked(); });
    connect(m_view, &CStEdges::sourceChanged, this, [this](int32_t source) {
        // The open table follows the graph view's source.
        if (m_edgeView != nullptr && m_edgeView->isVisible() && m_edgeView->Table()->isVisible()) {
            m_edgeView->GoToCity(source);
        }
    });
    connect(m_btnViewAntGraph, &QPushButton::clicked, this, [this] { ViewAntGraph(); });
    connect(m_btnClose, &QPushButton::clicked, this, [this] { CloseWindow(); });
    // Stays disabled until ShowSelected has shown an ant; there is nothing to open before the
    // first snapshot.
    m_btnViewAntGraph->setEnabled(false);
    resize(1040, 700);
}

void CDlgEdges::PlaceBeside(const QWidget* owner) {
    // Integer arithmetic: an owner 1001 wide gives 7007 / 8 = 875, so x = 885.
    move(owner->width() * 7 / 8 + 10, 200);
    KeepOnScreen(this);
}

// Entries are identified by the ant's key in their user data, not by row: ants with empty graphs
// are left out of the list, so rows and keys can drift apart.
int32_t CDlgEdges::SelectedItem() const {
    const QListWidgetItem* item = m_list->currentItem();
    return item != nullptr ? item->data(Qt::UserRole).toInt() : -1;
}

// Clearing first means that without an algorithm the list is empty instead of holding the values
// of an earlier one. The source itself is tested too, since calling an empty std::function throws.
void CDlgEdges::KeepParams() {
    m_algParams.clear();
    if (const CASTravelBase* alg = m_algorithm ? m_algorithm() : nullptr) {
        alg->WriteParams(Settings(), m_algParams);
    }
}

void CDlgEdges::TakeSnapshot(const CColony& live) {
    m_snapshot = live;
    // The parameters as they stood at the snapshot; "View Ant Graph" renews them.
    KeepParams();
    {
        // Without the blocker, clearing and filling the list would run OnSelectionChanged on a
        // half-built list. The selection is shown once, explicitly, after the block ends.
        const QSignalBlocker block(m_list);
        m_list->clear();
        int row = 0;
        for (const auto& [index, ant] : m_snapshot.Ants) {
            if (ant.Graph.VertexCount() < 1) {
                continue;
            }
            auto* item = new QListWidgetItem(Q(CSnapshotTexts::EntryText(index)), m_list);
            item->setData(Qt::UserRole, index);
            // The item has already been appended by its constructor, so its row is count - 1. If
            // this ant is missing or has no vertices, row stays 0: the first listed ant, or the
            // colony entry when no ant is listed.
            if (index == Ant_LastIterBest) {
                row = m_list->count() - 1;
            }
        }
        auto* colony = new QListWidgetItem(Q(CSnapshotTexts::EntryText(kUpdatedColonyItem)), m_list);
        colony->setData(Qt::UserRole, kUpdatedColonyItem);
        m_list->setCurrentRow(row);
    }
    ShowSelected(true);
    m_algText->setText(Q(CSnapshotTexts::AlgorithmText(live.Graph.Props())));
    if (m_edgeView != nullptr && m_edgeView->isVisible() && SelectedItem() != kUpdatedColonyItem) {
        RefreshEdgeView();
        m_edgeView->ShowPathPage();
    }
    LayOutNow();
}

void CDlgEdges::ShowSelected(bool afterSnapshot) {
    const int32_t k = SelectedItem();
    if (k == kUpdatedColonyItem) {
        // The edge view shows a single ant, so it cannot stay for the colony. m_edgeViewOpened is
        // left as it is, which lets ShowAgain bring the view back once an ant is selected.
        DestroyEdgeView();
        m_btnViewAntGraph->setEnabled(false);
        m_view->ShowGraph(m_snapshot.Graph);
        m_view->repaint();
        m_antText->clear();
        m_infoText->setText(Q(CSnapshotTexts::ColonyEpochText(m_snapshot.Curr_Epoch, m_view->InfoText(), false)));
        return;
    }
    const auto it = m_snapshot.Ants.find(k);
    if (it == m_snapshot.Ants.end()) {
        return;
    }
    const CAnt& ant = it->second;
    m_view->ShowGraph(ant.Graph);
    m_view->repaint();
    m_btnViewAntGraph->setEnabled(true);
    // Read after ShowGraph, so that the text belongs to the graph just set.
    const std::string info = m_view->InfoText();
    m_infoText->setText(Q(afterSnapshot ? CSnapshotTexts::SnapshotEpochText(ant.Curr_Epoch, info)
                                        : CSnapshotTexts::AntEpochText(ant.Curr_Epoch, info)));
    m_antText->setText(Q(CSnapshotTexts::AntText(m_list->currentItem()->text().toStdString(), ant)));
}

void CDlgEdges::LayOutNow() {
    // The texts change their sizes: lay the window out before it is painted, not at the next idle
    // moment. A label's request reaches its group box first, then the window.
    for (int round = 0; round < 2; ++round) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }
}

void CDlgEdges::OnSelectionChanged() {
    // Must come first: for the colony entry it deletes the edge view, and the test below then
    // finds null.
    ShowSelected(false);
    if (m_edgeView != nullptr && SelectedItem() != kUpdatedColonyItem) {
        RefreshEdgeView();
        m_edgeView->Table()->SetCurrentPage(-1);
        // 12 is 4 + 8: next and last are enabled, first and previous are not, as fits page -1, the
        // path page.
        m_edgeView->ApplyFlags(12);
        m_edgeView->ShowPathPage();
    }
    LayOutNow();
}

// Rewrites only the info text from the view's current state; the graph and the ant's text stay.
// For the colony the last argument is true here, while ShowSelected passes false.
void CDlgEdges::OnViewClicked() {
    const int32_t k = SelectedItem();
    if (k == kUpdatedColonyItem) {
        m_infoText->setText(Q(CSnapshotTexts::ColonyEpochText(m_snapshot.Curr_Epoch, m_view->InfoText(), true)));
        return;
    }
    const auto it = m_snapshot.Ants.find(k);
    if (it != m_snapshot.Ants.end()) {
        m_infoText->setText(Q(CSnapshotTexts::AntEpochText(it->second.Curr_Epoch, m_view->InfoText())));
    }
}

void CDlgEdges::CreateEdgeView() {
    m_edgeView = new CDlgEdgeView(this);
    const QScreen* screen = this->screen() != nullptr ? this->screen() : QGuiApplication::primaryScreen();
    if (screen != nullptr) {
        const QRect work = screen->availableGeometry();
        // The size must be settled before width() is used. With a work area ending at 1919 and a
        // view 800 wide, x = 1920 - 800 - 50 = 1070.
        m_edgeView->adjustSize();
        m_edgeView->move(work.right() + 1 - m_edgeView->width() - 50, work.top() + 50);
    }
    connect(m_edgeView, &CDlgEdgeView::saveRequested, this, [this] { Save(); });
    connect(m_edgeView, &CDlgEdgeView::closedByUser, this, [this] { m_edgeViewOpened = false; });
}

// Deletes at once and resets the pointer, since the other methods take null to mean that there is
// no edge view.
void CDlgEdges::DestroyEdgeView() {
    if (m_edgeView != nullptr) {
        m_edgeView->Map()->m_labels.clear();
        delete m_edgeView;
        m_edgeView = nullptr;
    }
}

void CDlgEdges::RefreshEdgeView() {
    const int32_t k = SelectedItem();
    if (m_edgeView == nullptr || m_snapshot.Ants.count(k) == 0) {
        return;
    }
    // Renewed on each refresh, so a later Save writes the parameters as they stood when the edge
    // view was last filled, not when the snapshot was taken.
    KeepParams();
    const CASTravelBase* alg = m_algorithm ? m_algorithm() : nullptr;
    m_edgeView->ShowAntGraph(k, m_snapshot, m_list->currentItem()->text().toStdString(),
                             alg != nullptr ? alg->GetParamsText(Settings()) : std::string());
}

void CDlgEdges::ViewAntGraph() {
    if (m_snapshot.Ants.count(SelectedItem()) == 0) {
        return;
    }
    if (m_edgeView == nullptr) {
        CreateEdgeView();
    }
    if (m_edgeView->isHidden()) {
        m_edgeView->show();
    }
    RefreshEdgeView();
    // Remembered across CloseWindow, which deletes the view; only the user's closing of the edge
    // view resets it.
    m_edgeViewOpened = true;
}

void CDlgEdges::ShowAgain() {
    showNormal();
    raise();
    // The first branch rebuilds a view that was deleted on closing, provided an ant is selected;
    // the second redisplays one that still exists.
    if (m_edgeViewOpened && m_edgeView == nullptr && m_snapshot.Ants.count(SelectedItem()) != 0) {
        CreateEdgeView();
        RefreshEdgeView();
        m_edgeView->Redisplay();
    } else if (m_edgeViewOpened && m_edgeView != nullptr) {
        m_edgeView->Redisplay();
    }
}

QString CDlgEdges::AntGraphsFolder(const QString& executableDir) {
    // The rule wants the executable's path; any file name in its folder gives the same folder.
    const std::string executable = (executableDir + QStringLiteral("/myrvex")).toStdString();
    return QString::fromStdString(CDataFolders::Propose(executable, FileKinds::Of(FileKind::AntGraph).Folder));
}

void CDlgEdges::Save() {
    const QString folder = AntGraphsFolder(QCoreApplication::applicationDirPath());
    const QString path =
        m_chooseFile(this, QStringLiteral("Save Graph As ..."), folder, QStringLiteral("Xml Files (*.xml)"));
    if (path.isEmpty() || QFileInfo(path).suffix() != QStringLiteral("xml")) {
        return;
    }
    AttrList mutations;
    AttrList reset;
    // The mutation and reset settings are read now, at saving, whereas m_algParams holds the
    // values last kept; the reset count comes from the snapshot.
    WriteMutationSettings(Settings(), mutations, m_snapshot.MutRstCnt);
    WriteResetSettings(Settings(), reset);
    const FileResult r =
        CAntGraphFile::WriteFile(path.toStdString(), m_snapshot, m_algParams, mutations, reset, SelectedItem());
    if (r.Ok()) {
        return;
    }
    // A failure can give two messages: the specific one, if the result carries a text and a kind,
    // and then always the general one.
    if (!r.Message.empty() && r.Kind != FileMessageKind::None) {
        ShowDlgMessage(this, r.Kind == FileMessageKind::ErrorBox ? QMessageBox::Critical : QMessageBox::NoIcon,
                       Q(r.Message));
    }
    ShowDlgMessage(this, QMessageBox::Critical, QString::fromLatin1(MsgSaveFailed));
}

void CDlgEdges::CloseWindow() {
    m_view->ClearLabels();
    DestroyEdgeView();
    hide();
    emit windowClosed();
}

// Escape ends here as well; going through CloseWindow makes sure that the labels are cleared and
// windowClosed is emitted.
void CDlgEdges::reject() {
    CloseWindow();
}

void CDlgEdges::closeEvent(QCloseEvent* event) {
    // Ignored so that Qt does not close the window itself; CloseWindow hides it and the snapshot
    // stays for ShowAgain.
    event->ignore();
    CloseWindow();
}
