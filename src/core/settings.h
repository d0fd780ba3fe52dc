// The settings store: named 32-bit numbers and strings kept per user.
//
// The four value operations keep the semantics every caller relies on: a number that cannot be
// read is created from the caller's current value (its default) and the variable stays as it
// was; a string that cannot be read (or does not fit the buffer) leaves the buffer untouched.
// Where the values live is the installed backend's business: the desktop keeps them in the
// per-user configuration folder, zelkor-headless and the tests in a store of their own. Until a
// backend is installed the values live in memory for the run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class SettingsBackend {
public:
    virtual ~SettingsBackend() = default;
    virtual bool read_number(const std::string& name, uint32_t& value) = 0;
    virtual bool write_number(const std::string& name, uint32_t value) = 0;
    virtual bool read_string(const std::string& name, std::string& value) = 0;
    virtual bool write_string(const std::string& name, const std::string& value) = 0;
};

// Installs the backend used from now on (nullptr: the in-memory store); not owned.
void settings_install(SettingsBackend* backend);

int GetValueDword(const char* name, uint32_t* value);
int SetValueDword(const char* name, const uint32_t* value);
// Reads at most `size` bytes including the terminator; callers clear the buffer beforehand.
int GetValueStr(const char* name, char* buffer, size_t size);
// A null text stores "" and returns 0.
int SetValueStr(const char* name, const char* text);
