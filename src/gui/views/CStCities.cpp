/*
 * Holds the cities as a list of items in control pixels, paints them as dots, arrows and labels,
 * and lets a city be moved by mouse or arrow keys. SetCities or SetPath fills the list through
 * ToItem with the scales that Layout derives from the control's size; ReadBackCities undoes that
 * mapping. m_state tells whether a layout is still due and whether moves and keys act. The visited
 * flag marks tour cities when a tour is shown, but the selected city during placement. Exceptions
 * from painting, presses, moves and keys end in Report.
 */
#include "views/CStCities.h"

#include "engine/CAntPath.h"
#include "gfx/BufferedPaint.h"
#include "gfx/Bitmap.h"
#include "gfx/Brush.h"
#include "gfx/Font.h"
#include "gfx/Graphics.h"
#include "gfx/GraphicsPath.h"
#include "gfx/Pen.h"
#include "gfx/RoundRectPath.h"
#include "gfx/StringFormat.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMetaMethod>
#include <QMouseEvent>

#include <cfloat>
#include <cmath>
#include <sstream>
#include <stdexcept>

namespace {

// The window border metrics that a label's frame adds on each side.
constexpr float BorderWidth = 1.0f;
constexpr float BorderHeight = 1.0f;
// Margin in pixels between the control's edge and the map. DrawMapScaled repeats it as 10.0 * s,
// so the two must change together.
constexpr float Offset = 10.0f;

// Maps extent units to surface units: with the origin at 10 and a scale of 4, a city at x = 50
// lands on 10 + 50 * 4 = 210.
CMapItem ToItem(const CVertex& v, float sx, float sy, float ox, float oy) {
    return CMapItem{v.id, QString::fromStdString(v.name), v.visited, ox + v.x * sx, oy + v.y * sy};
}

} // namespace

// The selection starts as end() because the handlers compare it with m_items.end(), which a
// default-constructed iterator does not allow. WA_OpaquePaintEvent stops Qt from clearing the
// background, so Draw has to fill it.
CStCities::CStCities(QWidget* parent) : QWidget(parent) {
    m_selected = m_items.end();
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::ClickFocus);
}

void CStCities::RoundRectPath(gfx::GraphicsPath& path, const QRectF& rect, float radius) {
    gfx::RoundRectPath(path, rect, radius);
}

// Throws before it changes any field; the negated range test also rejects NaN. A control 420
// pixels wide with an extent of 100 gets a map 400 wide and a scale of 4.
void CStCities::Layout(float extent) {
    if (!(extent >= 1.0f && extent <= 100.0f)) {
        std::ostringstream msg;
        msg << "The cities extent must lie between 1 and 100, not " << extent;
        throw std::invalid_argument(msg.str());
    }
    m_extent = extent;
    m_clientRect = QRectF(rect());
    m_mapRect = m_clientRect.adjusted(Offset, Offset, -Offset, -Offset);
    m_scaleX = float(m_mapRect.width()) / extent;
    m_scaleY = float(m_mapRect.height()) / extent;
}

// The extent is read only while the state is StateLayout; later calls reuse the present scales
// whatever extent they pass. If Layout throws, the state and the old items stay as they were.
void CStCities::SetCities(float extent, const CitiesTable& cities) {
    if (m_state == StateLayout) {
        Layout(extent);
        m_state = StateLaidOut;
    }
    m_items.clear();
    // The old selection pointed into the list just emptied.
    m_selected = m_items.end();
    for (const auto& [id, city] : cities) {
        m_items.push_back(ToItem(city, m_scaleX, m_scaleY, Offset, Offset));
    }
    if (!m_items.empty()) {
        m_items.push_back(m_items.front());
    }
}

void CStCities::SetCitiesAnew(float extent, const CitiesTable& cities) {
    m_state = StateLayout;
    SetCities(extent, cities);
}

void CStCities::ClearLabels() {
    m_labels.clear();
}

void CStCities::SetPath(float extent, const CAntPath& path) {
    if (m_state == StateLayout) {
        Layout(extent);
        m_state = StateLaidOut;
    }
    m_items.clear();
    m_selected = m_items.end();
    for (size_t i = 0; i < path.size(); ++i) {
        m_items.push_back(ToItem(path.At(i), m_scaleX, m_scaleY, Offset, Offset));
    }
}

int CStCities::ReadBackCities(CitiesTable& cities) const {
    cities.clear();
    for (const CMapItem& item : m_items) {
        CVertex v;
        v.id = item.id;
        v.name = item.name.toStdString();
        v.visited = false;
        v.x = m_scaleX != 0.0f ? (item.x - Offset) / m_scaleX : 0.0f;
        v.y = m_scaleY != 0.0f ? (item.y - Offset) / m_scaleY : 0.0f;
        // emplace leaves an existing entry alone, so the closing copy of the first city is
        // dropped, even when a drag has moved the first item away from it.
        cities.emplace(item.id, v);
    }
    // Items 0, 1, 2, 0 give three cities and pass; an empty list fails, as 0 is not 0 + 1.
    if (m_items.size() != cities.size() + 1) {
        std::ostringstream msg;
        msg << "The map holds " << m_items.size() << " items for " << cities.size()
            << " cities; a closed list holds one more";
        throw std::invalid_argument(msg.str());
    }
    return int(cities.size());
}

// The square is half open: an item at x = 100 takes 95 up to but not including 105. The earlier
// item wins where squares overlap, so a click on the start city finds the first item, not its
// closing copy.
CStCities::ItemList::iterator CStCities::HitTest(QPointF p) {
    for (auto it = m_items.begin(); it != m_items.end(); ++it) {
        if (p.x() >= it->x - 5.0f && p.x() < it->x + 5.0f && p.y() >= it->y - 5.0f && p.y() < it->y + 5.0f) {
            return it;
        }
    }
    return m_items.end();
}

QString CStCities::StatusText(const CMapItem& item) const {
    if (item.name.isEmpty()) {
        return {};
    }
    const float x = m_scaleX != 0.0f ? (item.x - Offset) / m_scaleX : 0.0f;
    const float y = m_scaleY != 0.0f ? (item.y - Offset) / m_scaleY : 0.0f;
    std::ostringstream s;
    s << ": X=" << x << ", Y=" << y << "\n";
    return item.name + QString::fromStdString(s.str());
}

void CStCities::ClearSelection() {
    if (m_selected != m_items.end()) {
        m_selected->visited = false;
    }
    m_selected = m_items.end();
}

QRectF CStCities::MeasureLabel(gfx::Graphics& g, const QString& name) const {
    const gfx::Font font(m_labelFontFamily, float(m_labelFontSize));
    return g.MeasureString(name, font, QRectF(), gfx::StringFormat());
}

// Measures the text on a one-pixel bitmap set to the screen's resolution, so a label can be sized
// outside a paint event. A text 50 wide gives 50 + 10 + 3 + 2 = 65 with the default margins. The
// label goes right of and above the city if there is room, else left or below, else flush with the
// right or top edge.
QRectF CStCities::LabelRect(const CMapItem& item) const {
    gfx::Bitmap probe(1, 1);
    const int dpm = int(std::lround(logicalDpiY() / 0.0254));
    probe.Image().setDotsPerMeterX(dpm);
    probe.Image().setDotsPerMeterY(dpm);
    gfx::Graphics g(probe);
    const QRectF m = MeasureLabel(g, item.name);
    const double width = m.width() + m_labelMarginX + m_labelMarginY + 2.0 * BorderWidth;
    const double height = m.height() + 2.0 * BorderHeight;
    const QRectF& c = m_clientRect;
    if (!(c.width() > width + 10.0 && c.height() > height + 10.0)) {
        throw std::invalid_argument("The label of " + item.name.toStdString() + " does not fit on the map");
    }
    const double cx = item.x;
    const double cy = item.y;
    double x;
    // With a label 65 wide on a control 420 wide, a city at 300 has 120 free and gets x = 305; one
    // at 380 has 40, so the label starts at 380 - 65 - 5 = 310.
    if (c.right() - cx > width + 10.0) {
        x = cx + 5.0;
    } else if (cx - c.left() > width + 10.0) {
        x = cx - width - 5.0;
    } else {
        x = c.right() - width;
    }
    double y;
    if (cy - c.top() > height + 10.0) {
        y = cy - height - 5.0;
    } else if (c.bottom() - cy > height + 10.0) {
        y = cy + 5.0;
    } else {
        y = c.top();
    }
    return QRectF(x + m.x(), y + m.y(), width, height);
}

// Places the label by the same order of choices as LabelRect, but inside t. The text is measured
// on g and is already in its units, so only margins, borders and distances are multiplied by s. At
// s = 3.125 the gap is 32 / 2 = 16.
QRectF CStCities::ScaledLabelRect(gfx::Graphics& g, const CMapItem& item, float s, const QRectF& t) const {
    const QRectF m = MeasureLabel(g, item.name);
    const double width = m.width() + (m_labelMarginX + m_labelMarginY) * s + 2.0 * s * BorderWidth;
    const double height = m.height() + 2.0 * s * BorderHeight;
    // Whole pixels, as the label gap is laid out on the pixel grid.
    const double gap = double(int(std::ceil(10.0 * s)) / 2); // NOLINT(bugprone-integer-division)
    const double cx = item.x;
    const double cy = item.y;
    double x;
    if (t.right() - cx > 10.0 * s + width) {
        x = cx + gap;
    } else if (cx - t.left() > 10.0 * s + width) {
        x = cx - width - gap;
    } else {
        x = t.right() - width;
    }
    double y;
    if (cy - t.top() > 10.0 * s + height) {
        y = cy - height - gap;
    } else if (t.bottom() - cy > 10.0 * s + height) {
        y = cy + gap;
    } else {
        y = t.top();
    }
    return QRectF(x + m.x(), y + m.y(), width, height);
}

// For each item the arrow to the next one comes first, then the item's own dot over the line's
// start. A line needs both ends visited, so unvisited cities show as bare dots.
void CStCities::DrawTour(gfx::Graphics& g, const ItemList& items, float s) const {
    using namespace gfx;
    Pen line(Colors::LightSteelBlue, 6.0f * s);
    line.SetEndCap(LineCap::ArrowAnchor);
    const Pen outline(Colors::Black, s);
    Brush fill = Brush::Solid(Colors::LightSteelBlue);
    // In placement mode a set flag means the selected city, so no start is marked then.
    const bool markStart = m_placementMode == 0 && !items.empty() && items.front().visited;
    for (auto it = items.begin(); it != items.end(); ++it) {
        const auto next = std::next(it);
        if (next == items.end()) {
            break; // the closing item repeats the first city, whose dot is drawn
        }
        if (it->visited && next->visited) {
            // Shortens the line by 5 at both ends. At s = 1 that is the dot's radius: between dots
            // at x = 100 and x = 200 on one row the arrow runs from 105 to 195.
            const double a = std::atan2(double(next->y) - it->y, double(next->x) - it->x);
            const double c = 5.0 * std::cos(a);
            const double d = 5.0 * std::sin(a);
            g.DrawLine(line, QPointF(it->x + c, it->y + d), QPointF(next->x - c, next->y - d));
        }
        if (markStart && it == items.begin()) {
            fill.SetColor(Colors::Chartreuse);
        } else {
            fill.SetColor(it->visited ? Colors::LightPink : Colors::LightSteelBlue);
        }
        const double r = 5.0 * s;
        const QRectF dot(it->x - r, it->y - r, 2.0 * r, 2.0 * r);
        g.FillEllipse(fill, dot);
        g.DrawEllipse(outline, dot);
    }
}

void CStCities::DrawLabels(gfx::Graphics& g, const LabelTable& labels, float s) const {
    if (labels.empty()) {
        return;
    }
    using namespace gfx;
    const Font font(m_labelFontFamily, float(m_labelFontSize));
    g.SetTextAntiAliasGridFit(true);
    StringFormat centred(StringAlignment::Center, StringAlignment::Center);
    centred.SetNoWrap(true);
    const Brush face = Brush::Solid(Colors::LightYellow);
    const Brush ink = Brush::Solid(Colors::Black);
    const Pen frame(Colors::Black, 1.0f);
    GraphicsPath path;
    for (const auto& [id, label] : labels) {
        RoundRectPath(path, label.rect, 2.0f * s);
        g.FillPath(face, path);
        g.DrawPath(frame, path);
        g.DrawString(label.item.name, font, ink, label.rect, centred);
    }
}

// Stores a default of 60 by 30 when no size is set, so that the owner can test a double click
// against the rectangle that was painted. A rectangle already set is kept.
void CStCities::DrawOkButton(gfx::Graphics& g) {
    using namespace gfx;
    if (m_okRect.width() <= FLT_EPSILON || m_okRect.height() <= FLT_EPSILON) {
        m_okRect = QRectF(m_clientRect.x(), m_clientRect.y(), 60, 30);
    }
    const QRectF face = m_okRect.adjusted(2, 2, -2, -2);
    GraphicsPath path;
    RoundRectPath(path, face, 6.0f);
    Brush shade = Brush::LinearVertical(face, Colors::White, Colors::Red);
    shade.SetSigmaBellBlend(0.95f, 1.0f);
    g.FillPath(shade, path);
    const Pen rim(Colors::LightGray, 1.0f);
    path.Widen(rim, 0.25f);
    g.DrawPath(rim, path);
    StringFormat format(StringAlignment::Center, StringAlignment::Near);
    format.SetNoWrap(true);
    g.DrawString(QStringLiteral("OK"), Font(QStringLiteral("Times New Roman"), 20.0f, FontStyle::Bold, FontUnit::Pixel),
                 Brush::Solid(Colors::Black),
                 QRectF(m_okRect.x() + 6, m_okRect.y() + 4, m_okRect.width() - 12, m_okRect.height() - 8), format);
}

// Paints back to front: background, button, tour, labels, so that labels cover dots and arrows.
void CStCities::Draw(gfx::Graphics& g) {
    using namespace gfx;
    g.SetSmoothing(true);
    const QRect b = g.VisibleClipBounds();
    // The frame lies on the outermost pixels, so all four sides show.
    const QRectF face(b.x(), b.y(), b.width() - 1, b.height() - 1);
    g.FillRectangle(Brush::Solid(Colors::White), face);
    g.DrawRectangle(Pen(Colors::Black, 1.0f), face);
    if (m_placementMode == 1) {
        if (m_clientRect.isNull()) {
            m_clientRect = QRectF(rect());
        }
        DrawOkButton(g);
    }
    if (!m_items.empty()) {
        DrawTour(g, m_items, 1.0f);
    }
    DrawLabels(g, m_labels, 1.0f);
}

void CStCities::paintEvent(QPaintEvent*) {
    try {
        gfx::PaintBuffered(this, [&](gfx::Graphics& g) { Draw(g); });
    } catch (const std::exception& e) {
        Report(e);
    }
}

// Works on a local item list, so the display list keeps its pixel positions. For t 800 wide, s =
// 3.125 and an extent of 100 the scale is (800 - 62.5) / 100 = 7.375.
void CStCities::DrawMapScaled(gfx::Graphics& g, float s, float extent, const CAntPath& path, const QRectF& t) const {
    if (!(extent >= 1.0f && extent <= 100.0f) || !(s > 0.0f)) {
        throw std::invalid_argument("The scaled map needs an extent between 1 and 100 and a positive scale");
    }
    g.SetSmoothing(true);
    g.DrawRectangle(gfx::Pen(gfx::Colors::Black, 2.0f * s), t);
    const float sx = float(t.width() - 20.0 * s) / extent;
    const float sy = float(t.height() - 20.0 * s) / extent;
    ItemList items;
    for (size_t i = 0; i < path.size(); ++i) {
        items.push_back(ToItem(path.At(i), sx, sy, float(10.0 * s + t.x()), float(10.0 * s + t.y())));
    }
    DrawTour(g, items, s);
    if (!m_labels.empty()) {
        LabelTable labels;
        // The screen labels only tell which cities have one; the rectangles are worked out afresh
        // for t. The second count skips the path's closing item.
        for (const CMapItem& item : items) {
            if (m_labels.count(item.id) && !labels.count(item.id)) {
                labels.emplace(item.id, CLabelRec{item, ScaledLabelRect(g, item, s, t)});
            }
        }
        DrawLabels(g, labels, s);
    }
}

void CStCities::Report(const std::exception& e) {
    const QString text = QString::fromStdString(e.what());
    if (isSignalConnected(QMetaMethod::fromSignal(&CStCities::errorRaised))) {
        emit errorRaised(text);
        return;
    }
    // open() runs no nested event loop, so the handler that failed returns at once;
    // WA_DeleteOnClose frees the box later.
    auto* box = new QMessageBox(QMessageBox::Critical, QStringLiteral("Myrvex"), text, QMessageBox::Ok, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

// A miss sets the clicked id to -1 and keeps the old selection. hit is still read after statusText
// is emitted, so a directly connected slot must not refill m_items.
void CStCities::LeftDown(QPointF pos) {
    const auto hit = HitTest(pos);
    m_clickedCityId = hit != m_items.end() ? hit->id : -1;
    if (m_placementMode == 1 && m_clientRect.contains(pos)) {
        if (!hasFocus()) {
            setFocus(Qt::MouseFocusReason);
        }
        // Qt keeps the mouse on this control while the button is down; the drag clamps the city to the map.
        if (hit != m_items.end()) {
            if (m_selected != m_items.end()) {
                m_selected->visited = false;
            }
            m_selected = hit;
            hit->visited = true;
            emit statusText(StatusText(*hit));
            // Keeps the grip: a city at (210, 110) pressed at (213, 108) stores (-3, 2), so a move
            // to (250, 150) puts it at (247, 152).
            m_dragOffset = QPointF(hit->x, hit->y) - pos;
            m_state = StateDragging;
        }
        update();
    }
    emit cityClicked(m_clickedCityId);
}

// Toggles the label. LabelRect runs before the table changes, so a label that does not fit is not
// stored and mousePressEvent reports the error.
void CStCities::RightDown(QPointF pos) {
    const auto hit = HitTest(pos);
    if (hit == m_items.end()) {
        return;
    }
    QRectF dirty;
    const auto found = m_labels.find(hit->id);
    if (found == m_labels.end()) {
        const QRectF r = LabelRect(*hit);
        m_labels.emplace(hit->id, CLabelRec{*hit, r});
        dirty = r;
    } else {
        dirty = found->second.rect;
        m_labels.erase(found);
    }
    repaint(dirty.adjusted(-2, -2, 2, 2).toAlignedRect());
}

void CStCities::mousePressEvent(QMouseEvent* event) {
    try {
        if (event->button() == Qt::LeftButton) {
            LeftDown(event->position());
        } else if (event->button() == Qt::RightButton) {
            RightDown(event->position());
        }
    } catch (const std::exception& e) {
        Report(e);
    }
}

// Keeps the selection; StateDragEnded is the state in which keyPressEvent accepts the arrows.
void CStCities::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && m_placementMode == 1) {
        m_state = StateDragEnded;
    }
}

// Needs a selected item. Clamping to m_mapRect keeps the coordinates between 0 and the extent. If
// LabelRect throws, the city has already moved and the label keeps its old rectangle.
void CStCities::MoveSelectedTo(QPointF p) {
    CMapItem& item = *m_selected;
    item.x = float(std::clamp(p.x(), m_mapRect.left(), m_mapRect.right()));
    item.y = float(std::clamp(p.y(), m_mapRect.top(), m_mapRect.bottom()));
    emit statusText(StatusText(item));
    const auto label = m_labels.find(item.id);
    if (label != m_labels.end()) {
        CMapItem moved = label->second.item;
        moved.x = item.x;
        moved.y = item.y;
        label->second.rect = LabelRect(moved);
    }
}

void CStCities::mouseMoveEvent(QMouseEvent* event) {
    try {
        // The state alone is not enough: SetCities can reset the selection during a drag without
        // changing the state.
        if (m_state == StateDragging && m_selected != m_items.end()) {
            MoveSelectedTo(event->position() + m_dragOffset);
            update();
        }
    } catch (const std::exception& e) {
        Report(e);
    }
}

void CStCities::mouseDoubleClickEvent(QMouseEvent* event) {
    try {
        if (event->button() == Qt::RightButton) {
            if (!m_labels.empty()) {
                m_labels.clear();
                repaint();
            }
            return;
        }
        if (event->button() == Qt::LeftButton) {
            // The second press of a double click is still a press.
            LeftDown(event->position());
            emit mapDoubleClicked(event->position());
        }
    } catch (const std::exception& e) {
        Report(e);
    }
}

// Moves the city by m_keyStep pixels, so with the default step and a scale of 4 one press changes
// the coordinate by 0.25. Keys that do not apply go to the base class.
void CStCities::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    const bool arrow = key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
    if (!arrow || m_placementMode != 1 || m_state != StateDragEnded || m_selected == m_items.end() ||
        !m_selected->visited) {
        QWidget::keyPressEvent(event);
        return;
    }
    try {
        QPointF p(m_selected->x, m_selected->y);
        switch (key) {
        case Qt::Key_Left:
            p.rx() -= m_keyStep;
            break;
        case Qt::Key_Right:
            p.rx() += m_keyStep;
            break;
        case Qt::Key_Up:
            p.ry() -= m_keyStep;
            break;
        default:
            p.ry() += m_keyStep;
            break;
        }
        MoveSelectedTo(p);
        // Takes the pointer along with the city. A move event caused by this does nothing, because
        // the state is not StateDragging.
        if (isVisible()) {
            QCursor::setPos(mapToGlobal(QPointF(m_selected->x, m_selected->y).toPoint()));
        }
        update();
    } catch (const std::exception& e) {
        Report(e);
    }
    event->accept();
}

// Growing from 420 to 820 pixels at an extent of 100 takes the scale from 4 to 8: an item at 210
// moves to 10 + 200 * 2 = 410, which is still x = 50. Items change in place, so m_selected stays
// valid.
void CStCities::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_state == StateLayout || m_extent <= 0.0f) {
        return;
    }
    // Keep the laid-out map filling the control: rescale the pixel positions to the new size.
    const float oldX = m_scaleX;
    const float oldY = m_scaleY;
    Layout(m_extent);
    // Such a scale comes from a control no larger than its two margins; no ratio can be formed
    // from it.
    if (oldX <= 0.0f || oldY <= 0.0f) {
        return;
    }
    const float fx = m_scaleX / oldX;
    const float fy = m_scaleY / oldY;
    for (CMapItem& item : m_items) {
        item.x = Offset + (item.x - Offset) * fx;
        item.y = Offset + (item.y - Offset) * fy;
    }
    for (auto& [id, label] : m_labels) {
        label.item.x = Offset + (label.item.x - Offset) * fx;
        label.item.y = Offset + (label.item.y - Offset) * fy;
        try {
            label.rect = LabelRect(label.item);
        } catch (const std::invalid_argument&) {
            // Too small for the label now; it keeps its place until the map grows again.
        }
    }
}

QSize CStCities::sizeHint() const {
    return QSize(400, 400);
}
