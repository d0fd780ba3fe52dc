#include "ui/desktop_host.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <cmath>

#include "bus/joystick.h"
#include "sound/audio_sdl.h"
#include "ui/commands.h"
#include "ui/dialogs.h"
#include "ui/file_dialog.h"
#include "ui/main_window.h"
#include "ui/monitor.h"
#include "ui/preferences.h"
#include "ui/presentation.h"
#include "ui/recording.h"
#include "ui/statusbar.h"
#include "video/dib.h"

namespace {
// The joystick is polled often while one is attached (a game reads it many times a frame); with
// none attached only plugging one in is awaited, and SDL's event pump is not cheap.
constexpr int JOYSTICK_POLL_MS = 10;
constexpr int JOYSTICK_HOTPLUG_POLL_MS = 1000;
}  // namespace

void DesktopHost::status_text(int part, const std::string& text) { status_bar_set_text(part, text); }

void DesktopHost::window_title(const std::string& text)
{
    if (GenieWindow* window = main_window_get())
        window->setWindowTitle(QString::fromStdString(text));
}

void DesktopHost::message_box(const std::string& title, const std::string& text)
{
    ui_message_box(title, text);
}

bool DesktopHost::ask_yes_no(const std::string& title, const std::string& question)
{
    return ui_ask_yes_no(title, question);
}

bool DesktopHost::select_file(int purpose, std::string& path)
{
    return ui_select_file(purpose, path) != 0;
}

bool DesktopHost::choose_video_codec(int bits, int& codec)
{
    return ui_choose_video_codec(bits, codec);
}

bool DesktopHost::clipboard_text(std::string& text)
{
    const QString clipboard = QGuiApplication::clipboard()->text();
    if (clipboard.isEmpty())
        return false;
    text = clipboard.toStdString();  // UTF-8: typing makes it one byte a character
    return true;
}

void DesktopHost::set_clipboard_text(const std::string& text)
{
    QGuiApplication::clipboard()->setText(QString::fromLatin1(text.data(), text.size()));
}

int DesktopHost::display_refresh_hz()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int hz = screen ? static_cast<int>(std::lround(screen->refreshRate())) : 0;
    return hz > 0 ? hz : 100;
}

void DesktopHost::present_frame() { update_screen(); }

void DesktopHost::monitor_update() { ::monitor_update(); }

void DesktopHost::drive_leds(int drive) { led_update(drive); }

// The deck may start itself (the machine's motor relay): the menu's check mark follows it.
void DesktopHost::tape_status(bool switch_on, int progress)
{
    if (ui_is_checked(CMD_PLAY_RECORD) != switch_on)
        ui_set_checked(CMD_PLAY_RECORD, switch_on);
    status_bar_set_tape_progress(progress);
}

void DesktopHost::record_video_frame() { ui_record_frame(); }

void DesktopHost::set_drive_menu_text(int drive, const std::string& text)
{
    ui_set_item_text(CMD_ATTACH_DISK_0 + drive, text);
}

bool DesktopHost::ctrl_key_held()
{
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
}

void DesktopHost::create_status_bar() { CreateStatusBar(); }

void DesktopHost::open_audio(int sample_rate) { audio_sdl_init(sample_rate); }

// The store is open and the machine's settings are read: the desktop's own come with them.
void DesktopHost::show_option_marks()
{
    ui_read_preferences();
    ui_show_option_marks();
}

void DesktopHost::set_screen_params(int giant, int bits) { ::set_screen_params(giant, bits); }

void DesktopHost::open_joystick()
{
    joystick_set_source(&joystick_sdl_source);
    initJoyInput();
    // The state of an attached joystick is taken in a hundred times a second (the machine
    // reads its port far more often); joysticks plugged in or pulled out, at every poll.
    if (GenieWindow* window = main_window_get()) {
        auto* poll = new QTimer(window);
        const auto interval = [] {
            return joystick_attached() ? JOYSTICK_POLL_MS : JOYSTICK_HOTPLUG_POLL_MS;
        };
        QObject::connect(poll, &QTimer::timeout, [poll, interval] {
            joystick_poll();
            if (poll->interval() != interval())
                poll->setInterval(interval());
        });
        poll->start(interval());
    }
}

void DesktopHost::destroy_canvas()
{
    dib_destroy(canvas);
    canvas = nullptr;
}

// The printer's own default is the per-user data folder ($XDG_DATA_HOME/Zelkor).
std::string DesktopHost::data_folder() { return ""; }
