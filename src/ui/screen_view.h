// The client area of the main window: the canvas scaled to the largest picture of its own shape
// that fits inside a 4-pixel black border (1:1 in a window of the canvas's own size), or in full
// screen stretched to the largest 4:3 area of the screen; the monitor's text and its bar while the
// monitor is shown. A double click toggles the giant screen; the mouse wheel scrolls the monitor
// and a click on a register or a byte of its page edits that value in place.
//
// The canvas is copied into one image of the window system's pixel format that lives as long as
// the view, so a paint neither allocates nor makes the toolkit convert the picture; a new frame
// paints only the band of rows that changed, and the border is filled only when uncovered.
#pragma once

#include <QImage>
#include <QRectF>
#include <QWidget>
#include <climits>
#include <cstdint>
#include <optional>
#include <vector>

#include "video/video.h"

struct MonitorField;
class MonitorBar;
class MonitorFieldEditor;

// Scaling in a window: 1 for whole multiples of the canvas only (sharp pixels; smooth when even
// 1:1 does not fit), 0 for the largest size that fits, smooth between whole multiples.
extern int32_t g_SharpScaling;

class ScreenView : public QWidget {
public:
    explicit ScreenView(QWidget* parent);

    // Draws the view now (not later from the event queue): the frame scheduler presents a
    // picture, then goes on emulating. The first drawing of the monitor opens it at the PC.
    void redraw();
    // Fills the view with black until the next picture or monitor page is drawn (the monitor
    // has been left).
    void blank();

    // The monitor's character cell, in pixels.
    QSize cell_size() const;
    // The monitor's widgets; the bar is shown only while the monitor is.
    MonitorBar* monitor_bar() const { return bar_; }
    MonitorFieldEditor* field_editor() const { return editor_; }
    // The keyboard to the monitor's go-to field.
    void focus_go_to();
    // Where a field of the monitor's page lies, in the view's pixels.
    QRect field_rect(const MonitorField& field) const;
    // Where the canvas is drawn at the view's present size, in the view's coordinates.
    QRectF picture_rect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool shows_picture() const;
    // The view's pixels that show `part` of the image drawn at `target` (and its filter's
    // neighbours).
    QRect area_showing(const QRect& part, const QRectF& target) const;
    void paint_monitor(class QPainter& painter);
    void show_monitor(bool on);
    void place_monitor_bar();

    QFont font_;
    QImage frame_;                          // the canvas in the window system's format
    std::vector<uint8_t> frame_made_from_;  // the canvas as frame_ shows it
    bool blank_ = false;
    std::optional<QRectF> painted_picture_;  // where, when the whole view was last painted with it
    bool painting_new_frame_ = false;        // redraw's paint: the image was just brought up to date
    int wheel_rest_ = 0;  // wheel angle not yet worth a notch (fine-grained wheels, touchpads)
    MonitorBar* bar_;
    MonitorFieldEditor* editor_;
    bool monitor_shown_ = false;
};

// The view of the main window; nullptr while there is none.
ScreenView* ui_screen_view();

// Copies the canvas into `image` in the window system's pixel format, making the image anew only
// when it has another size or format. With `made_from` (the palette and pixels the image was made
// from, kept up to date here) only the rows that changed since are converted, looked for among the
// rows `drawn` (the renderer's, video_take_drawn_rows: the others are as they were). Returns the
// band of the image's rows that changed (all of them without `made_from`; empty for none).
QRect copy_canvas_into(const Canvas& from, QImage& image, std::vector<uint8_t>* made_from = nullptr,
                       CanvasRows drawn = {0, INT_MAX});
// Where a picture is drawn in full screen on an area of `area` size: the largest 4:3 rectangle,
// centred.
QRect full_screen_picture_rect(QSize area);
// Where a picture of `picture` pixels is drawn in a window view of `area` (logical pixels, at
// `pixel_ratio` device pixels each): inside the border, centred, scaled as `sharp` says, with
// its edges on device pixels.
QRectF window_picture_rect(QSize area, QSize picture, qreal pixel_ratio, bool sharp);
// The border around the picture, in window mode (pixels).
constexpr int SCREEN_BORDER = 4;
