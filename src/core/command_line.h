// The program's command line: files to start and the single-letter machine options.
//
//   -a       the file is loaded but not started          -d       double scan off
//   -g       Lowe LE18 board fitted                      -h       sound off
//   -iPATH   disk image PATH in drive 0 ("-i PATH" too)  -mN      standard configuration N (1-4)
//   -rN      RAM: 16 or 48 KB, 32 keeps the size         -w       speed limit off
//   --settings PATH   the settings file to use           --help, --version
//
// An argument that is no option names a file to start; of several, the last counts. The options
// may also be written with "/" ("/a", "/m4"), as on the machine's original host; since paths
// begin with "/" here, such an argument is an option only when no file of that name exists and
// it has an option's shape: "/a", "/d", "/g", "/h", "/w" alone, "/m" or "/r" with digits only,
// "/i" with a path. Other letters are ignored; "--" ends the options.
#pragma once

#include <string>
#include <vector>

struct CommandOption {
    char letter;        // 'a', 'd', 'g', 'h', 'i', 'm', 'r', 'w'
    std::string value;  // the text after the letter
};

struct CommandLine {
    std::string file;                    // "" when none was named
    std::vector<CommandOption> options;  // in command-line order
    std::string settings_path;           // "" when --settings was not given
    bool help = false;
    bool version = false;
    std::vector<std::string> errors;     // unknown long options, missing values
};

// Takes the arguments after the program name.
CommandLine parse_command_line(const std::vector<std::string>& args);

// The option lines of --help.
extern const char* const COMMAND_LINE_HELP;
