// zelkor-headless: the machine itself — which configuration runs, and text typed into it.

#include <string>

#include "app/headless.h"
#include "bus/ports.h"
#include "bus/typing.h"
#include "core/machine.h"
#include "media/tape.h"

namespace {

long config = -1;  // -1: the configuration start-up chose (the stored one, entry 0 at first)
std::string typed;
bool typing = false;

// C-style escapes of the --type text; \r and \n are typed as one Return.
std::string unescape(const char* text)
{
    std::string out;
    for (const char* p = text; *p; ++p) {
        if (*p != '\\' || !p[1]) {
            out += *p;
            continue;
        }
        ++p;
        if (*p == 'r' || *p == 'n')
            out += "\r\n";
        else
            out += *p;
    }
    return out;
}

std::string take_config(const char* value)
{
    if (!headless_parse_number(value, 0, 3, &config))
        return headless_bad_value("--config", value, "a standard machine, 0 to 3");
    return "";
}

std::string take_type(const char* value)
{
    typed = unescape(value);
    typing = true;
    return "";
}

std::string start()
{
    if (config >= 0) {
        active_machine_cfg = static_cast<int32_t>(config);
        machine_change_cfg(machine_cfg[config], 1);
        tape_init();
    }
    if (typing) {
        if (!keyboard_open_from_buffer(typed.c_str()))
            return "no memory for the text to type";
        memory_place_bas_trap();
    }
    return "";
}

}  // namespace

extern const HeadlessModule headless_machine = {
    .options =
        {
            {"config", 'c', "N",
             "standard machine N: 0 Video Genie / Zelkor 1 (default), 1 Zelkor model 2,\n"
             "2 Zelkor model 3 (64 KB), 3 TRS-80 Model I",
             take_config},
            {"type", 't', "TEXT",
             "type TEXT into the machine through its keyboard entry;\n"
             "\\r or \\n is Return, \\\\ a backslash",
             take_type},
        },
    .start = start,
};
