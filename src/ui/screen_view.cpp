#include "ui/screen_view.h"

#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "core/scheduler.h"
#include "ui/commands.h"
#include "ui/main_window.h"
#include "ui/monitor.h"
#include "ui/monitor_view.h"
#include "ui/presentation.h"
#include "video/dib.h"

namespace {

constexpr int WHEEL_NOTCH = 120;  // wheel angle of one notch, in eighths of a degree
constexpr int MONITOR_FONT_PIXELS = 13;
const QColor PC_LINE_COLOUR(0, 64, 160);

// The format the window system's back buffer has: drawing it is a plain copy.
constexpr QImage::Format FRAME_FORMAT = QImage::Format_RGB32;

}  // namespace

int32_t g_SharpScaling;

ScreenView::ScreenView(QWidget* parent) : QWidget(parent)
{
    setObjectName("screen");
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    font_ = QFont("Monospace");
    font_.setStyleHint(QFont::TypeWriter);
    font_.setFixedPitch(true);
    font_.setPixelSize(MONITOR_FONT_PIXELS);
    bar_ = new MonitorBar(this);
    bar_->hide();
    editor_ = new MonitorFieldEditor(this);
    editor_->setFont(font_);
}

bool ScreenView::shows_picture() const { return !blank_ && !g_bDebug && canvas && canvas->pixels; }

void ScreenView::redraw()
{
    blank_ = false;
    show_monitor(g_bDebug != 0);
    if (monitor_shown_)
        bar_->refresh();
    if (!shows_picture()) {
        repaint();
        return;
    }
    // Only what changed is drawn again: copying a whole picture into the window's buffer every
    // frame costs more than all the rest of a frame.
    const QRect changed =
        copy_canvas_into(*canvas, frame_, &frame_made_from_, video_take_drawn_rows(canvas));
    // A scaling option changed, the monitor was shown: the whole view, border and all.
    const QRectF target = picture_rect();
    const bool whole = painted_picture_ != target;
    if (!whole && changed.isEmpty())
        return;
    painting_new_frame_ = true;
    repaint(whole ? rect() : area_showing(changed, target));
    painting_new_frame_ = false;
}

void ScreenView::blank()
{
    blank_ = true;
    show_monitor(false);
    repaint();
}

QRect ScreenView::area_showing(const QRect& part, const QRectF& target) const
{
    const qreal sx = target.width() / frame_.width();
    const qreal sy = target.height() / frame_.height();
    // A filtered picture mixes each pixel with its neighbours: one more row and column around.
    const QRect grown = part.adjusted(-1, -1, 1, 1);
    const QRectF area(target.x() + grown.x() * sx, target.y() + grown.y() * sy, grown.width() * sx,
                      grown.height() * sy);
    return area.toAlignedRect() & target.toAlignedRect();
}

void ScreenView::show_monitor(bool on)
{
    if (on == monitor_shown_)
        return;
    monitor_shown_ = on;
    if (on) {
        monitor_open();
        place_monitor_bar();
        bar_->show();
    } else {
        editor_->close_editor();
        bar_->hide();
    }
}

void ScreenView::place_monitor_bar()
{
    const int bar_height = bar_->sizeHint().height();
    bar_->setGeometry(0, height() - bar_height, width(), bar_height);
}

void ScreenView::resizeEvent(QResizeEvent*)
{
    place_monitor_bar();
    editor_->close_editor();  // the page is laid out anew
}

void ScreenView::focus_go_to()
{
    if (monitor_shown_)
        bar_->focus_go_to();
}

QRect ScreenView::field_rect(const MonitorField& field) const
{
    const QSize cell = cell_size();
    // One cell more than the digits: room for the cursor after the last one.
    return QRect(field.column * cell.width(), field.row * cell.height(),
                 (field.digits + 1) * cell.width(), cell.height());
}

QSize ScreenView::cell_size() const
{
    QFontMetrics metrics(font_);
    return QSize(metrics.horizontalAdvance(QLatin1Char('M')), metrics.height());
}

QRectF ScreenView::picture_rect() const
{
    const QSize picture = frame_.isNull() ? QSize(512, 384) : frame_.size();
    if (g_bFullScreen)
        return full_screen_picture_rect(size());
    return window_picture_rect(size(), picture, devicePixelRatioF(), g_SharpScaling != 0);
}

void ScreenView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    if (!shows_picture()) {
        painted_picture_.reset();
        painter.fillRect(rect(), Qt::black);
        if (!blank_ && g_bDebug)
            paint_monitor(painter);
        return;
    }
    if (!painting_new_frame_)  // uncovered, resized: the canvas may be newer than the image
        copy_canvas_into(*canvas, frame_, &frame_made_from_);
    const QRectF target = picture_rect();
    if (QRegion(rect()).subtracted(event->region()).isEmpty())
        painted_picture_ = target;
    for (const QRect& part : event->region().subtracted(QRegion(target.toRect())))
        painter.fillRect(part, Qt::black);
    // Whole multiples keep sharp pixels; any other size is filtered.
    const qreal ratio = devicePixelRatioF();
    const qreal scale = target.width() * ratio / frame_.width();
    const bool whole = std::abs(scale - std::round(scale)) < 1e-6;
    painter.setRenderHint(QPainter::SmoothPixmapTransform, !whole && !g_bFullScreen);
    painter.drawImage(target, frame_);
}

namespace {

// One row of 8-bit canvas pixels in the window system's format.
void convert_row(const uint8_t* source, QRgb* target, int width, const QRgb* colours, bool grey)
{
    int x = 0;
    if (!grey) {
        for (; x < width; ++x)
            target[x] = colours[source[x]];
        return;
    }
    // The grey ramp: each level g becomes the bytes g g g FF (blue, green, red, alpha).
#ifdef __SSE2__
    const __m128i opaque = _mm_set1_epi8(static_cast<char>(0xFF));
    for (; x + 16 <= width; x += 16) {
        const __m128i g = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + x));
        const __m128i gg[2] = {_mm_unpacklo_epi8(g, g), _mm_unpackhi_epi8(g, g)};
        const __m128i ga[2] = {_mm_unpacklo_epi8(g, opaque), _mm_unpackhi_epi8(g, opaque)};
        auto* out = reinterpret_cast<__m128i*>(target + x);
        for (int half = 0; half < 2; ++half) {
            _mm_storeu_si128(out + 2 * half, _mm_unpacklo_epi16(gg[half], ga[half]));
            _mm_storeu_si128(out + 2 * half + 1, _mm_unpackhi_epi16(gg[half], ga[half]));
        }
    }
#endif
    for (; x < width; ++x)
        target[x] = 0xFF000000u | source[x] * 0x010101u;
}

}  // namespace

QRect copy_canvas_into(const Canvas& from, QImage& image, std::vector<uint8_t>* made_from,
                       CanvasRows drawn)
{
    bool all = true;
    if (image.width() != from.width || image.height() != from.height ||
        image.format() != FRAME_FORMAT)
        image = QImage(from.width, from.height, FRAME_FORMAT);
    else if (made_from)
        all = false;
    const size_t row_bytes = static_cast<size_t>(from.row_bytes);
    const size_t pixel_bytes = row_bytes * from.height;
    if (made_from) {
        // The palette first, then the pixels, as they were at the last copy.
        const auto* palette = reinterpret_cast<const uint8_t*>(from.palette);
        all = all || made_from->size() != sizeof from.palette + pixel_bytes ||
              std::memcmp(made_from->data(), palette, sizeof from.palette) != 0;
        made_from->resize(sizeof from.palette + pixel_bytes);
        std::memcpy(made_from->data(), palette, sizeof from.palette);
    }
    // Every row when the image is new or its record cannot be trusted, else the rows drawn since.
    const int first = all ? 0 : std::max(drawn.first, 0);
    const int end = all ? from.height : std::min(drawn.end, from.height);
    if (first >= end)
        return {};
    const bool one_bit = from.header.bit_count == 1;
    QRgb colours[256];
    bool grey = !one_bit;
    for (int i = 0; i < (one_bit ? 2 : 256); ++i) {
        colours[i] = qRgb(from.palette[i].red, from.palette[i].green, from.palette[i].blue);
        grey = grey && colours[i] == (0xFF000000u | i * 0x010101u);
    }
    int first_changed = end, end_changed = 0;
    for (int y = first; y < end; ++y) {
        const uint8_t* source = from.pixels + y * row_bytes;
        if (made_from) {
            uint8_t* before = made_from->data() + sizeof from.palette + y * row_bytes;
            if (!all && std::memcmp(before, source, row_bytes) == 0)
                continue;  // the image's row shows these pixels already
            std::memcpy(before, source, row_bytes);
        }
        first_changed = std::min(first_changed, y);
        end_changed = y + 1;
        auto* target = reinterpret_cast<QRgb*>(image.scanLine(y));
        if (one_bit)
            for (int x = 0; x < from.width; ++x)
                target[x] = colours[(source[x >> 3] >> (7 - (x & 7))) & 1];
        else
            convert_row(source, target, from.width, colours, grey);
    }
    if (end_changed == 0)
        return {};
    return QRect(0, first_changed, from.width, end_changed - first_changed);
}

void ScreenView::paint_monitor(QPainter& painter)
{
    const QSize cell = cell_size();
    monitor_measure(width(), height() - (monitor_shown_ ? bar_->height() : 0), cell.width(),
                    cell.height());
    painter.setFont(font_);
    painter.setPen(Qt::white);
    const QFontMetrics metrics(font_);
    const std::vector<std::string> lines = monitor_page_lines();
    if (const int row = monitor_pc_row(); row >= 0)
        painter.fillRect(0, row * cell.height(), width(), cell.height(), PC_LINE_COLOUR);
    for (size_t row = 0; row < lines.size(); ++row)
        painter.drawText(0, static_cast<int>(row) * cell.height() + metrics.ascent(),
                         QString::fromLatin1(lines[row].c_str()));
    if (monitor_page == 0) {
        const int y = 2 * cell.height() - 1;  // under the register lines
        painter.drawLine(0, y, width() - 1, y);
    }
}

void ScreenView::mousePressEvent(QMouseEvent* event)
{
    if (!monitor_shown_ || event->button() != Qt::LeftButton)
        return;
    const QSize cell = cell_size();
    const QPoint at = event->position().toPoint();
    const MonitorField field = monitor_field_at(at.y() / cell.height(), at.x() / cell.width());
    if (field.kind == MonitorField::NONE)
        editor_->close_editor();
    else
        editor_->open(field, field_rect(field));
}

void ScreenView::mouseDoubleClickEvent(QMouseEvent*)
{
    editor_->close_editor();  // the double click's first press opened it
    ui_command(CMD_GIANT_SCREEN);
}

void ScreenView::wheelEvent(QWheelEvent* event)
{
    if (!g_bDebug)
        return;
    editor_->close_editor();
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
    GenieWindow* window = main_window_get();
    return window ? window->screen() : nullptr;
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

QRectF window_picture_rect(QSize area, QSize picture, qreal pixel_ratio, bool sharp)
{
    // Worked out in device pixels, so that whole steps stay whole at any pixel ratio.
    const auto device = [pixel_ratio](int logical) {
        return static_cast<int>(std::floor(logical * pixel_ratio + 1e-6));
    };
    const int room_width = std::max(0, device(area.width() - 2 * SCREEN_BORDER));
    const int room_height = std::max(0, device(area.height() - 2 * SCREEN_BORDER));
    const int steps = std::min(room_width / picture.width(), room_height / picture.height());
    int width = room_width;
    int height = room_height;
    if (sharp && steps >= 1) {
        width = picture.width() * steps;
        height = picture.height() * steps;
    } else if (static_cast<int64_t>(width) * picture.height() >
               static_cast<int64_t>(height) * picture.width()) {
        width = static_cast<int>(static_cast<int64_t>(height) * picture.width() / picture.height());
    } else {
        height = static_cast<int>(static_cast<int64_t>(width) * picture.height() / picture.width());
    }
    const int x = (device(area.width()) - width) / 2;
    const int y = (device(area.height()) - height) / 2;
    return QRectF(x / pixel_ratio, y / pixel_ratio, width / pixel_ratio, height / pixel_ratio);
}
