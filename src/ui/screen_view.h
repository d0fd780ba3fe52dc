// The client area of the main window: the canvas drawn 1:1 at (4, 4) inside a black border, or
// in full screen stretched to the largest 4:3 area of the screen; the monitor's text while the
// monitor is shown. A double click toggles the giant screen; the mouse wheel scrolls the monitor.
#pragma once

#include <QImage>
#include <QWidget>

struct Canvas;

class ScreenView : public QWidget {
public:
    explicit ScreenView(QWidget* parent);

    // Draws the view now (not later from the event queue): the frame scheduler presents a
    // picture, then goes on emulating.
    void redraw();
    // Fills the view with black until the next picture or monitor page is drawn.
    void blank();

    // The monitor's character cell, in pixels.
    QSize cell_size() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void paint_monitor(class QPainter& painter);

    QFont font_;
    bool blank_ = false;
    int wheel_rest_ = 0;  // wheel angle not yet worth a notch (fine-grained wheels, touchpads)
};

// The view of the main window; nullptr while there is none.
ScreenView* ui_screen_view();

// The canvas as an image of the toolkit, sharing its pixels (8-bit with its grey palette, or
// 1-bit black and white); a null image for no canvas.
QImage canvas_image(const Canvas* canvas);
// Where a picture of `picture` size is drawn in full screen on an area of `area` size: the
// largest 4:3 rectangle, centred.
QRect full_screen_picture_rect(QSize area);
