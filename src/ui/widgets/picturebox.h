// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFrame>
#include <QPixmap>

namespace zephran::ui {

// A picture box: shows its picture at natural size from the top-left corner of the area
// inside its border, clipped at the box's edges; the rest is the box's background.
class PictureBox : public QFrame {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);

    void setPicture(const QPixmap& picture);
    const QPixmap& picture() const { return picture_; }

    // No border, or a single sunken line.
    void setSingleLineBorder(bool on);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap picture_;
};

} // namespace zephran::ui
