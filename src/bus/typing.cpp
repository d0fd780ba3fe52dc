#include "bus/typing.h"

#include <string>

namespace {
std::string text;
size_t position;
}  // namespace

int keyboard_open_from_buffer(const char* t)
{
    text = t;
    position = 0;
    return 1;
}

int keyboard_type_bas_file(int* done)
{
    if (position >= text.size()) {
        *done = 1;
        return 0;
    }
    char c = text[position++];
    // Texts end their lines with CR LF; the byte after a carriage return is not typed.
    if (c == '\r')
        ++position;
    *done = 0;
    return static_cast<unsigned char>(c);
}

void keyboard_type_reset()
{
    text.clear();
    position = 0;
}
