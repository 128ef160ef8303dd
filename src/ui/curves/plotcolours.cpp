// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/curves/plotcolours.h"

#include "ui/curves/timeplot.h"
#include "ui/widgets/contrast.h"
#include "ui/widgets/palettes.h"

#include <QVariant>
#include <QWidget>

#include <algorithm>

namespace zephran::ui {

namespace {

const QColor GRID(222, 222, 222);
const QColor CURSOR(60, 60, 60);
const char* const LIGHTCOLOUR = "zephranPictureColour";

// `share` of the way from `from` to `to`.
QColor between(const QColor& from, const QColor& to, double share) {
    const auto mix = [share](double a, double b) { return a + (b - a) * share; };
    return QColor::fromRgbF(static_cast<float>(mix(from.redF(), to.redF())),
                            static_cast<float>(mix(from.greenF(), to.greenF())),
                            static_cast<float>(mix(from.blueF(), to.blueF())));
}

bool isDark(const QColor& c) { return c.lightness() < 128; }

} // namespace

PlotColours plotColours(const QPalette& picture) {
    PlotColours c;
    c.background = picture.color(QPalette::Window);
    c.ink = picture.color(QPalette::WindowText);
    c.dark = isDark(c.background);
    c.grid = c.dark ? between(c.background, c.ink, 0.2) : GRID;
    c.cursor = c.dark ? between(c.background, c.ink, 0.75) : CURSOR;
    return c;
}

void setPictureSurface(QWidget* picture, const QPalette& application, bool light) {
    const bool dark = !light && isDark(application.color(QPalette::Base));
    const QColor surface = dark ? application.color(QPalette::Base) : QColor(Qt::white);
    const QColor ink = dark ? application.color(QPalette::Text) : INK;
    if (picture->palette().color(QPalette::Window) != surface)
        setColour(picture, QPalette::Window, surface);
    if (picture->palette().color(QPalette::WindowText) != ink)
        setColour(picture, QPalette::WindowText, ink);
}

QColor onSurface(const QColor& colour, const PlotColours& colours, double ratio) {
    if (!colours.dark || !colour.isValid() || contrastRatio(colour, colours.background) >= ratio)
        return colour;
    // Lighter in steps of its HSL lightness, the hue and saturation kept.
    float h = 0, s = 0, l = 0, a = 1;
    colour.getHslF(&h, &s, &l, &a);
    QColor lighter = colour;
    for (int step = 1; step <= 40 && contrastRatio(lighter, colours.background) < ratio; ++step)
        lighter = QColor::fromHslF(h, s, std::min(1.0f, l + (1.0f - l) * step / 40.0f), a);
    return lighter;
}

void setPictureColour(QWidget* label, const QColor& light) {
    label->setProperty(LIGHTCOLOUR, light);
    const QWidget* surface = label->parentWidget() ? label->parentWidget() : label;
    setColour(label, QPalette::WindowText, onSurface(light, plotColours(surface->palette()), 4.5));
}

void recolourPicture(QWidget* picture) {
    const PlotColours colours = plotColours(picture->palette());
    for (QWidget* w : picture->findChildren<QWidget*>()) {
        const QVariant light = w->property(LIGHTCOLOUR);
        if (!light.isValid())
            continue;
        const QColor shown = onSurface(light.value<QColor>(), colours, 4.5);
        if (w->palette().color(QPalette::WindowText) != shown)
            setColour(w, QPalette::WindowText, shown);
    }
}

} // namespace zephran::ui
