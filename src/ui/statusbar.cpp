#include "ui/statusbar.h"

#include <QEvent>
#include <QHelpEvent>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QStatusBar>
#include <QToolTip>

#include "media/tape.h"
#include "ui/main_window.h"

int32_t led_state = -1;

namespace {

// What the tape's progress bar shows: compared once per frame without reaching into its widget.
int tape_progress_shown = TAPE_PROGRESS_NONE;

constexpr int PARTS = 3;
constexpr int TEXT_PADDING = 4;
constexpr int TAPE_PROGRESS_WIDTH = 120;
const QColor LED_ON(255, 0, 0);
const QColor LED_OFF(0, 0, 0);

class GenieStatusBar : public QStatusBar {
public:
    explicit GenieStatusBar(QWidget* parent) : QStatusBar(parent)
    {
        setObjectName("statusbar");
        setSizeGripEnabled(false);
        setFixedHeight(led_rows);
        setFocusPolicy(Qt::NoFocus);
        tape_progress = new QProgressBar(this);
        tape_progress->setObjectName("tapeprogress");
        tape_progress->setFocusPolicy(Qt::NoFocus);
        tape_progress->hide();
    }

    std::string texts[PARTS];
    QProgressBar* tape_progress;

    QRect part_rect(int part) const
    {
        const int left = part == 0 ? 0 : STATUS_PART_EDGES[part - 1];
        const int right = part < 2 ? STATUS_PART_EDGES[part] : width();
        return QRect(left, 0, right - left, height());
    }

    // The message part's right end, where the tape's progress bar goes.
    QRect tape_progress_rect() const
    {
        const QRect part = part_rect(2).adjusted(0, 3, -4, -2);
        return QRect(part.right() - TAPE_PROGRESS_WIDTH, part.top(), TAPE_PROGRESS_WIDTH,
                     part.height());
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().window());
        const QPen shadow(palette().color(QPalette::Dark), 1);
        const QPen highlight(palette().color(QPalette::Light), 1);
        for (int part = 0; part < PARTS; ++part) {
            // Each part a sunken panel, two pixels apart from the next.
            const QRect panel = part_rect(part).adjusted(0, 2, -2, -1);
            draw_sunken(painter, panel, shadow, highlight);
            if (part == 1)
                continue;
            painter.save();
            QRect text_area = panel.adjusted(TEXT_PADDING, 1, -1, -1);
            if (part == 2 && tape_progress->isVisible())
                text_area.setRight(tape_progress->x() - TEXT_PADDING);
            painter.setClipRect(text_area);
            painter.setPen(palette().color(QPalette::WindowText));
            painter.drawText(text_area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                             QString::fromStdString(texts[part]));
            painter.restore();
        }
        for (int k = 0; k < 4; ++k) {
            const QRect led = led_rect(k);
            draw_sunken(painter, led.adjusted(-1, -1, 0, 0), shadow, highlight);
            painter.fillRect(led, k == led_state ? LED_ON : LED_OFF);
        }
    }

    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::ToolTip) {
            auto* help = static_cast<QHelpEvent*>(event);
            for (int part : {0, 2})
                if (part_rect(part).contains(help->pos()) && !texts[part].empty()) {
                    QToolTip::showText(help->globalPos(), QString::fromStdString(texts[part]),
                                       this, part_rect(part));
                    return true;
                }
            QToolTip::hideText();
            event->ignore();
            return true;
        }
        return QStatusBar::event(event);
    }

    void resizeEvent(QResizeEvent* event) override
    {
        QStatusBar::resizeEvent(event);
        tape_progress->setGeometry(tape_progress_rect());
    }

private:
    // Shadow along the left and top edges, highlight along the right and bottom ones, around
    // the pixels of `inside` (its right and bottom edges exclusive of the frame).
    static void draw_sunken(QPainter& painter, const QRect& inside, const QPen& shadow,
                            const QPen& highlight)
    {
        const int left = inside.left(), top = inside.top();
        const int right = inside.right() + 1, bottom = inside.bottom() + 1;
        painter.setPen(shadow);
        painter.drawLine(left, top, right, top);
        painter.drawLine(left, top, left, bottom);
        painter.setPen(highlight);
        painter.drawLine(right, top, right, bottom);
        painter.drawLine(left, bottom, right, bottom);
    }
};

// Null again when the window that holds the bar goes, with the bar.
QPointer<GenieStatusBar> bar;

}  // namespace

QRect led_rect(int k)
{
    // From the top of a bar of led_rows pixels, which is where the bottom edge places it.
    const int top = (bar ? bar->height() : led_rows) - led_rows;
    return QRect(74 + 20 * k, top + 10, 13, 8);
}

void CreateStatusBar()
{
    GenieWindow* window = main_window_get();
    if (bar || !window)
        return;
    bar = new GenieStatusBar(window);
    window->setStatusBar(bar);
    led_state = 0;
    tape_progress_shown = TAPE_PROGRESS_NONE;
    bar->show();
}

void DestroyStatusBar()
{
    if (!bar)
        return;
    GenieWindow* window = main_window_get();
    bar = nullptr;
    if (window)
        window->setStatusBar(nullptr);  // deletes the bar
}

int StatusBarHeight() { return bar ? bar->height() : 0; }

void StatusBarRedraw()
{
    if (bar)
        bar->repaint();
}

void status_bar_set_text(int part, const std::string& text)
{
    if (!bar || part < 0 || part >= PARTS || part == 1)
        return;
    bar->texts[part] = text;
    bar->repaint();
}

std::string status_bar_text(int part)
{
    return bar && part >= 0 && part < PARTS ? bar->texts[part] : std::string();
}

void status_bar_set_tape_progress(int progress)
{
    if (!bar || progress == tape_progress_shown)
        return;
    tape_progress_shown = progress;
    QProgressBar* shown = bar->tape_progress;
    if (progress == TAPE_PROGRESS_NONE) {
        shown->hide();
    } else {
        // A recording has no end to measure against: the bar runs without one.
        shown->setRange(0, progress == TAPE_PROGRESS_RECORDING ? 0 : 100);
        shown->setValue(progress == TAPE_PROGRESS_RECORDING ? 0 : progress);
        shown->setGeometry(bar->tape_progress_rect());
        shown->show();
    }
    bar->update();
}

int status_bar_tape_progress()
{
    if (!bar || bar->tape_progress->isHidden())
        return TAPE_PROGRESS_NONE;
    const QProgressBar* shown = bar->tape_progress;
    return shown->maximum() == 0 ? TAPE_PROGRESS_RECORDING : shown->value();
}

void led_update(int drive)
{
    if (!bar)
        return;
    if (drive == led_state)
        return;  // once per frame: nothing to draw while nothing changed
    led_state = drive;
    bar->update(QRect(led_rect(0).topLeft() - QPoint(1, 1), led_rect(3).bottomRight() + QPoint(2, 2)));
}

void led_redraw(int update)
{
    if (!bar)
        return;
    (void)update;  // frames and LEDs are drawn together
    bar->repaint();
}
