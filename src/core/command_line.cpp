#include "core/command_line.h"

#include <filesystem>

const char* const COMMAND_LINE_HELP =
    "  -a              load the file but do not start it\n"
    "  -d              double scan off\n"
    "  -g              Lowe LE18 high-resolution board fitted\n"
    "  -h              sound off\n"
    "  -iPATH          attach disk image PATH to drive 0\n"
    "  -mN             run standard machine N (1-4) without changing the saved choice\n"
    "  -rN             RAM size: 16 or 48 KB; 32 keeps the size (RAM is cleared)\n"
    "  -w              speed limit off\n"
    "  --settings PATH keep the settings in the file PATH\n"
    "                  (default: $ZELKOR_SETTINGS, else the per-user configuration folder)\n"
    "  --help          this text\n"
    "  --version       the program's version\n"
    "Options may be written with '/' too (/a, /m4) when no file of that name exists.\n";

namespace {

bool all_digits(const std::string& text, size_t from)
{
    for (size_t k = from; k < text.size(); ++k)
        if (text[k] < '0' || text[k] > '9')
            return false;
    return true;
}

// Whether an argument beginning with "/" is one of our options rather than a path.
bool slash_option(const std::string& arg)
{
    std::error_code error;
    if (arg.size() < 2 || std::filesystem::exists(arg, error))
        return false;
    switch (arg[1]) {
    case 'a': case 'd': case 'g': case 'h': case 'w':
        return arg.size() == 2;
    case 'm': case 'r':
        return all_digits(arg, 2);
    case 'i':
        return true;
    default:
        return false;
    }
}

}  // namespace

CommandLine parse_command_line(const std::vector<std::string>& args)
{
    CommandLine line;
    bool options_end = false;
    for (size_t k = 0; k < args.size(); ++k) {
        const std::string& arg = args[k];
        if (options_end || arg.size() < 2 || (arg[0] != '-' && !(arg[0] == '/' && slash_option(arg)))) {
            line.file = arg;
            continue;
        }
        if (arg == "--") {
            options_end = true;
        } else if (arg == "--help") {
            line.help = true;
        } else if (arg == "--version") {
            line.version = true;
        } else if (arg == "--settings" || arg.rfind("--settings=", 0) == 0) {
            if (arg.size() > 10)
                line.settings_path = arg.substr(11);
            else if (k + 1 < args.size())
                line.settings_path = args[++k];
            else
                line.errors.push_back("--settings needs a path");
        } else if (arg[0] == '-' && arg[1] == '-') {
            line.errors.push_back("unknown option " + arg);
        } else {
            CommandOption option{arg[1], arg.substr(2)};
            // A disk image may also follow as the next argument.
            if (option.letter == 'i' && option.value.empty() && arg[0] == '-' && k + 1 < args.size())
                option.value = args[++k];
            line.options.push_back(option);
        }
    }
    return line;
}
