// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QPixmap>
#include <QPushButton>

namespace zephran::ui {

// A command button drawn in the graphical style: a flat face of its own colour inside a
// raised 3-D edge, the caption centred with its access key underlined. While the button is
// held down the face shows the down picture instead, centred and clipped to the button.
// A default button gets a black outer line.
class GraphicalButton : public QPushButton {
    Q_OBJECT
public:
    explicit GraphicalButton(const QString& caption, QWidget* parent = nullptr);

    void setFaceColour(const QColor& colour);
    QColor faceColour() const { return face_; }
    void setDownPicture(const QPixmap& picture);
    const QPixmap& downPicture() const { return downPicture_; }

    // Where the down picture's top-left corner lies in the button's coordinates.
    QPoint downPictureOrigin() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor face_;
    QPixmap downPicture_;
};

} // namespace zephran::ui
