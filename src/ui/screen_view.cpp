#include "ui/screen_view.h"

#include <QPainter>
#include <QWheelEvent>
#include <cstdlib>

#include "core/scheduler.h"
#include "ui/commands.h"
#include "ui/main_window.h"
#include "ui/monitor.h"
#include "ui/presentation.h"
#include "video/dib.h"

namespace {

constexpr int BORDER = 4;       // black pixels around the canvas in window mode
constexpr int WHEEL_NOTCH = 120;  // wheel angle of one notch, in eighths of a degree
constexpr int MONITOR_FONT_PIXELS = 13;

}  // namespace

ScreenView::ScreenView(QWidget* parent) : QWidget(parent)
{
    setObjectName("screen");
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    font_ = QFont("Monospace");
    font_.setStyleHint(QFont::TypeWriter);
    font_.setFixedPitch(true);
    font_.setPixelSize(MONITOR_FONT_PIXELS);
}

void ScreenView::redraw()
{
    blank_ = false;
    repaint();
}

void ScreenView::blank()
{
    blank_ = true;
    repaint();
}

QSize ScreenView::cell_size() const
{
    QFontMetrics metrics(font_);
    return QSize(metrics.horizontalAdvance(QLatin1Char('M')), metrics.height());
}

void ScreenView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (blank_)
        return;
    if (g_bDebug) {
        paint_monitor(painter);
        return;
    }
    QImage image = canvas_image(canvas);
    if (image.isNull())
        return;
    if (g_bFullScreen) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.drawImage(full_screen_picture_rect(size()), image);
    } else {
        painter.drawImage(BORDER, BORDER, image);
    }
}

void ScreenView::paint_monitor(QPainter& painter)
{
    const QSize cell = cell_size();
    monitor_measure(width(), height(), cell.width(), cell.height());
    painter.setFont(font_);
    painter.setPen(Qt::white);
    const QFontMetrics metrics(font_);
    const std::vector<std::string> lines = monitor_page_lines();
    for (size_t row = 0; row < lines.size(); ++row)
        painter.drawText(0, static_cast<int>(row) * cell.height() + metrics.ascent(),
                         QString::fromLatin1(lines[row].c_str()));
    if (monitor_page == 0) {
        const int y = 2 * cell.height() - 1;  // under the register lines
        painter.drawLine(0, y, width() - 1, y);
    }
}

void ScreenView::mouseDoubleClickEvent(QMouseEvent*) { ui_command(CMD_GIANT_SCREEN); }

void ScreenView::wheelEvent(QWheelEvent* event)
{
    if (!g_bDebug)
        return;
    wheel_rest_ += event->angleDelta().y();
    const int notches = wheel_rest_ / WHEEL_NOTCH;
    wheel_rest_ -= notches * WHEEL_NOTCH;
    if (notches == 0)
        return;
    // Two rows a notch: away from the user scrolls back.
    step_dir_rows(notches < 0 ? 1 : -1, std::abs(notches * 256 / WHEEL_NOTCH));
}

ScreenView* ui_screen_view()
{
    GenieWindow* window = get_hwndMain();
    return window ? window->screen() : nullptr;
}

QImage canvas_image(const Canvas* c)
{
    if (!c || !c->pixels)
        return QImage();
    const int bits = c->header.bit_count;
    QImage image(c->pixels, c->width, c->height, c->row_bytes,
                 bits == 1 ? QImage::Format_Mono : QImage::Format_Indexed8);
    const int entries = bits == 1 ? 2 : 256;
    QList<QRgb> colours(entries);
    for (int i = 0; i < entries; ++i)
        colours[i] = qRgb(c->palette[i].red, c->palette[i].green, c->palette[i].blue);
    image.setColorTable(colours);
    return image;
}

QRect full_screen_picture_rect(QSize area)
{
    int width = area.width();
    int height = area.height();
    if (width * 3 > height * 4)
        width = height * 4 / 3;
    else
        height = width * 3 / 4;
    return QRect((area.width() - width) / 2, (area.height() - height) / 2, width, height);
}
