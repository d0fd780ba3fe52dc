#include "core/settings.h"

#include <cstring>
#include <map>

namespace {

class MemoryBackend : public SettingsBackend {
public:
    bool read_number(const std::string& name, uint32_t& value) override
    {
        auto it = numbers_.find(name);
        if (it == numbers_.end())
            return false;
        value = it->second;
        return true;
    }
    bool write_number(const std::string& name, uint32_t value) override
    {
        numbers_[name] = value;
        return true;
    }
    bool read_string(const std::string& name, std::string& value) override
    {
        auto it = strings_.find(name);
        if (it == strings_.end())
            return false;
        value = it->second;
        return true;
    }
    bool write_string(const std::string& name, const std::string& value) override
    {
        strings_[name] = value;
        return true;
    }

private:
    std::map<std::string, uint32_t> numbers_;
    std::map<std::string, std::string> strings_;
};

MemoryBackend memory_backend;
SettingsBackend* backend = &memory_backend;

}  // namespace

void settings_install(SettingsBackend* b) { backend = b ? b : &memory_backend; }

int GetValueDword(const char* name, uint32_t* value)
{
    uint32_t stored;
    if (backend->read_number(name, stored)) {
        *value = stored;
        return 1;
    }
    backend->write_number(name, *value);  // the default is created on first use
    return 0;
}

int SetValueDword(const char* name, const uint32_t* value)
{
    return backend->write_number(name, *value) ? 1 : 0;
}

int GetValueStr(const char* name, char* buffer, size_t size)
{
    std::string stored;
    if (!backend->read_string(name, stored) || stored.size() + 1 > size)
        return 0;
    std::memcpy(buffer, stored.c_str(), stored.size() + 1);
    return 1;
}

int SetValueStr(const char* name, const char* text)
{
    if (!text) {
        backend->write_string(name, "");
        return 0;
    }
    if (backend->write_string(name, text))
        return 1;
    backend->write_string(name, "");
    return 0;
}
