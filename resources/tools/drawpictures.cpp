// SPDX-License-Identifier: GPL-3.0-or-later
// Draws every picture of the program: the city illustration of the start and About windows
// and the window icons. Run by make-pictures.sh, which also turns the illustration into GIF
// (Qt reads GIF but cannot write it).
//
//   drawpictures <resources-dir>
//
// Everything is deterministic: the "random" details come from a fixed-seed generator, so a
// second run gives the same files (fonts aside: the two glyphs of the help and About icons
// are drawn from the machine's bold sans-serif).

#include <QColor>
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <vector>

namespace {

// Small linear congruential generator: the same sequence on every platform.
class Dice {
public:
    explicit Dice(std::uint32_t seed) : s_(seed) {}
    std::uint32_t next() {
        s_ = s_ * 1664525u + 1013904223u;
        return s_ >> 8;
    }
    int range(int lo, int hi) {
        return lo + static_cast<int>(next() % static_cast<unsigned>(hi - lo + 1));
    }
    double unit() { return (next() & 0xFFFF) / 65535.0; }

private:
    std::uint32_t s_;
};

QColor mix(const QColor& a, const QColor& b, double t) {
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t,
                            a.greenF() + (b.greenF() - a.greenF()) * t,
                            a.blueF() + (b.blueF() - a.blueF()) * t);
}

// ---------------------------------------------------------------------------------------
// The illustration: a group of city buildings on green land under a blue sky, 549 x 300.

constexpr int kWidth = 549;
constexpr int kHeight = 300;
constexpr int kHorizon = 214;

void cloud(QPainter& p, double x, double y, double scale) {
    struct Puff {
        double dx, dy, r;
    };
    const Puff puffs[] = {{0, 0, 16},  {18, -9, 20}, {40, -4, 17},
                          {57, 3, 12}, {26, 6, 15},  {-14, 6, 10}};
    p.setPen(Qt::NoPen);
    // Shade first, slightly lower, then the white body over it.
    p.setBrush(QColor(196, 214, 236));
    for (const Puff& f : puffs)
        p.drawEllipse(QPointF(x + f.dx * scale, y + (f.dy + 3) * scale), f.r * scale,
                      f.r * scale * 0.8);
    p.setBrush(QColor(252, 253, 255));
    for (const Puff& f : puffs)
        p.drawEllipse(QPointF(x + f.dx * scale, y + f.dy * scale), f.r * scale * 0.95,
                      f.r * scale * 0.72);
}

void tree(QPainter& p, double x, double base, double size, const QColor& leaf) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(96, 64, 36));
    p.drawRect(QRectF(x - size * 0.09, base - size * 0.55, size * 0.18, size * 0.55));
    p.setBrush(leaf.darker(125));
    p.drawEllipse(QPointF(x, base - size * 0.9), size * 0.52, size * 0.48);
    p.setBrush(leaf);
    p.drawEllipse(QPointF(x - size * 0.1, base - size * 0.98), size * 0.38, size * 0.34);
    p.setBrush(leaf.lighter(125));
    p.drawEllipse(QPointF(x - size * 0.2, base - size * 1.08), size * 0.16, size * 0.13);
}

enum class Roof { Flat, Antenna, Spire, Stepped, Dome, Gable };

struct Building {
    int x, width, height; // front face, from the base line up
    QColor body;
    Roof roof;
    int depth; // width of the lit side face
};

void windows(QPainter& p, const QRectF& face, const QColor& body, Dice& dice, bool small) {
    const double ww = small ? 3 : 4, wh = small ? 4 : 6, gx = small ? 3 : 4, gy = small ? 4 : 5;
    const int cols = std::max(1, static_cast<int>((face.width() - gx) / (ww + gx)));
    const int rows = std::max(1, static_cast<int>((face.height() - 8) / (wh + gy)));
    const double left = face.left() + (face.width() - (cols * ww + (cols - 1) * gx)) / 2;
    const QColor glass(154, 196, 232), dark(58, 84, 122), lit(255, 236, 150);
    p.setPen(Qt::NoPen);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            const int roll = dice.range(0, 99);
            QColor g = roll < 8 ? lit : (roll < 40 ? dark : glass);
            g = mix(g, body, 0.15);
            p.setBrush(g);
            p.drawRect(QRectF(left + c * (ww + gx), face.top() + 6 + r * (wh + gy), ww, wh));
        }
    }
}

void building(QPainter& p, const Building& b, int base, Dice& dice, bool far) {
    const QRectF face(b.x, base - b.height, b.width, b.height);
    const double slant = b.depth * 0.55;
    // Lit side face to the right (the sun stands to the right).
    QPainterPath side;
    side.moveTo(face.topRight());
    side.lineTo(face.right() + b.depth, face.top() - slant);
    side.lineTo(face.right() + b.depth, face.bottom() - slant);
    side.lineTo(face.bottomRight());
    side.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(b.body.lighter(122));
    p.drawPath(side);
    // Roof top as a thin parallelogram.
    QPainterPath top;
    top.moveTo(face.topLeft());
    top.lineTo(face.left() + b.depth, face.top() - slant);
    top.lineTo(face.right() + b.depth, face.top() - slant);
    top.lineTo(face.topRight());
    top.closeSubpath();
    p.setBrush(b.body.lighter(140));
    p.drawPath(top);
    // Front face with a soft vertical shade.
    QLinearGradient g(face.topLeft(), face.bottomLeft());
    g.setColorAt(0, b.body.lighter(108));
    g.setColorAt(1, b.body.darker(118));
    p.setBrush(g);
    p.drawRect(face);
    windows(p, face.adjusted(2, 0, -2, -4), b.body, dice, far);
    // Side windows, narrower.
    if (!far && b.depth >= 6) {
        p.setBrush(mix(QColor(154, 196, 232), b.body.lighter(122), 0.4));
        for (double y = face.top() + 6; y + 6 < face.bottom() - 4; y += 11)
            p.drawRect(QRectF(face.right() + 2, y - slant * 0.45, b.depth * 0.45, 5));
    }
    // Roof furniture.
    const QColor trim = b.body.darker(150);
    switch (b.roof) {
    case Roof::Flat:
        p.setBrush(trim);
        p.drawRect(QRectF(face.left() - 1, face.top() - 2, face.width() + 2, 3));
        break;
    case Roof::Antenna: {
        p.setBrush(trim);
        p.drawRect(QRectF(face.left() - 1, face.top() - 2, face.width() + 2, 3));
        p.setBrush(QColor(90, 90, 100));
        const double mx = face.center().x() + b.depth * 0.5;
        p.drawRect(QRectF(mx - 1, face.top() - slant - 34, 2, 34));
        p.drawRect(QRectF(mx - 5, face.top() - slant - 12, 10, 3));
        p.setBrush(QColor(230, 40, 40));
        p.drawEllipse(QPointF(mx, face.top() - slant - 35), 2.2, 2.2);
        break;
    }
    case Roof::Spire: {
        QPainterPath s;
        s.moveTo(face.left() + 3, face.top());
        s.lineTo(face.center().x() + b.depth * 0.4, face.top() - 46);
        s.lineTo(face.right() - 3 + b.depth * 0.6, face.top() - slant * 0.6);
        s.closeSubpath();
        p.setBrush(b.body.lighter(118));
        p.drawPath(s);
        p.setBrush(QColor(80, 80, 90));
        p.drawRect(QRectF(face.center().x() + b.depth * 0.4 - 0.75, face.top() - 62, 1.5, 17));
        break;
    }
    case Roof::Stepped: {
        const QRectF t1(face.left() + face.width() * 0.15, face.top() - 16, face.width() * 0.7, 16);
        const QRectF t2(face.left() + face.width() * 0.32, face.top() - 28, face.width() * 0.36,
                        12);
        for (const QRectF& t : {t1, t2}) {
            p.setBrush(b.body.lighter(122));
            p.drawRect(QRectF(t.right(), t.top() - slant * 0.5, b.depth * 0.6, t.height()));
            p.setBrush(b.body.lighter(104));
            p.drawRect(t);
            p.setBrush(mix(QColor(154, 196, 232), b.body, 0.3));
            for (double x = t.left() + 3; x + 3 < t.right(); x += 7)
                p.drawRect(QRectF(x, t.top() + 4, 3, 5));
        }
        break;
    }
    case Roof::Dome: {
        p.setBrush(QColor(70, 150, 140));
        p.drawChord(QRectF(face.left() + 4, face.top() - 20, face.width() - 8, 40), 0, 180 * 16);
        p.setBrush(QColor(120, 196, 184));
        p.drawChord(QRectF(face.left() + 10, face.top() - 16, (face.width() - 8) * 0.35, 30),
                    40 * 16, 100 * 16);
        p.setBrush(QColor(230, 200, 90));
        p.drawRect(QRectF(face.center().x() - 1, face.top() - 28, 2, 9));
        break;
    }
    case Roof::Gable: {
        QPainterPath r;
        r.moveTo(face.left() - 3, face.top());
        r.lineTo(face.center().x(), face.top() - face.width() * 0.35);
        r.lineTo(face.right() + 3, face.top());
        r.closeSubpath();
        p.setBrush(QColor(168, 60, 44));
        p.drawPath(r);
        break;
    }
    }
}

QImage drawCity() {
    QImage img(kWidth, kHeight, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);

    // Sky: deep blue overhead, paler towards the horizon.
    QLinearGradient sky(0, 0, 0, kHorizon);
    sky.setColorAt(0.0, QColor(22, 74, 178));
    sky.setColorAt(0.55, QColor(62, 136, 222));
    sky.setColorAt(1.0, QColor(172, 214, 246));
    p.fillRect(0, 0, kWidth, kHorizon + 1, sky);

    // Sun with a soft glow, high on the right.
    QRadialGradient glow(QPointF(428, 48), 70);
    glow.setColorAt(0, QColor(255, 252, 225, 210));
    glow.setColorAt(1, QColor(255, 252, 225, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(QPointF(428, 48), 70, 70);
    p.setBrush(QColor(255, 244, 190));
    p.drawEllipse(QPointF(428, 48), 19, 19);

    cloud(p, 70, 48, 1.0);
    cloud(p, 262, 30, 0.75);
    cloud(p, 372, 100, 0.55);
    cloud(p, 150, 118, 0.45);

    // Far hills, hazy.
    QPainterPath hills;
    hills.moveTo(0, kHorizon);
    for (int x = 0; x <= kWidth; x += 3) {
        const double y = kHorizon - 14 - 9 * std::sin(x / 57.0) - 6 * std::sin(x / 23.0 + 1.3);
        hills.lineTo(x, y);
    }
    hills.lineTo(kWidth, kHorizon);
    hills.closeSubpath();
    p.setBrush(QColor(128, 170, 168));
    p.drawPath(hills);

    // Land: fresh green near the horizon, deeper green in front.
    QLinearGradient land(0, kHorizon, 0, kHeight);
    land.setColorAt(0, QColor(128, 194, 84));
    land.setColorAt(1, QColor(46, 128, 38));
    p.fillRect(0, kHorizon, kWidth, kHeight - kHorizon, land);

    Dice dice(20240611u);

    // Grass texture: short strokes, darker and lighter than the land.
    for (int i = 0; i < 900; ++i) {
        const int x = dice.range(0, kWidth - 1);
        const int y = dice.range(kHorizon + 2, kHeight - 1);
        const double depth = (y - kHorizon) / double(kHeight - kHorizon);
        const QColor base0 = mix(QColor(128, 194, 84), QColor(46, 128, 38), depth);
        const QColor c = dice.range(0, 1) ? base0.darker(118) : base0.lighter(114);
        p.setPen(QPen(c, 1));
        p.drawLine(QPointF(x, y), QPointF(x + dice.range(-1, 1), y - 1 - 3 * depth));
    }
    p.setPen(Qt::NoPen);

    // Back row of buildings, paler for the distance.
    const int farBase = kHorizon + 6;
    const QColor haze(170, 190, 210);
    std::vector<Building> far;
    for (int x = 96; x < 450; x += dice.range(20, 30)) {
        const QColor c = mix(
            QColor(dice.range(110, 160), dice.range(110, 150), dice.range(120, 170)), haze, 0.55);
        far.push_back({x, dice.range(18, 26), dice.range(40, 92), c, Roof::Flat, 4});
    }
    for (const Building& b : far)
        building(p, b, farBase, dice, true);

    // Front row: the group itself.
    const int base = kHorizon + 24;
    const std::vector<Building> front = {
        {118, 34, 74, QColor(176, 92, 70), Roof::Gable, 8}, // brick house block
        {150, 38, 118, QColor(150, 156, 168), Roof::Flat, 10},
        {196, 30, 160, QColor(98, 118, 150), Roof::Antenna, 9}, // tower with mast
        {232, 46, 104, QColor(206, 190, 150), Roof::Dome, 10},  // domed hall
        {286, 34, 150, QColor(70, 96, 128), Roof::Spire, 10},   // the tallest
        {326, 42, 128, QColor(176, 180, 188), Roof::Stepped, 11},
        {376, 32, 88, QColor(190, 120, 80), Roof::Flat, 8},
        {414, 30, 62, QColor(160, 150, 130), Roof::Gable, 7},
    };
    for (const Building& b : front)
        building(p, b, base, dice, false);

    // Pavement along the buildings and a road towards the viewer.
    p.setBrush(QColor(150, 150, 146));
    p.drawRect(QRectF(106, base, 350, 4));
    QPainterPath road;
    road.moveTo(262, base + 4);
    road.lineTo(282, base + 4);
    road.lineTo(372, kHeight);
    road.lineTo(212, kHeight);
    road.closeSubpath();
    p.setBrush(QColor(104, 106, 112));
    p.drawPath(road);
    p.setBrush(QColor(240, 240, 230));
    for (int i = 0; i < 5; ++i) {
        const double t0 = i / 5.0 + 0.04, t1 = t0 + 0.09;
        const double y0 = base + 4 + (kHeight - base - 4) * t0 * t0,
                     y1 = base + 4 + (kHeight - base - 4) * t1 * t1;
        const double x0 = 272 + 20 * t0 * t0, x1 = 272 + 20 * t1 * t1;
        const double w0 = 1 + 3 * t0 * t0, w1 = 1 + 3 * t1 * t1;
        QPainterPath dash;
        dash.moveTo(x0 - w0, y0);
        dash.lineTo(x0 + w0, y0);
        dash.lineTo(x1 + w1, y1);
        dash.lineTo(x1 - w1, y1);
        dash.closeSubpath();
        p.drawPath(dash);
    }

    // Trees in front of the buildings and on the open land.
    const double rowTrees[] = {108, 144, 190, 228, 322, 370, 408, 448};
    for (double x : rowTrees)
        tree(p, x, base + 8, 17, QColor(58, 140, 52));
    const struct {
        double x, base, size;
    } loose[] = {
        {40, 262, 26},  {72, 282, 34},  {22, 296, 30},  {470, 258, 24},
        {505, 280, 36}, {532, 250, 20}, {176, 272, 22},
    };
    for (const auto& t : loose)
        tree(p, t.x, t.base, t.size, QColor(52, 132, 46));

    p.end();
    return img;
}

// ---------------------------------------------------------------------------------------
// Icons. Drawn as vectors on a 32-unit grid, scaled to the size asked for, then reduced to
// the colour count of the icon (16, or 256 for the help icons) with binary transparency.

QImage reduceColours(const QImage& src, int colours) {
    const QImage img = src.convertToFormat(QImage::Format_ARGB32);
    std::vector<QRgb> opaque;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(img.pixel(x, y)) >= 128)
                opaque.push_back(img.pixel(x, y) | 0xFF000000u);

    // k-means in RGB, seeded with the most frequent colours.
    std::map<QRgb, int> freq;
    for (QRgb c : opaque)
        ++freq[c];
    std::vector<std::pair<int, QRgb>> byCount;
    for (const auto& [c, n] : freq)
        byCount.push_back({n, c});
    std::sort(byCount.begin(), byCount.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    const int k = std::min<int>(colours - 1, static_cast<int>(byCount.size()));
    std::vector<double> cr(k), cg(k), cb(k);
    for (int i = 0; i < k; ++i) {
        cr[i] = qRed(byCount[i].second);
        cg[i] = qGreen(byCount[i].second);
        cb[i] = qBlue(byCount[i].second);
    }
    auto nearest = [&](QRgb c) {
        int best = 0;
        double bd = 1e18;
        for (int i = 0; i < k; ++i) {
            const double dr = qRed(c) - cr[i], dg = qGreen(c) - cg[i], db = qBlue(c) - cb[i];
            const double d = 2 * dr * dr + 4 * dg * dg + 3 * db * db;
            if (d < bd) {
                bd = d;
                best = i;
            }
        }
        return best;
    };
    if (static_cast<int>(byCount.size()) > k) {
        for (int iter = 0; iter < 20; ++iter) {
            std::vector<double> sr(k), sg(k), sb(k), n(k);
            for (const auto& [count, c] : byCount) {
                const int i = nearest(c);
                sr[i] += qRed(c) * count;
                sg[i] += qGreen(c) * count;
                sb[i] += qBlue(c) * count;
                n[i] += count;
            }
            for (int i = 0; i < k; ++i)
                if (n[i] > 0) {
                    cr[i] = sr[i] / n[i];
                    cg[i] = sg[i] / n[i];
                    cb[i] = sb[i] / n[i];
                }
        }
    }

    QImage out(img.size(), QImage::Format_Indexed8);
    QVector<QRgb> table;
    table.push_back(qRgba(0, 0, 0, 0));
    for (int i = 0; i < k; ++i)
        table.push_back(qRgb(qRound(cr[i]), qRound(cg[i]), qRound(cb[i])));
    out.setColorTable(table);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb c = img.pixel(x, y);
            out.setPixel(x, y, qAlpha(c) >= 128 ? 1 + nearest(c | 0xFF000000u) : 0);
        }
    return out;
}

// The icon painter works on a 32 x 32 grid whatever the size.
QImage canvas(int size, QPainter& p) {
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    p.begin(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 32.0, size / 32.0);
    return img;
}

// The start window and the program: the city in a small framed picture.
QImage iconCity(int size) {
    QPainter p;
    QImage img = canvas(size, p);
    const bool small = size < 24;
    const QRectF pic(1.5, 3.5, 29, 25);
    QPainterPath clip;
    clip.addRoundedRect(pic, 3, 3);
    p.setClipPath(clip);
    QLinearGradient sky(0, pic.top(), 0, 21);
    sky.setColorAt(0, QColor(20, 70, 190));
    sky.setColorAt(1, QColor(120, 190, 250));
    p.fillRect(pic, sky);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 240, 120));
    p.drawEllipse(QPointF(25, 9), 3, 3);
    p.setBrush(QColor(40, 150, 40));
    p.drawRect(QRectF(0, 22, 32, 10));
    struct B {
        double x, w, top;
        QColor c;
    };
    const B bs[] = {{5, 5, 15, QColor(190, 100, 70)},
                    {10, 5, 10, QColor(200, 200, 210)},
                    {15, 5, 6, QColor(70, 100, 150)},
                    {20, 6, 13, QColor(230, 220, 180)}};
    for (const B& b : bs) {
        p.setBrush(b.c);
        p.drawRect(QRectF(b.x, b.top, b.w, 23 - b.top));
        if (!small) {
            p.setBrush(QColor(255, 240, 150));
            for (double y = b.top + 2; y < 20; y += 3)
                p.drawRect(QRectF(b.x + 1.5, y, 2, 1.5));
        }
    }
    p.setBrush(QColor(90, 90, 100));
    p.drawRect(QRectF(17.2, 2.5, 0.9, 4));
    p.setClipping(false);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(20, 30, 60), small ? 2.0 : 1.2));
    p.drawRoundedRect(pic, 3, 3);
    p.end();
    return img;
}

// The main window: a pressure vessel on its saddles, a gauge, and gas jetting from a hole.
QImage iconVessel(int size) {
    QPainter p;
    QImage img = canvas(size, p);
    const bool small = size < 24;
    // Jet: a widening plume from the hole, white at the hole, fading to sky blue.
    QPainterPath jet;
    jet.moveTo(21, 16.3);
    jet.lineTo(31.5, 11);
    jet.quadTo(32.5, 17, 31.5, 23);
    jet.lineTo(21, 17.7);
    jet.closeSubpath();
    QLinearGradient plume(21, 0, 32, 0);
    plume.setColorAt(0, QColor(255, 255, 255));
    plume.setColorAt(1, QColor(120, 210, 245));
    p.setPen(Qt::NoPen);
    p.setBrush(plume);
    p.drawPath(jet);
    // Saddles.
    p.setBrush(QColor(90, 70, 50));
    p.drawRect(QRectF(5, 22, 3, 6));
    p.drawRect(QRectF(15, 22, 3, 6));
    p.drawRect(QRectF(3, 27, 17, 2.5));
    // Vessel: a capsule shaded as a cylinder.
    QLinearGradient steel(0, 9, 0, 25);
    steel.setColorAt(0, QColor(230, 232, 238));
    steel.setColorAt(0.35, QColor(190, 194, 204));
    steel.setColorAt(1, QColor(100, 104, 116));
    p.setBrush(steel);
    p.setPen(QPen(QColor(40, 44, 56), small ? 1.6 : 1.0));
    p.drawRoundedRect(QRectF(1.5, 10, 21, 14), 7, 7);
    // The hole.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 20, 20));
    p.drawEllipse(QPointF(21.2, 17), 1.2, 1.2);
    if (!small) {
        // Weld seams.
        p.setPen(QPen(QColor(120, 124, 136), 0.8));
        p.drawLine(QPointF(8, 10.5), QPointF(8, 23.5));
        p.drawLine(QPointF(16, 10.5), QPointF(16, 23.5));
    }
    // Gauge on a short stem.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 60, 70));
    p.drawRect(QRectF(11, 7, 2, 3.5));
    p.setBrush(QColor(255, 255, 255));
    p.setPen(QPen(QColor(30, 30, 40), small ? 1.4 : 1.0));
    p.drawEllipse(QPointF(12, 5), small ? 4.2 : 4, small ? 4.2 : 4);
    p.setPen(QPen(QColor(220, 30, 30), small ? 1.6 : 1.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(12, 5), QPointF(14.5, 3));
    p.end();
    return img;
}

// About: a blue information disc.
QImage iconInfo(int size) {
    QPainter p;
    QImage img = canvas(size, p);
    const bool small = size < 24;
    QRadialGradient g(QPointF(12, 10), 18);
    g.setColorAt(0, QColor(110, 170, 255));
    g.setColorAt(1, QColor(20, 60, 170));
    p.setBrush(g);
    p.setPen(QPen(QColor(10, 30, 90), small ? 1.8 : 1.2));
    p.drawEllipse(QPointF(16, 16), 14, 14);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(16, 8.8), 2.6, 2.6);
    p.drawRoundedRect(QRectF(13.5, 13, 5, 13), 1.5, 1.5);
    p.drawRect(QRectF(11.5, 13, 3, 2.6));
    p.drawRect(QRectF(11.5, 23.4, 9, 2.6));
    p.end();
    return img;
}

// Help: a blue book with a question mark on its cover.
QImage iconHelp(int size) {
    QPainter p;
    QImage img = canvas(size, p);
    const bool small = size < 24;
    // Pages, seen at the lower right edge.
    p.setPen(QPen(QColor(120, 110, 90), small ? 1.2 : 0.8));
    p.setBrush(QColor(250, 246, 230));
    p.drawRoundedRect(QRectF(7, 4.5, 21.5, 25.5), 1.5, 1.5);
    if (size >= 40) {
        p.setPen(QPen(QColor(200, 190, 170), 0.5));
        for (double y = 7; y < 29; y += 1.5)
            p.drawLine(QPointF(26.6, y), QPointF(28, y));
    }
    // Cover.
    QLinearGradient cover(4, 0, 27, 0);
    cover.setColorAt(0, QColor(14, 52, 140));
    cover.setColorAt(0.25, QColor(48, 104, 206));
    cover.setColorAt(1, QColor(26, 70, 170));
    p.setBrush(cover);
    p.setPen(QPen(QColor(8, 24, 70), small ? 1.4 : 1.0));
    p.drawRoundedRect(QRectF(3.5, 2, 22, 26.5), 2, 2);
    // Spine band.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(10, 36, 100));
    p.drawRect(QRectF(4, 2.5, 3, 25.5));
    // Question mark.
    QFont f("DejaVu Sans");
    f.setBold(true);
    f.setPixelSize(22);
    QPainterPath q;
    q.addText(0, 0, f, "?");
    const QRectF qb = q.boundingRect();
    q.translate(16.3 - qb.center().x(), 15.3 - qb.center().y());
    p.setBrush(QColor(40, 20, 0, 110));
    p.drawPath(q.translated(0.8, 0.8));
    p.setBrush(QColor(255, 214, 40));
    p.drawPath(q);
    p.end();
    return img;
}

// Closing window: an open door with an arrow leading out.
QImage iconDoor(int size) {
    QPainter p;
    QImage img = canvas(size, p);
    const bool small = size < 24;
    // Door frame and the light beyond it.
    p.setPen(QPen(QColor(60, 40, 20), small ? 1.6 : 1.0));
    p.setBrush(QColor(255, 250, 200));
    p.drawRect(QRectF(4, 2.5, 15, 27));
    // The door, swung open towards the viewer.
    QPainterPath door;
    door.moveTo(4, 2.5);
    door.lineTo(12, 5.5);
    door.lineTo(12, 31);
    door.lineTo(4, 29.5);
    door.closeSubpath();
    p.setBrush(QColor(150, 84, 36));
    p.drawPath(door);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(250, 210, 60));
    p.drawEllipse(QPointF(10.2, 17.5), 1.1, 1.1);
    // Arrow out of the doorway.
    QPainterPath arrow;
    arrow.moveTo(13, 14);
    arrow.lineTo(22, 14);
    arrow.lineTo(22, 9);
    arrow.lineTo(31, 17);
    arrow.lineTo(22, 25);
    arrow.lineTo(22, 20);
    arrow.lineTo(13, 20);
    arrow.closeSubpath();
    p.setBrush(QColor(30, 170, 40));
    p.setPen(QPen(QColor(0, 80, 0), small ? 1.4 : 1.0));
    p.drawPath(arrow);
    p.end();
    return img;
}

bool save(const QImage& img, const QString& path) {
    if (!img.save(path, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: drawpictures <resources-dir>\n");
        return 2;
    }
    const QDir res(QString::fromLocal8Bit(argv[1]));
    res.mkpath("images");
    res.mkpath("icons");
    res.mkpath("app");

    bool ok = save(drawCity(), res.filePath("images/city.png"));

    // Window icons: 32 x 32 and 16 x 16 in 16 colours; the help icon also 48 x 48, in 256.
    struct Icon {
        const char* name;
        QImage (*draw)(int);
        int colours;
        std::vector<int> sizes;
    };
    const Icon icons[] = {
        {"frmstart", iconCity, 16, {16, 32}},   {"frmsource", iconVessel, 16, {16, 32}},
        {"frmaboutme", iconInfo, 16, {16, 32}}, {"frmhelp", iconHelp, 256, {16, 32, 48}},
        {"frmendme", iconDoor, 16, {16, 32}},
    };
    for (const Icon& icon : icons)
        for (int s : icon.sizes) {
            const QString file = s == 32 ? QString("icons/%1.png").arg(icon.name)
                                         : QString("icons/%1-%2.png").arg(icon.name).arg(s);
            ok = save(reduceColours(icon.draw(s), icon.colours), res.filePath(file)) && ok;
        }
    // The program's icon for the desktop menu, in the sizes a launcher asks for.
    for (int s : {16, 32, 48, 64, 128})
        ok = save(s <= 32 ? reduceColours(iconCity(s), 16) : iconCity(s),
                  res.filePath(QString("app/zephran-%1.png").arg(s))) &&
             ok;
    return ok ? 0 : 1;
}
