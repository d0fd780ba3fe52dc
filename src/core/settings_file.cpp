#include "core/settings_file.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

std::string quote(const std::string& text)
{
    std::string out = "\"";
    for (char c : text) {
        if (c == '\\' || c == '"')
            out += '\\';
        if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out + "\"";
}

// The text of a quoted value; false when it is not one.
bool unquote(const std::string& raw, std::string& text)
{
    if (raw.size() < 2 || raw.front() != '"' || raw.back() != '"')
        return false;
    text.clear();
    for (size_t k = 1; k + 1 < raw.size(); ++k) {
        char c = raw[k];
        if (c == '\\' && k + 2 < raw.size()) {
            c = raw[++k];
            if (c == 'n')
                c = '\n';
        }
        text += c;
    }
    return true;
}

// A number written in decimal, within 32 bits; false for anything else.
bool parse_number(const std::string& raw, uint32_t& value)
{
    if (raw.empty() || raw.size() > 10)
        return false;
    uint64_t v = 0;
    for (char c : raw) {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + static_cast<uint64_t>(c - '0');
    }
    if (v > UINT32_MAX)
        return false;
    value = static_cast<uint32_t>(v);
    return true;
}

}  // namespace

FileSettingsBackend::FileSettingsBackend(std::string path) : path_(std::move(path))
{
    std::error_code error;
    if (!std::filesystem::exists(path_, error) && !error)
        return;  // a new store
    std::ifstream in(path_, std::ios::binary);
    if (!in) {
        readable_ = false;
        return;
    }
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        size_t eq = line.find('=');
        if (line.empty() || line[0] == '#' || eq == std::string::npos || eq == 0)
            continue;
        values_[line.substr(0, eq)] = line.substr(eq + 1);
    }
    readable_ = !in.bad();
}

bool FileSettingsBackend::read_number(const std::string& name, uint32_t& value)
{
    auto it = values_.find(name);
    return it != values_.end() && parse_number(it->second, value);
}

bool FileSettingsBackend::read_string(const std::string& name, std::string& value)
{
    auto it = values_.find(name);
    return it != values_.end() && unquote(it->second, value);
}

bool FileSettingsBackend::write_number(const std::string& name, uint32_t value)
{
    values_[name] = std::to_string(value);
    return save();
}

bool FileSettingsBackend::write_string(const std::string& name, const std::string& value)
{
    values_[name] = quote(value);
    return save();
}

bool FileSettingsBackend::save() const
{
    if (!readable_)
        return false;
    std::string temporary = path_ + ".new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out)
            return false;
        out << "# Zelkor settings\n";
        for (const auto& [name, raw] : values_)
            out << name << '=' << raw << '\n';
        out.flush();
        if (!out) {
            std::remove(temporary.c_str());
            return false;
        }
    }
    if (std::rename(temporary.c_str(), path_.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}
