// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QPalette>

class QWidget;

namespace zephran::ui {

// The colours a curves picture is drawn in, from the palette it is shown in: its surface, its
// ink (text and axes), the grid and the cursor's line.
struct PlotColours {
    QColor background;
    QColor ink;
    QColor grid;
    QColor cursor;
    bool dark = false;
};

// The picture's colours from its own palette: its Window the surface, its WindowText the ink.
PlotColours plotColours(const QPalette& picture);

// The surface and the ink of a picture shown in the application's palette: white and the
// pictures' own ink where the palette is light, as printed; the palette's base and text where
// it is dark. `light`: white and the ink whatever the palette (an export).
void setPictureSurface(QWidget* picture, const QPalette& application, bool light);

// `colour` as drawn on the picture: itself on a light surface; on a dark one made lighter, its
// hue kept, until it reads at `ratio` to 1 against the surface.
QColor onSurface(const QColor& colour, const PlotColours& colours, double ratio = 3);

// Gives a label of the picture the colour `light` has on a light surface, and again, as the
// surface it is on has it, at each recolourPicture.
void setPictureColour(QWidget* label, const QColor& light);
// Recolours every label of the picture given its colour by setPictureColour.
void recolourPicture(QWidget* picture);

} // namespace zephran::ui
