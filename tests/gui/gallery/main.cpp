// myrvex-gallery OUTDIR: renders the drawn controls in their main states into PNG files, so that
// they can be looked at without running the program.

#include "controls/slider/CSliderGdiCtrlT.h"
#include "controls/slider/CTipWnd.h"
#include "engine/CAntPath.h"
#include "views/CStCities.h"
#include "views/CStLegend.h"
#include "views/CStRes.h"

#include "GalleryCheck.h"

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>
#include <cstdio>
#include <memory>

namespace {

// Set by main before the first picture. Save uses it untested, so it must not be called earlier.
GalleryCheck* g_gallery = nullptr;

void Save(const QImage& img, const char* name, bool sameAsBefore = false) {
    g_gallery->Save(img, name, sameAsBefore);
}

// A move names no button of its own; a drag is told apart by the buttons passed as held.
void Move(QWidget* w, QPointF pos, Qt::MouseButtons buttons = Qt::NoButton) {
    QMouseEvent ev(QEvent::MouseMove, pos, w->mapToGlobal(pos), Qt::NoButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &ev);
}

void Press(QWidget* w, QPointF pos, Qt::MouseButton b) {
    QMouseEvent ev(QEvent::MouseButtonPress, pos, w->mapToGlobal(pos), b, b, Qt::NoModifier);
    QApplication::sendEvent(w, &ev);
}

void Release(QWidget* w, QPointF pos, Qt::MouseButton b) {
    QMouseEvent ev(QEvent::MouseButtonRelease, pos, w->mapToGlobal(pos), b, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &ev);
}

// The slider on a plain window background, with its tip drawn where it floats.
QImage Shot(SliderGdi::CSliderGdiCtrl* s) {
    QWidget* host = s->parentWidget();
    // The image has the size of the host, so there is room around the slider for the tip. Parts of
    // the tip beyond the host are cut off.
    QImage img(host->size(), QImage::Format_ARGB32_Premultiplied);
    img.fill(host->palette().window().color());
    QPainter p(&img);
    p.drawImage(s->pos(), s->grab().toImage());
    if (SliderGdi::CTipWnd* tip = s->TipWindow()) {
        // The tip is a window of its own and is missing from the slider's grab. Its global place
        // is converted to the host's coordinates, and the painter is moved there because Render
        // draws from the tip's own origin.
        const QPoint at = tip->geometry().topLeft() - host->mapToGlobal(QPoint(0, 0));
        p.translate(at);
        tip->Render(&p);
    }
    return img;
}

template <typename T>
void SliderStates(QWidget& host, const char* prefix, int precision, double lo, double hi, double value,
                  const QString& caption) {
    // The slider is a child of the host but is destroyed when this function returns, which also
    // detaches it, so the next call starts with an empty host. The states below build on one
    // another, and their order matters.
    auto s = std::make_unique<SliderGdi::CSliderGdiCtrlT<T>>(&host);
    s->SetRange(precision, lo, hi, value);
    s->SetCaption(caption);
    s->setGeometry(20, 60, 320, 32);
    s->show();
    QApplication::processEvents();
    s->EnsureLayout();
    const QString p = QString::fromLatin1(prefix);
    // Returns a temporary byte array. Its constData stays valid until the end of the Save call it
    // is passed to, so it must not be kept in a variable.
    auto name = [&](const char* state) { return (p + QLatin1Char('_') + QLatin1String(state)).toLatin1(); };

    // A pointer that happens to rest over the window would leave the slider highlighted, so the
    // normal state starts with a leave event.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(s.get(), &leave);
    Save(Shot(s.get()), name("normal").constData());
    const QPointF thumb = s->ThumbRect().center();
    Move(s.get(), thumb);
    Save(Shot(s.get()), name("hot").constData());
    Press(s.get(), thumb, Qt::LeftButton);
    // Drags 60 pixels with the button held. The picture is taken before the release, since letting
    // go would end the active state.
    Move(s.get(), thumb + QPointF(60, 0), Qt::LeftButton);
    Save(Shot(s.get()), name("active").constData());
    Release(s.get(), thumb + QPointF(60, 0), Qt::LeftButton);
    // Moves outside the slider so that the next picture shows the focus without the hot state.
    Move(s.get(), QPointF(-50, -50));
    s->setFocus();
    Save(Shot(s.get()), name("focused").constData());
    // The right button on the thumb opens the tip and, pressed again, closes it. The thumb's place
    // is read anew because the drag has moved it.
    Press(s.get(), s->ThumbRect().center(), Qt::RightButton);
    Save(Shot(s.get()), name("tip").constData());
    Press(s.get(), s->ThumbRect().center(), Qt::RightButton);
    s->setEnabled(false);
    Save(Shot(s.get()), name("disabled").constData());
    // Undone here so that the width pictures below show a plain, enabled slider.
    s->setEnabled(true);
    s->clearFocus();
    // Too narrow for a value box: the value goes into the channel after the caption.
    s->setGeometry(20, 60, 200, 32);
    Save(Shot(s.get()), name("novaluebox").constData());
    s->setGeometry(20, 60, 110, 32);
    Save(Shot(s.get()), name("narrow").constData());
    // Limits too long for a box of their own: the value follows the caption in the channel.
    if (s->SetRange(precision, lo, 1.0e6, s->GetValue())) {
        s->setGeometry(20, 60, 240, 32);
        Save(Shot(s.get()), name("longlimits").constData());
    }
}

CitiesTable Cities(int n) {
    CitiesTable t;
    const char* names[] = {"Paris", "Lyon", "Nice",  "Brest", "Lille",  "Dijon",
                           "Metz",  "Pau",  "Tours", "Caen",  "Nantes", "Rouen"};
    for (int i = 0; i < n; ++i) {
        // Spreads the cities on a circle of radius 40 around (50, 50), then shifts them slightly
        // so the map is not perfectly regular. City 3 of 12 is at 90 degrees: x = 50, y = 90 - 4 =
        // 86. Everything stays inside the map extent of 100 used in main.
        const double a = 2.0 * M_PI * i / n;
        CVertex v;
        v.id = i;
        // Names repeat after twelve cities; the id stays unique.
        v.name = names[i % 12];
        v.x = float(50.0 + 40.0 * std::cos(a) + (i % 3) * 3.0);
        v.y = float(50.0 + 40.0 * std::sin(a) - (i % 2) * 4.0);
        t[i] = v;
    }
    return t;
}

CAntPath TourOf(const CitiesTable& t, std::initializer_list<int> order) {
    CAntPath p;
    for (int id : order) {
        // Marks a copy as visited, so the table keeps its cities unvisited. A closed tour has to
        // name its first city again at the end.
        CVertex v = t.at(id);
        v.visited = true;
        p.Push(v);
    }
    return p;
}

} // namespace

int main(int argc, char** argv) {
    // Built before the argument check, as it removes the options meant for Qt from argc.
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: myrvex-gallery OUTDIR\n");
        return 2;
    }
    GalleryCheck gallery("myrvex-gallery", QString::fromLocal8Bit(argv[1]));
    g_gallery = &gallery;
    if (!QDir().mkpath(gallery.Out())) {
        std::fprintf(stderr, "myrvex-gallery: cannot create %s\n", argv[1]);
        return 1;
    }

    QWidget host;
    host.resize(360, 110);
    host.show();
    // A widget gets the keyboard focus only in an active window, which the focused pictures depend
    // on.
    host.activateWindow();
    QApplication::processEvents();
    SliderStates<int>(host, "slider_int", 0, 10, 100, 30, QStringLiteral("Number of cities"));
    SliderStates<float>(host, "slider_float", 2, 0.0, 1.0, 0.5, QStringLiteral("Evaporation"));
    SliderStates<double>(host, "slider_double", 3, 0.2, 5.0, 1.0, QStringLiteral("Alpha"));

    QWidget mapHost;
    mapHost.resize(420, 420);
    mapHost.show();
    // Declared after its host and therefore destroyed first, so the host does not delete it a
    // second time.
    auto map = std::make_unique<CStCities>(&mapHost);
    map->setGeometry(0, 0, 420, 420);
    map->show();
    QApplication::processEvents();
    const CitiesTable cities = Cities(12);
    map->SetCities(100.0f, cities);
    Save(map->grab().toImage(), "map_cities");
    map->SetPath(100.0f, TourOf(cities, {3, 4, 5, 6, 7, 8, 9, 10, 11, 0, 1, 2, 3}));
    Save(map->grab().toImage(), "map_tour");
    for (int id : {3, 0, 6, 9}) {
        // After SetPath the items follow the tour, which starts at city 3, so a city's position is
        // (id + 9) % 12: city 3 is at 0, city 6 at 3 and city 0 at 9.
        const CMapItem& c = *std::next(map->m_items.begin(), (id + 9) % 12);
        Press(map.get(), QPointF(c.x, c.y), Qt::RightButton);
    }
    Save(map->grab().toImage(), "map_labels");
    // Takes the map back from the tour to a bare layout without labels, then turns on placement so
    // that a left drag moves a city.
    map->m_labels.clear();
    map->m_state = CStCities::StateLayout;
    map->SetCities(100.0f, cities);
    map->m_placementMode = 1;
    const CMapItem& first = map->m_items.front();
    // The position is copied before the drag. The item may change as the city moves, while the
    // move and the release must be measured from the starting point.
    const QPointF at(first.x, first.y);
    Press(map.get(), at, Qt::LeftButton);
    Move(map.get(), at + QPointF(-40, 30), Qt::LeftButton);
    Release(map.get(), at + QPointF(-40, 30), Qt::LeftButton);
    Save(map->grab().toImage(), "map_placement");

    CStRes res;
    res.resize(260, 44);
    // The widget was never shown; grab paints it all the same.
    Save(res.grab().toImage(), "res_empty");
    res.SetText(QStringLiteral("Best: 3125.44 at epoch 812\nWorst: 5210.9"));
    Save(res.grab().toImage(), "res_text");

    CStLegend legend;
    legend.resize(560, 72);
    Save(legend.grab().toImage(), "legend");
    // A second size shows how the legend adapts to its space. An identical drawing at another size
    // would still pass the comparison, as images of different sizes are never equal.
    legend.resize(760, 110);
    Save(legend.grab().toImage(), "legend_large");

    return gallery.Finish();
}
