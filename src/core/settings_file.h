// A settings store in a plain text file, for zelkor-headless and scripts (no Qt needed).
//
// One value a line: a number as "Name=123", a string as "Name="text"" with \\, \" and \n escaped.
// Lines starting with '#' and lines without '=' are ignored. The file is rewritten (through a
// temporary file and a rename) whenever a value changes, so it is complete at every moment.
#pragma once

#include <string>

#include "core/settings.h"

class FileSettingsBackend : public SettingsBackend {
public:
    // Reads the file when it exists; a missing file is created on the first write.
    explicit FileSettingsBackend(std::string path);

    // False when the file exists but cannot be read.
    bool usable() override { return readable_; }
    bool read_number(const std::string& name, uint32_t& value) override;
    bool write_number(const std::string& name, uint32_t value) override;
    bool read_string(const std::string& name, std::string& value) override;
    bool write_string(const std::string& name, const std::string& value) override;

private:
    bool save() const;

    std::string path_;
    bool readable_ = true;
    // Each value as it stands in the file after the '=': digits, or a quoted escaped text.
    std::map<std::string, std::string> values_;
};
