// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// What the record store throws: a bad file, a rejected query text, a failed read or write.

#include <QString>
#include <stdexcept>

namespace platform {

class StoreError : public std::runtime_error
{
public:
    explicit StoreError(const QString& description)
        : std::runtime_error(description.toStdString()), m_description(description)
    {
    }
    // Says what was wrong, naming the file or the place in a query text.
    const QString& description() const { return m_description; }

private:
    QString m_description;
};

// What went wrong, for a message: a StoreError's description, else what() in the local encoding.
inline QString describeError(const std::exception& e)
{
    if (const auto* store = dynamic_cast<const StoreError*>(&e))
        return store->description();
    return QString::fromLocal8Bit(e.what());
}

} // namespace platform
