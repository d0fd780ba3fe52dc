#include "ui/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QKeyEvent>
#include <QLayout>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <unordered_map>
#include <vector>

#include "bus/keyboard.h"
#include "core/scheduler.h"
#include "sound/sound.h"
#include "ui/commands.h"
#include "ui/host_keys.h"
#include "ui/presentation.h"
#include "ui/screen_view.h"

namespace {

constexpr QSize SMALLEST_VIEW(128 + 2 * SCREEN_BORDER, 96 + 2 * SCREEN_BORDER);
constexpr const char* INITIAL_TITLE = "Zelkor - EACA EG 3003 Video Genie and clones emulator";

GenieWindow* main_window = nullptr;
std::unordered_map<int, QAction*> command_actions;

struct KeyBinding {
    QKeyCombination keys;
    int command;
};

const std::vector<KeyBinding>& key_bindings()
{
    static const std::vector<KeyBinding> bindings = [] {
        std::vector<KeyBinding> list;
        for (const Accelerator& accelerator : ACCELERATORS)
            list.push_back({QKeySequence(QString::fromLatin1(accelerator.keys))[0],
                            accelerator.command});
        return list;
    }();
    return bindings;
}

QList<QKeySequence> shortcuts_of(int command)
{
    QList<QKeySequence> shortcuts;
    for (const Accelerator& accelerator : ACCELERATORS)
        if (accelerator.command == command)
            shortcuts << QKeySequence(QString::fromLatin1(accelerator.keys));
    return shortcuts;
}

}  // namespace

GenieWindow* main_window_get() { return main_window; }

GenieWindow::GenieWindow()
{
    main_window = this;
    setObjectName("GenieWindow");
    setWindowTitle(QString::fromLatin1(INITIAL_TITLE));
    setAcceptDrops(true);
    setFocusPolicy(Qt::StrongFocus);
    screen_ = new ScreenView(this);
    screen_->setMinimumSize(SMALLEST_VIEW);
    setCentralWidget(screen_);
    build_menu();
    menuBar()->installEventFilter(this);
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            [](Qt::ApplicationState state) {
                emu_set_app_active(state == Qt::ApplicationActive);
            });
}

GenieWindow::~GenieWindow()
{
    main_window = nullptr;
    command_actions.clear();
}

void GenieWindow::build_menu()
{
    std::vector<QMenu*> open_menus;
    for (const MenuEntry& entry : MENU) {
        const QString text = QString::fromLatin1(entry.text ? entry.text : "");
        switch (entry.kind) {
        case MenuKind::Popup: {
            QMenu* menu = open_menus.empty() ? menuBar()->addMenu(text)
                                             : open_menus.back()->addMenu(text);
            if (open_menus.empty()) {
                connect(menu, &QMenu::aboutToShow, this, [this] { menu_opened(); });
                connect(menu, &QMenu::aboutToHide, this, [this] { menu_closed(); });
            }
            open_menus.push_back(menu);
            break;
        }
        case MenuKind::EndPopup:
            open_menus.pop_back();
            break;
        case MenuKind::Separator:
            open_menus.back()->addSeparator();
            break;
        case MenuKind::Item: {
            QAction* item = open_menus.back()->addAction(text);
            item->setCheckable(entry.checkable);
            command_actions[entry.command] = item;
            break;
        }
        }
    }
    // The accelerator that has no menu item.
    command_actions[CMD_ATTACH_TAPE_SAMPLE] = new QAction(QStringLiteral("Attach tape sample file"), this);

    for (auto& [command, item] : command_actions) {
        // Items that show a key hint get that key as their shortcut (the window's own key
        // handling sees the keys first; these serve where it does not, as in an open menu).
        if (item->text().contains(QLatin1Char('\t')) || command == CMD_ATTACH_TAPE_SAMPLE)
            item->setShortcuts(shortcuts_of(command));
        // Part of the window too, so that the shortcuts work while the menu bar is hidden.
        addAction(item);
        const int number = command;
        connect(item, &QAction::triggered, this, [number] { ui_command(number); });
    }
}

QAction* GenieWindow::action(int command) const
{
    auto found = command_actions.find(command);
    return found == command_actions.end() ? nullptr : found->second;
}

void GenieWindow::fit_to_canvas(int width, int height)
{
    if (g_bFullScreen)
        return;  // the window takes this size when it leaves full screen
    if (isMaximized())
        showNormal();
    // The layout sizes the window around a view of exactly that size, then lets it go again.
    screen_->setFixedSize(width + 2 * SCREEN_BORDER, height + 2 * SCREEN_BORDER);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    layout()->activate();
    layout()->setSizeConstraint(QLayout::SetDefaultConstraint);
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    screen_->setMinimumSize(SMALLEST_VIEW);
    screen_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

void GenieWindow::show_full_screen(bool on)
{
    if (on) {
        saved_position_ = pos();  // of the frame, which is what move() places
        saved_size_ = size();
        menuBar()->hide();
        showFullScreen();
        // Window managers that do not know the full-screen state still get a screen-sized
        // window.
        if (QScreen* display = QGuiApplication::primaryScreen())
            setGeometry(display->geometry());
        screen_->setCursor(Qt::BlankCursor);
    } else {
        showNormal();
        menuBar()->show();
        screen_->unsetCursor();
        resize(saved_size_);
        move(saved_position_);
    }
}

void GenieWindow::end_by_request()
{
    ending_by_request_ = true;
    while (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    // Each dialog's own loop returns as if cancelled; what its caller asks next gets "no".
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QDialog*>(widget); dialog && dialog->isVisible())
            dialog->reject();
    close();
}

void GenieWindow::menu_opened()
{
    if (menus_open_++ == 0 && g_Timer)
        sound_pause();
}

void GenieWindow::menu_closed()
{
    if (--menus_open_ > 0)
        return;
    reset_frame_timing();
    if (g_Timer)  // without the speed limit the sound stays paused
        sound_resume();
    keyboard_reset();
}

bool GenieWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Esc in a menu, or a tap of Alt, leaves the menu bar with the keyboard focus, waiting for
    // Esc, Enter and the arrows while letters reach the machine. Once the event that did it is
    // over, the keyboard is the machine's again, unless a menu opened meanwhile.
    if (watched == menuBar() && event->type() == QEvent::FocusIn)
        QMetaObject::invokeMethod(this, [this] {
            if (menuBar()->hasFocus() && !QApplication::activePopupWidget())
                setFocus(Qt::OtherFocusReason);
        }, Qt::QueuedConnection);
    return QMainWindow::eventFilter(watched, event);
}

bool GenieWindow::event(QEvent* event)
{
    if (event->type() == QEvent::KeyboardLayoutChange)
        keyboard_init();  // the symbolic mapping follows the new layout
    // Accelerators come before the menu bar's mnemonics and every other shortcut.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (ui_accelerator_command(key->key(), key->modifiers())) {
            event->accept();
            return true;
        }
    }
    return QMainWindow::event(event);
}

void GenieWindow::keyPressEvent(QKeyEvent* event)
{
    // An accelerator is a command, not typing: the emulated keyboard does not see it.
    if (int command = ui_accelerator_command(event->key(), event->modifiers())) {
        ui_command(command);
        return;
    }
    if (!event->isAutoRepeat())
        keyboard_host_key_event(ui_host_key(*event), ui_key_character(*event), true);
    ui_special_key(event->key());
}

void GenieWindow::keyReleaseEvent(QKeyEvent* event)
{
    if (!event->isAutoRepeat())
        keyboard_host_key_event(ui_host_key(*event), 0, false);
}

void GenieWindow::focusOutEvent(QFocusEvent* event)
{
    keyboard_reset();  // releases that happen elsewhere never reach this window
    QMainWindow::focusOutEvent(event);
}

void GenieWindow::closeEvent(QCloseEvent* event)
{
    closed_ = true;
    event->accept();
}

void GenieWindow::dragEnterEvent(QDragEnterEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    if (!urls.isEmpty() && urls.first().isLocalFile())
        event->acceptProposedAction();
}

void GenieWindow::dropEvent(QDropEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty() || !urls.first().isLocalFile())
        return;
    ui_start_file(urls.first().toLocalFile().toStdString());  // the first file only
    reset_frame_timing();
    event->acceptProposedAction();
}

bool GenieWindow::focusNextPrevChild(bool) { return false; }  // Tab is a key of the machine

void ui_set_checked(int command, bool on)
{
    if (main_window)
        if (QAction* item = main_window->action(command))
            item->setChecked(on);
}

bool ui_is_checked(int command)
{
    QAction* item = main_window ? main_window->action(command) : nullptr;
    return item && item->isChecked();
}

void ui_set_item_text(int command, const std::string& text)
{
    if (main_window)
        if (QAction* item = main_window->action(command))
            item->setText(QString::fromStdString(text));
}

int ui_accelerator_command(int key, int modifiers)
{
    const auto held = Qt::KeyboardModifiers(modifiers) &
                      (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier |
                       Qt::MetaModifier);
    const QKeyCombination pressed(held, Qt::Key(key));
    for (const KeyBinding& binding : key_bindings())
        if (binding.keys == pressed)
            return binding.command;
    return 0;
}
