// A started desktop program without its event loop: the main window shown, the desktop host
// installed, the emulator started from an empty settings store. Dialogs are answered by the
// test: each modal dialog takes the next answer queued; a dialog nobody expected fails the test.
#pragma once

#include <gtest/gtest.h>

#include <QDialog>
#include <QFileDialog>
#include <QTest>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "core/command_line.h"
#include "core/scheduler.h"
#include "core/settings.h"
#include "core/startup.h"
#include "ui/desktop_host.h"
#include "ui/dialogs.h"
#include "ui/main_window.h"
#include "z80/z80.h"

class Desktop : public ::testing::Test {
protected:
    using Answer = std::function<int(QDialog&)>;

    void SetUp() override
    {
        window = std::make_unique<GenieWindow>();
        host_install(&desktop);
        ui_set_dialog_runner([this](QDialog& dialog) { return answer(dialog); });
        // The run state, the breakpoint and the processor's budget of a program that has just
        // started, whatever the test before left.
        g_bActive = 1;
        g_bPaused = 0;
        g_bDebug = 0;
        z80_state.breakpoint_enabled = 0;
        loop_continuous = 0;
        emu_init(parse_command_line({}), &store);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    void TearDown() override
    {
        emu_close();
        ui_set_dialog_runner(nullptr);
        host_install(nullptr);
        window.reset();
        EXPECT_TRUE(answers.empty()) << "a dialog that was expected did not open";
    }

    int answer(QDialog& dialog)
    {
        titles.push_back(dialog.windowTitle().toStdString());
        if (answers.empty()) {
            ADD_FAILURE() << "unexpected dialog \"" << titles.back() << "\"";
            return QDialog::Rejected;
        }
        Answer next = answers.front();
        answers.pop_front();
        return next(dialog);
    }

    // A file dialog answered with `path` (and the filter of that index, when given).
    void expect_file(const std::string& path, int filter = -1)
    {
        answers.push_back([path, filter](QDialog& dialog) {
            auto& files = dynamic_cast<QFileDialog&>(dialog);
            if (filter >= 0)
                files.selectNameFilter(files.nameFilters().value(filter));
            // A dialog opens where the last one was left, which a test before may have chosen:
            // a path in a missing folder is then taken as relative to that one.
            files.setDirectory(QString::fromStdString(std::filesystem::current_path().string()));
            files.selectFile(QString::fromStdString(path));
            dialog.accept();  // the file dialog's own checks and completion
            return dialog.result();
        });
    }

    void expect_cancel()
    {
        answers.push_back([](QDialog&) { return int(QDialog::Rejected); });
    }

    void expect(Answer answer) { answers.push_back(std::move(answer)); }

    std::string title() const { return window->windowTitle().toStdString(); }

    static std::filesystem::path temp_path(const std::string& name)
    {
        return std::filesystem::current_path() / name;
    }

    MemorySettingsBackend store;
    DesktopHost desktop;
    std::unique_ptr<GenieWindow> window;
    std::deque<Answer> answers;
    std::vector<std::string> titles;  // of every dialog that opened
};
