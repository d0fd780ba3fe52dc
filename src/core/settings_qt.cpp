#include "core/settings_qt.h"

#include <QSettings>
#include <QString>

namespace {

QString key(const std::string& name) { return QString::fromStdString(name); }

}  // namespace

QtSettingsBackend::QtSettingsBackend(const std::string& path)
    : settings_(path.empty()
                    ? std::make_unique<QSettings>(QStringLiteral("Emulators"), QStringLiteral("Zelkor"))
                    : std::make_unique<QSettings>(QString::fromStdString(path), QSettings::IniFormat))
{
}

QtSettingsBackend::~QtSettingsBackend() { settings_->sync(); }

bool QtSettingsBackend::usable()
{
    return settings_->status() == QSettings::NoError && settings_->isWritable();
}

bool QtSettingsBackend::read_number(const std::string& name, uint32_t& value)
{
    QVariant stored = settings_->value(key(name));
    if (!stored.isValid())
        return false;
    bool ok = false;
    uint number = stored.toString().toUInt(&ok);
    if (ok)
        value = number;
    return ok;
}

bool QtSettingsBackend::write_number(const std::string& name, uint32_t value)
{
    settings_->setValue(key(name), static_cast<uint>(value));
    return settings_->isWritable();
}

bool QtSettingsBackend::read_string(const std::string& name, std::string& value)
{
    QVariant stored = settings_->value(key(name));
    if (!stored.isValid())
        return false;
    value = stored.toString().toStdString();
    return true;
}

bool QtSettingsBackend::write_string(const std::string& name, const std::string& value)
{
    settings_->setValue(key(name), QString::fromStdString(value));
    return settings_->isWritable();
}

void QtSettingsBackend::flush() { settings_->sync(); }
