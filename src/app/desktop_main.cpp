// zelkor: the desktop program. It makes the main window and the host that the emulation talks
// to, starts the emulator from its settings and command line, and runs the program's loop:
// the toolkit's waiting events first, then one emulated frame; while the emulation is suspended
// it waits for the next event. Closing the window ends the loop and shuts the emulator down.

#include <QApplication>
#include <QIcon>
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "core/autostart.h"
#include "core/command_line.h"
#include "core/scheduler.h"
#include "core/settings_qt.h"
#include "core/startup.h"
#include "ui/desktop_host.h"
#include "ui/commands.h"
#include "ui/dialogs.h"
#include "ui/event_pump.h"
#include "ui/main_window.h"
#include "ui/preferences.h"
#include "ui/quit_signals.h"

#ifndef ZELKOR_VERSION
#define ZELKOR_VERSION "0"
#endif

namespace {

constexpr int EXIT_BAD_OPTION = 2;

void print_help()
{
    std::printf("Usage: zelkor [options] [FILE]\n"
                "Emulates the EACA EG 3003 Video Genie and its clones; FILE (a tape, disk,\n"
                "program, BASIC or snapshot file) is started.\n\n%s",
                COMMAND_LINE_HELP);
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    const CommandLine command_line = parse_command_line(args);
    if (command_line.help) {
        print_help();
        return 0;
    }
    if (command_line.version) {
        std::printf("zelkor %s\n", ZELKOR_VERSION);
        return 0;
    }
    if (!command_line.errors.empty()) {
        for (const std::string& error : command_line.errors)
            std::fprintf(stderr, "zelkor: %s\n", error.c_str());
        return EXIT_BAD_OPTION;
    }

    // Beyond a file size limit a write fails and is reported, instead of killing the program.
    std::signal(SIGXFSZ, SIG_IGN);
    QApplication application(argc, argv);
    QCoreApplication::setOrganizationName("Emulators");
    QCoreApplication::setApplicationName("Zelkor");
    QApplication::setWindowIcon(QIcon(":/zelkor.png"));
    QGuiApplication::setDesktopFileName("zelkor");
    ui_quit_on_signals();

    QtSettingsBackend store(settings_location(command_line.settings_path));
    GenieWindow window;
    DesktopHost desktop;
    host_install(&desktop);

    const bool first_start = ui_first_start(store);
    emu_init(command_line, &store);
    ui_restore_window_place(window);
    if (!command_line.file.empty() && autostart_problem(command_line.file.c_str()).empty())
        ui_add_recent_file(command_line.file);
    ui_show_option_marks();
    window.show();
    if (first_start)
        ui_choose_keyboard_mapping();
    QtEventPump events(window);
    emu_message_loop(events);
    ui_store_window_place(window);
    if (std::string failure = emu_close(); !failure.empty())
        ui_message_box("Zelkor", "The settings could not be saved: " + failure, true);

    host_install(nullptr);
    return 0;
}
