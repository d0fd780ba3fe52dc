// zelkor-headless is put together from modules: each file headless_*.cpp offers the options for
// the devices it drives and the steps that carry them out. headless_main.cpp lists the modules,
// parses the command line, starts the machine and runs the frames.
#pragma once

#include <string>
#include <vector>

struct HeadlessOption {
    const char* name;      // the long option, without "--"
    char short_name;       // 0 when there is none
    const char* argument;  // placeholder of the value in --help; nullptr for a flag
    const char* help;      // one or more lines for --help
    // Takes the option's value (nullptr for a flag). Returns an error text, or "" when fine.
    std::string (*take)(const char* value);
};

struct HeadlessModule {
    std::vector<HeadlessOption> options;
    // Takes the FILE argument of the command line (one module does); an error text stops the run.
    std::string (*take_file)(const char* path) = nullptr;
    // After the machine has started, before the first frame; an error text stops the run
    // (exit status 1: bad input, such as a file that cannot be read).
    std::string (*start)() = nullptr;
    // Before frame number `frame` (counted from 0).
    void (*before_frame)(long frame) = nullptr;
    // Whether the run may end before all frames ran (for example, a text appeared on screen).
    bool (*done)() = nullptr;
    // After the last frame, in the reverse order of the modules; returns the exit status it asks
    // for (0 when all went well).
    int (*finish)() = nullptr;
};

// Parsers of options that only keep what they are given: the value in a text, or true in a flag.
template <std::string* Text>
std::string headless_keep_text(const char* value)
{
    *Text = value;
    return "";
}
template <bool* Flag>
std::string headless_set_flag(const char*)
{
    *Flag = true;
    return "";
}

// Fails the run from an option's parser: a clear message and exit status 2.
std::string headless_bad_value(const char* option, const char* value, const char* expected);

// Parses a decimal number within [low, high]; false when the text is not one.
bool headless_parse_number(const char* text, long low, long high, long* value);
